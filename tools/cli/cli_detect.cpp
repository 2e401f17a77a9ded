// soundloader-cli detect: asks the device on a port who it is, as the
// window's presence poll does, until it is recognised or time is up.
#include "link/device_detection.h"
#include "link/port_opening.h"
#include "link/version_line.h"
#include "tools/cli/cli_device.h"
#include "tools/cli/verbs.h"
#include "tools/common/console_output.h"

#include <optional>

namespace {

const QString kAbout =
    QStringLiteral("Опрашивает устройство каждые 2 с, как окно программы, пока оно не будет\n"
                   "опознано или не пройдёт заданное время. Код возврата 0, только если\n"
                   "устройство опознано.");

// The longest poll taken: a day.
constexpr double kMostSeconds = 86400;

QString modelName(DeviceModel model)
{
    return model == DeviceModel::Records32 ? QStringLiteral("K 3/32 (до 32 записей)")
                                           : QStringLiteral("K 4/99 (до 99 записей)");
}

// The geometry is the one the device reported, not the profile installed.
void printRecognised(const Detection &detection, int32_t speed)
{
    printOut(QStringLiteral("Модель: ") + modelName(*detection.model()));
    printOut(QStringLiteral("Скорость: %1 бод").arg(speed));
    printOut(QStringLiteral("Ответ: \"%1\"").arg(visibleBytes(detection.reply)));
    if (detection.answer != DeviceAnswer::VersionLine)
        return;
    DeviceProfile reported;
    readVersionLine(detection.reply.constData(), reported);
    printOut(QStringLiteral("Память: %1 страниц по %2 байт, до %3 записей")
                 .arg(reported.pageCount)
                 .arg(reported.pageSize)
                 .arg(reported.maxRecords));
}

// Polls the device until it is recognised or time is up.
int detect(const QString &port, std::optional<DeviceModel> model, double timeoutSeconds)
{
    const std::unique_ptr<SerialLine> line = makeSerialLine();
    const OpenResult opened = openPort(*line, portPathOfArgument(port),
                                       lineSpeedOf(model.value_or(DeviceModel::Records32)));
    if (!opened.opened()) {
        printError(openFailureText(opened, port));
        return kExitFailed;
    }

    const bool automatic = !model;
    DeviceProfile profile = startupProfile();
    if (const std::optional<Detection> detection =
            pollForDevice(*line, profile, automatic, timeoutSeconds)) {
        if (model && detection->model() != model) {
            printError(QStringLiteral("На порту %1 отвечает %2, а не %3 (--model)")
                           .arg(port, modelName(*detection->model()), modelName(*model)));
            return kExitFailed;
        }
        printRecognised(*detection, currentLineSpeed(*line));
        return kExitOk;
    }
    QString failure =
        QStringLiteral("Устройство на порту %1 не опознано за %2 с").arg(port).arg(timeoutSeconds);
    // A device of the other model is silent at this model's speed.
    if (model)
        failure += QStringLiteral(" на скорости %1 бод; --model auto перебирает обе модели")
                       .arg(lineSpeedOf(*model));
    printError(failure);
    return kExitFailed;
}

} // namespace

int runDetect(const QStringList &args)
{
    CommandLine line(QStringLiteral("soundloader-cli detect"), kAbout);
    const DeviceOptions device(line);
    return line.run(args, [&] {
        return detect(line.required(device.port), line.modelOrAuto(device.model),
                      line.seconds(device.timeout, kMostSeconds));
    });
}

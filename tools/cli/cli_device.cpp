/*
 * Finds a device for the CLI verbs. DeviceOptions registers --port, --model and --timeout, and
 * portPathOfArgument turns the port value into a device path. pollForDevice calls pollDevice on a
 * fixed two-second schedule until a model is recognised, the port reports a failure or the
 * deadline passes, and writes each tick to stderr through tickReport, visibleBytes and
 * currentLineSpeed. The same profile object goes to every pollDevice call, so whatever one tick
 * changes in it, the next tick sees.
 */
#include "tools/cli/cli_device.h"

#include "core/operation_error.h"
#include "link/port_enumeration.h"
#include "tools/common/console_output.h"

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPollInterval{2000};

// The default branch covers any answer other than None and Unrecognised, and is reported as
// connected.
QString tickReport(const Detection &detection, int32_t speed)
{
    switch (detection.answer) {
    case DeviceAnswer::None:
        return QStringLiteral("%1 бод: нет ответа").arg(speed);
    case DeviceAnswer::Unrecognised:
        return QStringLiteral("%1 бод: устройство не опознано, ответ \"%2\"")
            .arg(speed)
            .arg(visibleBytes(detection.reply));
    default:
        return QStringLiteral("%1 бод: устройство подключено").arg(speed);
    }
}

#ifdef Q_OS_WIN
constexpr char16_t kPortExample[] = u"COM7";
#else
constexpr char16_t kPortExample[] = u"ttyUSB0";
#endif

} // namespace

// The model defaults to auto and the timeout to 6 seconds. The port has no default, so callers
// read it with line.required.
DeviceOptions::DeviceOptions(CommandLine &line)
    : port(line.addValue(QStringLiteral("port"), QStringLiteral("ИМЯ"),
                         QStringLiteral("порт: имя из списка soundloader-cli ports (%1) или путь")
                             .arg(QStringView(kPortExample)))),
      model(line.addModel(ModelChoice::OrAuto,
                          QStringLiteral("32 (115200 бод), 99 (230400 бод) или auto: опознать\n"
                                         "модель перебором обеих скоростей (по умолчанию auto)"),
                          QStringLiteral("auto"))),
      timeout(line.addValue(QStringLiteral("timeout"), QStringLiteral("С"),
                            QStringLiteral("сколько секунд опрашивать устройство (по умолчанию 6)"),
                            QStringLiteral("6")))
{}

QString portPathOfArgument(const QString &port)
{
    // A path: "/dev/ttyUSB0", or "\\.\COM12" on Windows.
    const bool path = port.startsWith(u'/') || port.startsWith(u'\\');
    // Only a leading slash or backslash marks a path; any other value, such as ttyUSB0, is looked
    // up with portPathOf.
    return path ? port : portPathOf(port);
}

std::optional<Detection> pollForDevice(SerialLine &line, DeviceProfile &profile, bool automatic,
                                       double timeoutSeconds)
{
    const auto stopAt = Clock::now()
                        + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(timeoutSeconds));
    // Ticks follow absolute times from the first one, which runs at once, so time spent in
    // pollDevice does not push later ticks back. With 6 s, polls run at 0, 2 and 4 s; then 4+2 >=
    // 6 ends it. A zero timeout still polls once.
    for (auto tick = Clock::now();; tick += kPollInterval) {
        std::this_thread::sleep_until(tick);
        const Detection detection = pollDevice(line, profile, automatic);
        // The port's failure is checked before the tick is reported, so a broken port throws
        // instead of printing "no answer".
        if (const QString failure = line.failure(); !failure.isEmpty())
            throw OperationError(
                QStringLiteral("Порт перестал работать (%1): устройство отключено?").arg(failure));
        printError(tickReport(detection, currentLineSpeed(line)));
        // A recognised answer is returned even on the last tick, before the deadline check.
        if (detection.model())
            return detection;
        if (tick + kPollInterval >= stopAt)
            return std::nullopt;
    }
}

QString visibleBytes(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes) {
        const auto value = uchar(byte);
        if (byte == '\r')
            text += QStringLiteral("\\r");
        else if (byte == '\n')
            text += QStringLiteral("\\n");
        else if (value < 0x20 || value >= 0x7F || byte == '\\')
            text += QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0'));
        else
            text += QLatin1Char(byte);
    }
    return text;
}

int32_t currentLineSpeed(SerialLine &line)
{
    LineSettings settings;
    // The result is 0 when getSettings fails, as the header promises.
    return line.getSettings(settings) ? settings.baudRate : 0;
}

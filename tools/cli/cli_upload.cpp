// soundloader-cli upload: uploads an image to the device on a port, with
// the window's protocols, watchdog and detection, asking nothing.
#include "core/operation_error.h"
#include "image/image_fit.h"
#include "link/paced_upload_events.h"
#include "link/port_opening.h"
#include "link/posted_upload_events.h"
#include "link/upload_session.h"
#include "link/upload_texts.h"
#include "tools/cli/cli_device.h"
#include "tools/cli/cli_progress.h"
#include "tools/cli/cli_recordings.h"
#include "tools/cli/verbs.h"
#include "tools/common/console_output.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

namespace {

const QString kAbout = QStringLiteral(
    "Заливает образ в устройство, как кнопки \"Залить образ\" и \"Записать\" окна программы,\n"
    "ничего не спрашивая. С --build и --list образ сначала строится из файлов записей\n"
    "и списков (в порядке командной строки) во временную папку. Код возврата 0, только\n"
    "если заливка завершена.");

const QString kFiles = QStringLiteral("ФАЙЛ");

constexpr int kWatchdogIntervalMs = 1000;
constexpr double kMostSeconds = 86400;

struct UploadArgs {
    QString port;
    std::optional<DeviceModel> model; // none: automatic
    bool detect = true;
    double timeoutSeconds = 6;
    bool force = false; // a ready image that does not fit the device goes out all the same
    QString image;      // a ready image, or
    QList<RecordingSource> sources; // what to build one from
};

// The upload's command line, read; a contradiction in it is a usage mistake.
struct UploadCommandLine {
    CommandLine line{QStringLiteral("soundloader-cli upload"), kAbout};
    DeviceOptions device{line};
    QCommandLineOption noDetect =
        line.addFlag(QStringLiteral("no-detect"),
                     QStringLiteral("не опрашивать устройство, а поверить --model 32 или 99\n"
                                    "(для приемников, которые не отвечают на запрос опознания)"));
    QCommandLineOption build = line.addFlag(
        QStringLiteral("build"), QStringLiteral("построить образ из файлов записей и залить его"));
    QCommandLineOption list =
        line.addValue(QStringLiteral("list"), QStringLiteral("СПИСОК"),
                      QStringLiteral("построить образ и из файлов этого списка"));
    QCommandLineOption force = line.addFlag(
        QStringLiteral("force"),
        QStringLiteral("залить и файл, который не годится для устройства: не образ,\n"
                       "больше записей, чем в нем помещается, или длиннее его флеш-памяти"));

    UploadCommandLine()
    {
        line.addArgument(kFiles, QStringLiteral("файл образа (.bkr) или, с --build, файлы записей"),
                         Arity::Many);
    }

    UploadArgs read() const
    {
        UploadArgs args;
        args.port = line.required(device.port);
        args.model = line.modelOrAuto(device.model);
        args.detect = !line.isSet(noDetect);
        args.force = line.isSet(force);
        args.timeoutSeconds = line.seconds(device.timeout, kMostSeconds);
        const QStringList files = line.arguments(kFiles);
        const bool fromList = line.isSet(list);
        if (!args.detect && !args.model)
            line.refuse(QStringLiteral("с --no-detect модель указывается явно: --model 32 или 99"));
        if (!line.isSet(build) && !fromList && files.size() != 1)
            line.refuse(QStringLiteral(
                "укажите один файл образа, или --build с файлами записей, или --list"));
        if (!line.isSet(build) && fromList && !files.isEmpty())
            line.refuse(QStringLiteral("файлы записей указываются после --build"));
        if (line.isSet(build) || fromList)
            args.sources = recordingSources(line, list, 0);
        else
            args.image = files.constFirst();
        return args;
    }
};

// The device's profile as the window would hold it: the chosen model's, or,
// in automatic mode, the model the poll recognised, at that model's speed.
std::optional<DeviceProfile> recognisedProfile(SerialLine &line, const UploadArgs &args)
{
    DeviceProfile profile = args.model ? fixedProfile(*args.model) : startupProfile();
    if (!args.detect)
        return profile;
    if (!pollForDevice(line, profile, !args.model, args.timeoutSeconds))
        return std::nullopt;
    return profile;
}

// Runs the upload of file to its end on this thread's event loop: the
// watchdog ticks every second, the worker's news arrive here.
int upload(SerialLine &line, const DeviceProfile &profile, std::unique_ptr<QIODevice> file)
{
    QEventLoop loop;
    UploadProgressView view;
    bool shownEnd = false; // news the worker sent before a watchdog failure come too late
    const auto end = [&](int status, const QString &text) {
        shownEnd = true;
        view.finish();
        if (status == kExitOk)
            printOut(text);
        else
            printError(text);
        loop.exit(status);
    };
    PostedUploadEvents events(loop, {[&](UploadProgress progress) {
                                         if (!shownEnd)
                                             view.show(progress);
                                     },
                                     [&] { end(kExitOk, uploadCompletedText()); },
                                     [&] { end(kExitFailed, uploadCancelledText()); },
                                     [&](const QString &problem) { end(kExitFailed, problem); }});
    PacedUploadEvents paced(events);
    UploadSession session(line, profile, std::move(file), paced);
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        if (session.tick() == WatchdogStep::Failed) {
            watchdog.stop();
            end(kExitFailed, session.failureText());
        }
    });
    watchdog.start(kWatchdogIntervalMs);
    return loop.exec();
}

// Builds the recordings' image for the device into a new temporary folder,
// as "Записать" does, and returns its path.
QString builtImage(const QList<RecordingSource> &sources, const DeviceProfile &profile,
                   std::optional<QTemporaryDir> &folder)
{
    folder.emplace();
    if (!folder->isValid())
        throw OperationError(QStringLiteral("Не удалось создать временную папку: ")
                             + folder->errorString());
    QString image = folder->filePath(QStringLiteral("romsound.bkr"));
    RecordingTable table = recordingTableOf(sources);
    buildCheckedImage(table, profile, image);
    return image;
}

// A file that is no image, or that the device cannot hold, would go out as
// happily as any other and end in "Заливка завершена": only --force sends it.
bool imageFitsOrForced(const UploadArgs &args, const DeviceProfile &profile)
{
    const QString problem = imageFitProblem(args.image, profile);
    if (problem.isEmpty())
        return true;
    if (args.force) {
        printError(problem + QStringLiteral(" Заливается с --force."));
        return true;
    }
    printError(problem + QStringLiteral(" Залить его все равно: --force."));
    return false;
}

int run(const UploadArgs &args)
{
    const std::unique_ptr<SerialLine> line = makeSerialLine();
    const OpenResult opened = openPort(*line, portPathOfArgument(args.port),
                                       lineSpeedOf(args.model.value_or(DeviceModel::Records32)));
    if (!opened.opened()) {
        printError(openFailureText(opened, args.port));
        return kExitFailed;
    }
    const std::optional<DeviceProfile> profile = recognisedProfile(*line, args);
    if (!profile) {
        printError(deviceNotReadyText()
                   + QStringLiteral(": на порту %1 устройство не опознано за %2 с")
                         .arg(args.port)
                         .arg(args.timeoutSeconds));
        return kExitFailed;
    }
    if (const QString problem = blockSizeProblem(profile->blockSize); !problem.isEmpty()) {
        printError(problem);
        return kExitFailed;
    }
    if (!args.image.isEmpty() && !imageFitsOrForced(args, *profile))
        return kExitFailed;
    std::optional<QTemporaryDir> buildFolder;
    const QString image =
        args.image.isEmpty() ? builtImage(args.sources, *profile, buildFolder) : args.image;
    std::unique_ptr<QIODevice> file = openUploadFile(image);
    printError(
        QStringLiteral("Заливка %1 (%2 байт) в %3").arg(image).arg(file->size()).arg(args.port));
    return upload(*line, *profile, std::move(file));
}

} // namespace

int runUpload(const QStringList &args)
{
    UploadCommandLine command;
    return command.line.run(args, [&] { return run(command.read()); });
}

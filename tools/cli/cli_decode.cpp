// soundloader-cli decode: the WAV file the window's preview plays.
#include "audio/wav_image.h"
#include "core/operation_error.h"
#include "core/replacing_file.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/verbs.h"
#include "tools/common/command_line.h"
#include "tools/common/console_output.h"

namespace {

const QString kAbout =
    QStringLiteral("Записывает звук записи в WAV-файл так, как его проигрывает озвучивание:\n"
                   "16 бит, моно, 22050 Гц.");
const QString kRecording = QStringLiteral("ЗАПИСЬ.krd");
const QString kOutput = QStringLiteral("ВЫХОД.wav");

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    // The bytes go into a ReplacingFile, and commit is called only after write returns, so a
    // throwing write never reaches the commit.
    ReplacingFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace

int runDecode(const QStringList &args)
{
    CommandLine line(QStringLiteral("soundloader-cli decode"), kAbout);
    line.addArgument(kRecording, QStringLiteral("файл записи"));
    line.addArgument(kOutput, QStringLiteral("WAV-файл, который будет записан"));
    // Both arguments are required positionals, so a third word is a usage mistake, as the stray
    // test with c.wav expects.
    return line.run(args, [&] {
        const QString recording = line.argument(kRecording);
        const QString output = line.argument(kOutput);
        // This check runs before the recording is read, because the output would replace its own
        // input. It is reported with kExitFailed, not as a usage mistake.
        if (sameFile(recording, output)) {
            printError(QStringLiteral("WAV-файл не может заменить саму запись: %1").arg(output));
            return kExitFailed;
        }
        // The whole WAV image is built in memory from the recording before the output file is
        // written.
        writeWholeFile(output, readPreviewImage(recording));
        return kExitOk;
    });
}

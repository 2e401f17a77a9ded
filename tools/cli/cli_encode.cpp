// soundloader-cli encode: sound files of any common format into recordings.
#include "core/operation_error.h"
#include "core/same_file.h"
#include "import/recording_target.h"
#include "import/sound_import.h"
#include "tools/cli/cli_encode_options.h"
#include "tools/cli/verbs.h"
#include "tools/common/command_line.h"
#include "tools/common/console_output.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <vector>

namespace {

const QString kAbout = QStringLiteral(
    "Переводит звуковые файлы (WAV, FLAC, MP3, Ogg, Opus, M4A, AIFF, звук видеофайла)\n"
    "в файлы записей: моно, 22050 отсчетов в секунду. Без -o и --out-dir запись\n"
    "ИМЯ.krd ложится рядом со своим звуковым файлом. Звук проходит шаги по порядку:\n"
    "часть (--from, --to), обрезка тишины, усиление или нормализация, нарастание\n"
    "и затухание, кодирование. Если хоть один файл не переводится, не пишется ни\n"
    "одна запись.");
const QString kInput = QStringLiteral("ЗВУК");

// With -o, its single path is the only target; runEncode has already refused -o with several
// inputs. Otherwise a given folder must exist, and recordingTargetOf picks each input's target,
// next to the input when outDir is empty.
QStringList targetsOf(const QStringList &inputs, const QString &output, const QString &outDir)
{
    if (!output.isEmpty())
        return {output};
    if (!outDir.isEmpty() && !QFileInfo(outDir).isDir())
        throw OperationError(QStringLiteral("Папка %1 не найдена").arg(outDir));
    QStringList targets;
    for (const QString &input : inputs)
        targets << recordingTargetOf(input, outDir);
    return targets;
}

// Why two sound files cannot both be encoded: they would write one recording.
QString clashOf(const QString &first, const QString &second, const QString &target,
                const QString &outDir)
{
    // The same file named twice counts as a duplicate, not a clash. Comparing absolute paths also
    // catches it where sameFile does not match.
    if (sameFile(first, second)
        || QFileInfo(first).absoluteFilePath() == QFileInfo(second).absoluteFilePath())
        return QStringLiteral("Звуковой файл %1 указан дважды").arg(second);
    const QString both = QStringLiteral("Звуковые файлы %1 и %2").arg(first, second);
    const QString advice =
        QStringLiteral("переименуйте один из них или переведите его отдельно с -o ИМЯ.krd");
    if (outDir.isEmpty())
        return QStringLiteral("%1 дали бы одну запись %2: %3").arg(both, target, advice);
    // The folder is named once in the text, so only the target's file name follows it.
    return QStringLiteral("%1 дали бы в папке %2 одну запись %3: %4")
        .arg(both, outDir, QFileInfo(target).fileName(), advice);
}

// Everything that would make a target wrong is refused before any sound is read.
void checkTargets(const QStringList &inputs, const QStringList &targets, const QString &outDir,
                  bool force)
{
    QHash<QString, qsizetype> taken; // a target's absolute path: the input that makes it
    // For each target, the order is: it must not replace an input, must not repeat an earlier
    // target, and must not exist unless --force is given. Everything is checked before any sound
    // is read, so a refusal writes nothing.
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString &target = targets[i];
        for (const QString &input : inputs)
            if (sameFile(input, target))
                throw OperationError(
                    QStringLiteral("Запись не может заменить звуковой файл: %1").arg(target));
        const QString absolute = QFileInfo(target).absoluteFilePath();
        // The stored index names the earlier input that produced the same absolute target. Both
        // inputs then appear in the message.
        if (const auto first = taken.constFind(absolute); first != taken.cend())
            throw OperationError(clashOf(inputs[*first], inputs[i], target, outDir));
        taken.insert(absolute, i);
        if (!force && QFileInfo::exists(target))
            throw OperationError(
                QStringLiteral("Файл %1 уже есть; --force заменит его").arg(target));
    }
}

QString snrText(double snrDb)
{
    // An infinite SNR means the encoding lost nothing, and it is printed as such instead of as a
    // number.
    return std::isinf(snrDb) ? QStringLiteral("без потерь")
                             : QStringLiteral("ОСШ %1 дБ").arg(snrDb, 0, 'f', 1);
}

// A gain that clips says how much, never silently.
void report(const QString &source, const QString &target, const EncodedRecording &recording)
{
    // Duration is sampleCount divided by kRecordingSampleRate. At 22050 samples per second, 33075
    // samples print as 1.50 s.
    QString line = QStringLiteral("%1 -> %2: %3 с, %4 байт, %5")
                       .arg(source, target)
                       .arg(recording.header.sampleCount / double(kRecordingSampleRate), 0, 'f', 2)
                       .arg(recording.data.size())
                       .arg(snrText(recording.snrDb));
    // Clipped samples are added only when there are any, so a clean gain adds nothing to the line.
    if (recording.clippedSamples > 0)
        line += QStringLiteral(", срезано усилением отсчетов: %1").arg(recording.clippedSamples);
    printOut(line);
}

} // namespace

int runEncode(const QStringList &args)
{
    CommandLine line(QStringLiteral("soundloader-cli encode"), kAbout);
    const SoundStepOptions steps(line);
    const QCommandLineOption output =
        line.addValue(QStringLiteral("o"), QStringLiteral("ЗАПИСЬ.krd"),
                      QStringLiteral("файл записи (только для одного звукового файла)"));
    const QCommandLineOption outDir = line.addValue(
        QStringLiteral("out-dir"), QStringLiteral("ПАПКА"), QStringLiteral("папка для записей"));
    const QCommandLineOption force = line.addFlag(
        QStringLiteral("force"), QStringLiteral("заменять файлы записей, которые уже есть"));
    line.addArgument(kInput, QStringLiteral("звуковые файлы"), Arity::OneOrMore);
    return line.run(args, [&] {
        // Sound-step options are read first, so their mistakes are refused before any target is
        // checked.
        const ImportSettings settings = steps.settings(line);
        const SoundSpan range = steps.range(line);
        const QStringList inputs = line.arguments(kInput);
        if (line.isSet(output) && line.isSet(outDir))
            line.refuse(QStringLiteral("-o и --out-dir не задаются вместе"));
        // For example, -o with three sound files is refused and the message suggests --out-dir.
        if (line.isSet(output) && inputs.size() > 1)
            line.refuse(QStringLiteral("-o задает одну запись, а звуковых файлов %1: задайте "
                                       "--out-dir")
                            .arg(inputs.size()));
        const QStringList targets = targetsOf(inputs, line.value(output), line.value(outDir));
        checkTargets(inputs, targets, line.value(outDir), line.isSet(force));

        std::vector<SoundFilePart> parts;
        for (const QString &input : inputs)
            parts.push_back({input, range});
        std::vector<EncodedRecording> recordings;
        try {
            // Every file is converted before any recording is written, so a PartRefused stops the
            // run with no recording on disk. The refusal is handed to steps.refusePart together
            // with the input list.
            recordings = importSoundFiles(parts, settings);
        } catch (const PartRefused &refused) {
            steps.refusePart(line, refused, inputs);
        }
        // Recordings come back in the order of parts, so index i pairs each recording with its
        // input and target.
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            const EncodedRecording &recording = recordings[static_cast<size_t>(i)];
            writeRecordingFile(targets[i], recording);
            report(inputs[i], targets[i], recording);
        }
        return kExitOk;
    });
}

// soundloader-cli encode: sound files of any common format into recordings.
#include "core/operation_error.h"
#include "core/same_file.h"
#include "import/recording_target.h"
#include "import/sound_import.h"
#include "tools/cli/verbs.h"
#include "tools/common/command_line.h"
#include "tools/common/console_output.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <vector>

namespace {

const QString kAbout = QStringLiteral(
    "Переводит звуковые файлы (WAV, FLAC, MP3, Ogg, Opus, M4A, AIFF, звук видеофайла)\n"
    "в файлы записей: моно, 22050 отсчетов в секунду. Без -o и --out-dir запись\n"
    "ИМЯ.krd ложится рядом со своим звуковым файлом. Если хоть один файл не\n"
    "переводится, не пишется ни одна запись.");
const QString kInput = QStringLiteral("ЗВУК");
const QString kTrimFlag = QStringLiteral("--trim");

struct Job {
    QString source;
    QString target;
    EncodedRecording recording;
};

Encoding encodingNamed(const CommandLine &line, const QCommandLineOption &type)
{
    const QString name = line.value(type);
    if (name == QLatin1String("adpcm"))
        return Encoding::Adpcm;
    if (name == QLatin1String("pcm8"))
        return Encoding::Pcm8;
    if (name == QLatin1String("pcm16"))
        return Encoding::Pcm16;
    line.refuse(
        QStringLiteral("неизвестный тип кодирования %1: нужен adpcm, pcm8 или pcm16").arg(name));
}

// QCommandLineParser has no option with an optional value: a bare --trim
// stands for the default threshold.
QStringList withTrimDefault(QStringList args)
{
    for (QString &arg : args)
        if (arg == kTrimFlag)
            arg = kTrimFlag + QLatin1Char('=') + QString::number(kDefaultTrimDbfs);
    return args;
}

double trimThreshold(const CommandLine &line, const QCommandLineOption &trim)
{
    bool number = false;
    const double dbfs = line.value(trim).toDouble(&number);
    if (!number || dbfs >= 0 || dbfs < -120)
        line.refuse(QStringLiteral("порог --trim=%1: нужно число дБ от -120 до 0, например -50")
                        .arg(line.value(trim)));
    return dbfs;
}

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

// Everything that would make a target wrong is refused before any sound is read.
void checkTargets(const QStringList &inputs, const QStringList &targets, bool force)
{
    QSet<QString> taken;
    for (const QString &target : targets) {
        for (const QString &input : inputs)
            if (sameFile(input, target))
                throw OperationError(
                    QStringLiteral("Запись не может заменить звуковой файл: %1").arg(target));
        const QString absolute = QFileInfo(target).absoluteFilePath();
        if (taken.contains(absolute))
            throw OperationError(
                QStringLiteral("Два звуковых файла дали бы одну запись %1: задайте --out-dir "
                               "или переименуйте их")
                    .arg(target));
        taken.insert(absolute);
        if (!force && QFileInfo::exists(target))
            throw OperationError(
                QStringLiteral("Файл %1 уже есть; --force заменит его").arg(target));
    }
}

QString snrText(double snrDb)
{
    return std::isinf(snrDb) ? QStringLiteral("без потерь")
                             : QStringLiteral("ОСШ %1 дБ").arg(snrDb, 0, 'f', 1);
}

void report(const Job &job)
{
    printOut(QStringLiteral("%1 -> %2: %3 с, %4 байт, %5")
                 .arg(job.source, job.target)
                 .arg(job.recording.header.sampleCount / double(kRecordingSampleRate), 0, 'f', 2)
                 .arg(job.recording.data.size())
                 .arg(snrText(job.recording.snrDb)));
}

} // namespace

int runEncode(const QStringList &args)
{
    CommandLine line(QStringLiteral("soundloader-cli encode"), kAbout);
    const QCommandLineOption type =
        line.addValue(QStringLiteral("type"), QStringLiteral("ТИП"),
                      QStringLiteral("кодирование: adpcm (АДИКМ, по умолчанию), pcm8 или pcm16"),
                      QStringLiteral("adpcm"));
    const QCommandLineOption normalize = line.addFlag(
        QStringLiteral("normalize"), QStringLiteral("поднять пик громкости до -0.1 дБ"));
    const QCommandLineOption trim = line.addValue(
        QStringLiteral("trim"), QStringLiteral("ДБ"),
        QStringLiteral("обрезать тишину по краям: тише ДБ дБ (--trim=-40; просто --trim: -50)"));
    const QCommandLineOption output =
        line.addValue(QStringLiteral("o"), QStringLiteral("ЗАПИСЬ.krd"),
                      QStringLiteral("файл записи (только для одного звукового файла)"));
    const QCommandLineOption outDir = line.addValue(
        QStringLiteral("out-dir"), QStringLiteral("ПАПКА"), QStringLiteral("папка для записей"));
    const QCommandLineOption force = line.addFlag(
        QStringLiteral("force"), QStringLiteral("заменять файлы записей, которые уже есть"));
    line.addArgument(kInput, QStringLiteral("звуковые файлы"), Arity::OneOrMore);
    return line.run(withTrimDefault(args), [&] {
        ImportSettings settings;
        settings.encoding = encodingNamed(line, type);
        settings.normalize = line.isSet(normalize);
        if (line.isSet(trim))
            settings.trimBelowDbfs = trimThreshold(line, trim);
        const QStringList inputs = line.arguments(kInput);
        if (line.isSet(output) && line.isSet(outDir))
            line.refuse(QStringLiteral("-o и --out-dir не задаются вместе"));
        if (line.isSet(output) && inputs.size() > 1)
            line.refuse(QStringLiteral("-o задает одну запись, а звуковых файлов %1: задайте "
                                       "--out-dir")
                            .arg(inputs.size()));
        const QStringList targets = targetsOf(inputs, line.value(output), line.value(outDir));
        checkTargets(inputs, targets, line.isSet(force));

        std::vector<Job> jobs;
        for (qsizetype i = 0; i < inputs.size(); ++i)
            jobs.push_back({inputs[i], targets[i], importSound(inputs[i], settings)});
        for (const Job &job : jobs) {
            writeRecordingFile(job.target, job.recording);
            report(job);
        }
        return kExitOk;
    });
}

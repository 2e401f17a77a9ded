/*
 * Runs the encode command of the CLI in a temporary directory that holds copies of a WAV and an
 * Ogg test sound. It then checks which files exist, the headers and samples of the recordings
 * written, and stdout and stderr. The cases cover default naming beside each source, the options
 * for type, output place, trimming, range, gain, fades and joint normalisation, name clashes, and
 * refusals that must leave the directory untouched.
 */
#include "table/recording_file.h"
#include "tests/support/cli_run.h"
#include "tests/support/file_contents.h"
#include "tests/support/recording_files.h"
#include "tests/support/sound_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class CliEncodeTest : public testing::Test
{
protected:
    // Every test starts with only bell.oga and speech.wav in the directory, as the files() checks
    // expect.
    CliEncodeTest()
    {
        QFile::copy(kSpeechWav, path("speech.wav"));
        QFile::copy(kStereoOgg, path("bell.oga"));
    }

    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }
    CliRun run(const QStringList &args)
    {
        // The CLI runs with the temporary directory as its working directory, so relative
        // arguments and outputs resolve there.
        return runCli(QStringList{"encode"} + args, dir_.path());
    }

    // The file's length must equal kSize + dataLength, so trailing bytes or short data are caught.
    // EXPECT rather than ASSERT lets the caller go on reading the header.
    RecordingHeader headerOf(const QString &name) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_GE(bytes.size(), RecordingHeader::kSize);
        RecordingHeader header = RecordingHeader::parse(bytes.constData());
        EXPECT_EQ(bytes.size(), RecordingHeader::kSize + header.dataLength);
        return header;
    }

    // Only files are listed, sorted by name, so outputs inside subfolders do not show here.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

    // The samples of a 16-bit recording.
    std::vector<int16_t> samplesOf(const QString &name) const
    {
        // Only the data after the header is read. Integer division drops an odd last byte.
        const QByteArray data = contentsOf(path(name)).mid(RecordingHeader::kSize);
        std::vector<int16_t> samples(size_t(data.size() / 2));
        std::memcpy(samples.data(), data.constData(), 2 * samples.size());
        return samples;
    }

    static int peakOf(const std::vector<int16_t> &samples)
    {
        int peak = 0;
        for (int16_t sample : samples)
            peak = std::max(peak, std::abs(int{sample}));
        return peak;
    }

private:
    QTemporaryDir dir_;
};

} // namespace

TEST_F(CliEncodeTest, WritesARecordingBesideEachSoundAndTellsWhatItMade)
{
    const CliRun made = run({"speech.wav", "bell.oga"});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    EXPECT_EQ(files(), (QStringList{"bell.krd", "bell.oga", "speech.krd", "speech.wav"}));
    const QStringList lines = made.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Type 0 packs two samples per byte: 31488 samples take 15744 bytes. At 22050 samples per
    // second, 31488 samples last 1.428 s, shown as 1428 ms, as "1.43" here and as "1.4" by info.
    EXPECT_TRUE(lines[0].startsWith("speech.wav -> speech.krd: 1.43 с, 15744 байт, ОСШ "))
        << lines[0].toStdString();

    const RecordingHeader speech = headerOf("speech.krd");
    EXPECT_TRUE(speech.hasMagic());
    EXPECT_EQ(speech.sampleCount, 31488);
    EXPECT_EQ(speech.dataLength, 15744);
    EXPECT_EQ(speech.durationMs, 1428);
    EXPECT_EQ(speech.encodingType, 0);
    EXPECT_EQ(headerOf("bell.krd").sampleCount, 3076);

    // The recording is one the table takes: its own info line.
    const CliRun info = runCli({"info", path("speech.krd")});
    EXPECT_TRUE(info.out.contains("speech.krd\t1.4\t15744\tАДИКМ\t31488"))
        << info.out.toStdString();
}

TEST_F(CliEncodeTest, OptionsChooseTheEncodingTheStepsAndThePlace)
{
    QDir(path("")).mkdir("out");
    struct Case {
        QStringList args;
        QString written;
        int type;
        int32_t sampleCount; // -1: less than the whole sound
    };
    // pcm16 writes type 2, pcm8 type 1, and no --type gives 0. A sampleCount of -1 only asks for
    // fewer samples than the whole sound.
    const Case cases[] = {
        {{"--type", "pcm16", "-o", "one.krd", "speech.wav"}, "one.krd", 2, 31488},
        {{"--type", "pcm8", "--out-dir", "out", "speech.wav"}, "out/speech.krd", 1, 31488},
        {{"--trim", "--normalize", "-o", "trimmed.krd", "speech.wav"}, "trimmed.krd", 0, -1},
        {{"--trim=-20", "-o", "trim20.krd", "speech.wav"}, "trim20.krd", 0, -1},
        {{"--trim", "-20", "-o", "trim20b.krd", "speech.wav"}, "trim20b.krd", 0, -1},
        {{"-o", "trimmed-last.krd", "--trim", "speech.wav"}, "trimmed-last.krd", 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun made = run(c.args);
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        const RecordingHeader header = headerOf(c.written);
        EXPECT_EQ(header.encodingType, c.type);
        if (c.sampleCount >= 0)
            EXPECT_EQ(header.sampleCount, c.sampleCount);
        else
            EXPECT_LT(header.sampleCount, 31488);
    }
    // The -20 threshold cuts more than plain --trim, and the value given as a separate argument
    // acts the same as "--trim=-20".
    EXPECT_LT(headerOf("trim20.krd").sampleCount, headerOf("trimmed.krd").sampleCount);
    EXPECT_EQ(headerOf("trim20b.krd").sampleCount, headerOf("trim20.krd").sampleCount);
}

// The part and the steps: a range gives exactly its samples, a gain that
// clips says how many samples it clips, fades start and end in silence,
// and sounds normalised together keep their levels to each other.
TEST_F(CliEncodeTest, TheStepsCutLevelAndFadeThePart)
{
    ASSERT_EQ(run({"--type", "pcm16", "-o", "whole.krd", "speech.wav"}).status, 0);
    // At 22050 samples per second, --from 0.2 starts at sample 4410 and --to 0:01.2 ends 1.0 s
    // later, so 22050 samples result. They are the whole recording's samples from 4410 on, two
    // bytes each.
    const CliRun part =
        run({"--type", "pcm16", "--from", "0.2", "--to", "0:01.2", "-o", "part.krd", "speech.wav"});
    ASSERT_EQ(part.status, 0) << part.err.toStdString();
    EXPECT_EQ(headerOf("part.krd").sampleCount, 22050);
    EXPECT_EQ(contentsOf(path("part.krd")).mid(RecordingHeader::kSize),
              contentsOf(path("whole.krd")).mid(RecordingHeader::kSize + 2 * 4410, 2 * 22050));

    // +12 dB clips samples, and the stdout line then ends with a non-zero clip count. A run
    // without clipping prints no clip note.
    const CliRun louder = run({"--gain", "12", "-o", "louder.krd", "speech.wav"});
    ASSERT_EQ(louder.status, 0) << louder.err.toStdString();
    EXPECT_TRUE(
        louder.out.contains(QRegularExpression(", срезано усилением отсчетов: [1-9]\\d*\n$")))
        << louder.out.toStdString();
    EXPECT_FALSE(part.out.contains("срезано"));

    // A 50 ms fade-in spans 1102.5 samples, so up to sample 1103 may differ. A 100 ms fade-out
    // spans the last 2205. Between them the samples equal the unfaded ones, and both ends are 0.
    ASSERT_EQ(run({"--type", "pcm16", "--fade-in", "50", "--fade-out", "100", "-o", "faded.krd",
                   "speech.wav"})
                  .status,
              0);
    const std::vector<int16_t> faded = samplesOf("faded.krd");
    const std::vector<int16_t> whole = samplesOf("whole.krd");
    ASSERT_EQ(faded.size(), whole.size());
    EXPECT_EQ(faded.front(), 0);
    EXPECT_EQ(faded.back(), 0);
    EXPECT_EQ(std::vector(faded.begin() + 1103, faded.end() - 2205),
              std::vector(whole.begin() + 1103, whole.end() - 2205));

    QDir(path("")).mkdir("together");
    // Normalised together, only the louder sound reaches 32392. The ratio of the two peaks stays
    // the same as for the sounds encoded without normalisation.
    ASSERT_EQ(run({"--type", "pcm16", "--normalize-together", "--out-dir", "together", "speech.wav",
                   "bell.oga"})
                  .status,
              0);
    ASSERT_EQ(run({"--type", "pcm16", "-o", "bell16.krd", "bell.oga"}).status, 0);
    const int speechPeak = peakOf(samplesOf("together/speech.krd"));
    const int bellPeak = peakOf(samplesOf("together/bell.krd"));
    EXPECT_EQ(std::max(speechPeak, bellPeak), 32392);
    EXPECT_NEAR(double(speechPeak) / bellPeak,
                double(peakOf(whole)) / peakOf(samplesOf("bell16.krd")), 1e-3);
}

// Two sources that would write one recording are both named, with what to
// do; --out-dir, given or not, is no cure and is not offered.
TEST_F(CliEncodeTest, TwoSoundsOfOneNameAreNamedWithTheRecordingTheyWouldShare)
{
    // Three clashes: one output folder for two sources of the same name, two extensions of the
    // same name in one folder, and one file given twice with a "./" prefix. After the refusals,
    // nothing has been written anywhere.
    QDir top(path(""));
    for (const char *folder : {"a", "b", "out"})
        ASSERT_TRUE(top.mkdir(folder));
    QFile::copy(kSpeechWav, path("a/speech.wav"));
    QFile::copy(kSpeechWav, path("b/speech.wav"));
    QFile::copy(kStereoOgg, path("a/speech.oga"));
    const struct {
        QStringList args;
        QString error;
    } cases[] = {
        {{"--out-dir", "out", "a/speech.wav", "b/speech.wav"},
         "Звуковые файлы a/speech.wav и b/speech.wav дали бы в папке out одну запись speech.krd: "
         "переименуйте один из них или переведите его отдельно с -o ИМЯ.krd\n"},
        {{"a/speech.wav", "a/speech.oga"},
         "Звуковые файлы a/speech.wav и a/speech.oga дали бы одну запись a/speech.krd: "
         "переименуйте один из них или переведите его отдельно с -o ИМЯ.krd\n"},
        {{"speech.wav", "bell.oga", "./speech.wav"}, "Звуковой файл ./speech.wav указан дважды\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun refused = run(c.args);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err.toStdString(), c.error.toStdString());
    }
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(path("a")).entryList(QDir::Files, QDir::Name),
              (QStringList{"speech.oga", "speech.wav"}));
    EXPECT_EQ(files(), (QStringList{"bell.oga", "speech.wav"}));
}

TEST_F(CliEncodeTest, RefusesBeforeWritingAnything)
{
    // The existing speech.krd must survive each refusal, and notes.txt is there to be rejected as
    // not a sound.
    writeFile(path("speech.krd"), "mine");
    writeFile(path("notes.txt"), "not a sound");
    struct Case {
        QStringList args;
        int status;
        QString error;
    };
    // Status 1 marks a problem with a file or folder. Status 2 marks a bad option, a bad value, a
    // bad combination or no source at all. The fade limits are measured against the recording's
    // length after --from cuts it, 139 ms and then 39 ms.
    const Case cases[] = {
        {{"speech.wav"}, 1, "Файл speech.krd уже есть; --force заменит его"},
        {{"bell.oga", "notes.txt"},
         1,
         "Файл notes.txt не похож на звуковой: его формат не распознан"},
        {{"-o", "bell.oga", "bell.oga"}, 1, "Запись не может заменить звуковой файл: bell.oga"},
        {{"--out-dir", "nowhere", "bell.oga"}, 1, "Папка nowhere не найдена"},
        {{"bell.oga", "missing.mp3"}, 1, "Файл missing.mp3 не найден"},
        {{"-o", "x.krd", "bell.oga", "speech.wav"}, 2, "-o задает одну запись"},
        {{"--type", "mp3", "bell.oga"}, 2, "неизвестный тип кодирования mp3"},
        {{"--trim=loud", "bell.oga"}, 2, "неверное значение --trim: loud (нужно отрицательное"},
        {{"--trim", "abc", "bell.oga"}, 2, "неверное значение --trim: abc (нужно отрицательное"},
        {{"--trim", "0", "bell.oga"}, 2, "неверное значение --trim: 0 ("},
        {{"--from", "abc", "bell.oga"},
         2,
         "неверное значение --from: abc (нужно время в секундах, 12.5, или в минутах и секундах, "
         "1:02.5)"},
        {{"--to", "1:60", "bell.oga"}, 2, "неверное значение --to: 1:60 (нужно время"},
        {{"--from", "-1", "bell.oga"}, 2, "неверное значение --from: -1 (нужно время"},
        {{"--from", "0:02", "--to", "1.5", "bell.oga"},
         2,
         "конец части (--to 1.5) не позже ее начала (--from 0:02)"},
        {{"--to", "0", "bell.oga"}, 2, "конец части (--to 0) не позже ее начала (0)"},
        {{"--from", "1", "bell.oga"}, 2, "начало части (--from 1) дальше конца звука bell.oga ("},
        {{"--fade-in", "x", "bell.oga"},
         2,
         "неверное значение --fade-in: x (нужно целое число от 0 до 600000)"},
        {{"--fade-out", "-5", "bell.oga"}, 2, "неверное значение --fade-out: -5 ("},
        {{"--fade-in", "140", "bell.oga"},
         2,
         "нарастание (--fade-in 140) длиннее записи из звука bell.oga (139 мс)"},
        {{"--from", "0.1", "--fade-out", "40", "bell.oga"},
         2,
         "затухание (--fade-out 40) длиннее записи из звука bell.oga (39 мс)"},
        {{"--gain", "31", "bell.oga"},
         2,
         "неверное значение --gain: 31 (нужно число от -30 до 30)"},
        {{"--gain", "loud", "bell.oga"}, 2, "неверное значение --gain: loud ("},
        {{"--gain", "3", "--normalize-together", "bell.oga"},
         2,
         "--gain и --normalize-together не задаются вместе"},
        {{}, 2, "ЗВУК"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun refused = run(c.args);
        EXPECT_EQ(refused.status, c.status);
        EXPECT_TRUE(refused.err.contains(c.error)) << refused.err.toStdString();
        // After every refusal the directory listing is the same as before, so no refusal writes
        // even part of a file.
        EXPECT_EQ(files(), (QStringList{"bell.oga", "notes.txt", "speech.krd", "speech.wav"}));
    }

    // --force lets encode replace the existing speech.krd with a real recording.
    const CliRun forced = run({"--force", "speech.wav"});
    EXPECT_EQ(forced.status, 0) << forced.err.toStdString();
    EXPECT_TRUE(headerOf("speech.krd").hasMagic());
}

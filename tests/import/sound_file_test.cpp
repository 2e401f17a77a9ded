#include "core/operation_error.h"
#include "import/sound_file.h"
#include "import/sound_import.h"
#include "tests/support/recording_files.h"
#include "tests/support/sound_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<int16_t> readAllSamples(const QString &path, int64_t maxSamples)
{
    std::vector<int16_t> all;
    readSoundFile(path, maxSamples, [&all](std::span<const int16_t> samples) {
        all.insert(all.end(), samples.begin(), samples.end());
    });
    return all;
}

class SoundFileTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }

    // The message of the OperationError that reading path throws.
    QString refusalOf(const QString &file, int64_t maxSamples = 1 << 24)
    {
        try {
            readAllSamples(file, maxSamples);
        } catch (const OperationError &error) {
            return error.message();
        }
        return {};
    }

private:
    QTemporaryDir dir_;
};

// Zero crossings upwards, per second of sound at the recording rate.
double frequencyOf(const std::vector<int16_t> &samples)
{
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return crossings * double(kRecordingSampleRate) / double(samples.size());
}

int peakOf(const std::vector<int16_t> &samples)
{
    int peak = 0;
    for (int16_t sample : samples)
        peak = std::max(peak, std::abs(int{sample}));
    return peak;
}

} // namespace

// Each reader and the resampler: the count matches the source's duration
// at 22050 per second (an MP3 may gain its encoder's padding), and what
// was read is the speech, not noise or silence.
TEST_F(SoundFileTest, ReadsEveryFormatAtTheRecordingRate)
{
    const std::vector<int16_t> reference = readAllSamples(kSpeechWav, 1 << 24);
    EXPECT_EQ(reference.size(), 31488u); // 68545 samples at 48000
    struct Case {
        QString name;
        QStringList options;
        int64_t tolerance;
    };
    const Case cases[] = {
        {"speech.flac", {}, 1},
        {"speech.mp3", {"-b:a", "128k"}, 1200},
        {"speech-8k.wav", {"-ar", "8000"}, 2},
        {"speech.opus", {"-b:a", "64k"}, 800},
        {"speech.m4a", {"-b:a", "96k"}, 1200},
        {"speech.aiff", {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = makeSound(QStringList{"-i", kSpeechWav} + c.options, path(c.name));
        const std::vector<int16_t> samples = readAllSamples(file, 1 << 24);
        EXPECT_NEAR(double(samples.size()), double(reference.size()), double(c.tolerance));
        EXPECT_NEAR(peakOf(samples), peakOf(reference), 0.15 * peakOf(reference));
        const SoundFileInfo info = probeSoundFile(file);
        EXPECT_EQ(info.channels, 1);
        EXPECT_NEAR(double(info.durationMs), 1428, 60);
    }
}

// Resampling adds no noise of its own: the same file, read twice, gives the
// same samples, so the same sound gives the same recording.
TEST_F(SoundFileTest, TheSameFileReadsTheSameSamplesEveryTime)
{
    const std::vector<int16_t> first = readAllSamples(kSpeechWav, 1 << 24);
    for (int again = 0; again < 3; ++again)
        EXPECT_EQ(readAllSamples(kSpeechWav, 1 << 24), first);
}

TEST_F(SoundFileTest, StereoIsMixedDownAndATonesFrequencyIsKept)
{
    const SoundFileInfo info = probeSoundFile(kStereoOgg);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(readAllSamples(kStereoOgg, 1 << 24).size(), 3076u); // 6151 at 44100

    // A 1 kHz tone in the left channel only, at 8 kHz: half its amplitude
    // in the mix, at the same pitch.
    const QString tone = makeTone(path("tone.wav"), 1000, 2.0, 8000, 1);
    const QString left =
        makeSound({"-i", tone, "-af", "pan=stereo|c0=c0|c1=0*c0"}, path("left.wav"));
    const std::vector<int16_t> mono = readAllSamples(tone, 1 << 24);
    const std::vector<int16_t> mixed = readAllSamples(left, 1 << 24);
    EXPECT_EQ(mono.size(), 44100u);
    EXPECT_NEAR(frequencyOf(mono), 1000, 2);
    EXPECT_NEAR(frequencyOf(mixed), 1000, 2);
    EXPECT_NEAR(peakOf(mixed), peakOf(mono) / 2.0, peakOf(mono) * 0.02);
}

// The format and codec are named as users know them, not by FFmpeg's English
// descriptions ("WAV / WAVE (Waveform Audio)"); a name unknown to the
// program is FFmpeg's short one in capitals.
TEST_F(SoundFileTest, FormatsAreNamedAsUsersKnowThem)
{
    struct Case {
        QString name;
        QStringList options;
        QString format;
        QString codec;
    };
    const Case cases[] = {
        {"speech.wav", {}, "WAV", "ИКМ 16 бит"},
        {"speech-float.wav", {"-c:a", "pcm_f32le"}, "WAV", "ИКМ 32 бит, плавающая точка"},
        {"speech-ima.wav", {"-c:a", "adpcm_ima_wav"}, "WAV (АДИКМ IMA)", "АДИКМ IMA"},
        {"speech.aiff", {}, "AIFF", "ИКМ 16 бит"},
        {"speech.flac", {}, "FLAC", "FLAC"},
        {"speech.mp3", {}, "MP3", "MP3"},
        {"speech.ogg", {"-c:a", "libvorbis"}, "Ogg Vorbis", "Vorbis"},
        {"speech.opus", {}, "Opus", "Opus"},
        {"speech.m4a", {}, "M4A (AAC)", "AAC"},
        {"speech.mp4", {}, "MP4 (AAC)", "AAC"},
        {"speech.webm", {}, "WebM (Opus)", "Opus"},
        {"speech.wma", {}, "WMA", "WMA"},
        {"speech.caf", {}, "CAF (ИКМ 16 бит)", "ИКМ 16 бит"},
        {"speech.flv", {"-c:a", "nellymoser", "-ar", "22050"}, "FLV (NELLYMOSER)", "NELLYMOSER"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = makeSound(QStringList{"-i", kSpeechWav} + c.options, path(c.name));
        const SoundFileInfo info = probeSoundFile(file);
        EXPECT_EQ(info.format.toStdString(), c.format.toStdString());
        EXPECT_EQ(info.codec.toStdString(), c.codec.toStdString());
    }
    EXPECT_EQ(probeSoundFile(kStereoOgg).format, "Ogg Vorbis");
}

TEST_F(SoundFileTest, RefusesWhatIsNoSoundInTheUsersWords)
{
    writeFile(path("text.wav"), "this is not a sound at all, only some text\n");
    writeFile(path("empty.mp3"), "");
    QFile::copy(kSpeechWav, path("cut.wav"));
    QFile::resize(path("cut.wav"), 30); // the header ends early
    makeSound({"-f", "lavfi", "-i", "color=c=black:s=16x16:d=1", "-c:v", "ffv1"},
              path("picture.mkv"));
    makeSound({"-f", "lavfi", "-i", "anullsrc=r=22050:cl=mono", "-t", "0"}, path("nothing.wav"));
    struct Case {
        QString file;
        QString message;
    };
    const Case cases[] = {
        {path("missing.ogg"), QStringLiteral("Файл %1 не найден").arg(path("missing.ogg"))},
        {path(""), QStringLiteral("%1 - папка, а не звуковой файл").arg(path(""))},
        {path("text.wav"), QStringLiteral("Файл %1 не похож на звуковой: его формат не распознан")
                               .arg(path("text.wav"))},
        {path("empty.mp3"), QStringLiteral("Файл %1 пуст: звука в нем нет").arg(path("empty.mp3"))},
        {path("picture.mkv"), QStringLiteral("В файле %1 нет звука").arg(path("picture.mkv"))},
        {path("nothing.wav"),
         QStringLiteral("В файле %1 звук нулевой длины или поврежден").arg(path("nothing.wav"))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusalOf(c.file), c.message);
    EXPECT_FALSE(refusalOf(path("cut.wav")).isEmpty());
    EXPECT_TRUE(refusalOf(kSpeechWav, 30000).contains("длиннее, чем помещается в образ"));
}

// A range of a sound file gives exactly the samples of the range that a
// reading of the whole file gives, whatever the decoder's blocks.
TEST_F(SoundFileTest, ARangeGivesItsSamplesExactly)
{
    const QString mp3 = makeSound({"-i", kSpeechWav, "-b:a", "64k"}, path("speech.mp3"));
    for (const QString &file : {kSpeechWav, mp3}) {
        SCOPED_TRACE(file.toStdString());
        const std::vector<int16_t> all = readAllSamples(file, 1 << 24);
        const auto count = int64_t(all.size());
        const SoundSpan ranges[] = {{0, 1},         {1000, 5000},     {12345, 1},
                                    {count - 7, 7}, {20000, 1 << 20}, {count, 10}};
        for (const SoundSpan range : ranges) {
            std::vector<int16_t> read;
            SoundFileSource(file).read(range, [&read](std::span<const int16_t> samples) {
                read.insert(read.end(), samples.begin(), samples.end());
            });
            const std::span<const int16_t> expected = partOf(all, 0, range);
            EXPECT_EQ(read, std::vector<int16_t>(expected.begin(), expected.end()))
                << range.first << "+" << range.count;
        }
    }
}

// The sound is encoded as it is read, in the decoder's parts: what comes out
// is what encoding the whole sound at once gives, trimmed and normalised
// alike.
TEST_F(SoundFileTest, ImportingEncodesTheSoundAsItIsRead)
{
    const QString padded =
        makeSound({"-f", "lavfi", "-i", "anullsrc=r=22050:cl=mono:d=0.5", "-f", "lavfi", "-i",
                   "sine=frequency=440:sample_rate=22050:duration=1", "-filter_complex",
                   "[0][1][0]concat=n=3:v=0:a=1,volume=0.25"},
                  path("padded.flac"));
    std::vector<int16_t> samples = readAllSamples(padded, 1 << 24);
    ASSERT_EQ(samples.size(), 44100u);

    const EncodedRecording plain = importSound(padded, {});
    EXPECT_EQ(plain.header.sampleCount, 44100);
    EXPECT_EQ(plain.data, encodeSound(samples, Encoding::Adpcm));
    EXPECT_DOUBLE_EQ(plain.snrDb, encodingSnrDb(samples, Encoding::Adpcm, plain.data));

    ImportSettings settings;
    settings.normalizing = Normalizing::Each;
    settings.trimBelowDbfs = kDefaultTrimDbfs;
    SoundLevels levels(kDefaultTrimDbfs);
    levels.add(samples);
    const SoundSpan kept = levels.audible();
    EXPECT_NEAR(double(kept.first), 11025, 20);
    EXPECT_NEAR(double(kept.count), 22050, 40);
    applyGain(samples, gainToPeak(levels.peak(), kNormalizedPeakDbfs));
    const auto keptSamples = std::span<const int16_t>(samples).subspan(
        static_cast<size_t>(kept.first), static_cast<size_t>(kept.count));
    EXPECT_NEAR(peakOf(std::vector<int16_t>(keptSamples.begin(), keptSamples.end())), 32392, 2);
    for (Encoding encoding : {Encoding::Adpcm, Encoding::Pcm8, Encoding::Pcm16}) {
        settings.encoding = encoding;
        const EncodedRecording trimmed = importSound(padded, settings);
        EXPECT_EQ(trimmed.header.sampleCount, kept.count);
        EXPECT_EQ(trimmed.data, encodeSound(keptSamples, encoding));
        EXPECT_DOUBLE_EQ(trimmed.snrDb, encodingSnrDb(keptSamples, encoding, trimmed.data));
    }

    settings.trimBelowDbfs = -1; // louder than the whole sound
    EXPECT_THROW(importSound(padded, settings), OperationError);
}

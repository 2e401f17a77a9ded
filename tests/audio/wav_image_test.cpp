/*
 * Tests readPreviewImage, which turns a recording file into a WAV image in memory: a header of
 * kWavHeaderSize bytes followed by 16-bit little-endian samples. Each case writes a recording with
 * writeRecording into a temporary folder, reads its preview and compares the header sizes and the
 * decoded samples against what the encoding type should give. Missing, cut or out-of-range files
 * must be refused with an OperationError whose message names the file.
 */
#include "audio/wav_image.h"
#include "core/operation_error.h"
#include "tests/support/recording_files.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Reads the samples back as little-endian pairs starting right after the header; a trailing odd
// byte is dropped because a pair needs offset + 1 inside the image.
std::vector<int16_t> samplesOf(const QByteArray &image)
{
    std::vector<int16_t> samples;
    for (qsizetype offset = kWavHeaderSize; offset + 1 < image.size(); offset += 2)
        samples.push_back(qFromLittleEndian<int16_t>(image.constData() + offset));
    return samples;
}

// Lays the samples out as the little-endian pairs a PCM 16 recording stores, two bytes each.
QByteArray littleEndian(const std::vector<int16_t> &samples)
{
    QByteArray bytes(static_cast<qsizetype>(2 * samples.size()), '\0');
    for (size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian(samples[i], bytes.data() + 2 * i);
    return bytes;
}

// dataLength is always taken from the data given, so the header length agrees with the bytes
// written. The sample count and type can disagree with the data, which the short-data cases rely
// on.
RecordingFields recording(int32_t sampleCount, int8_t type, QByteArray data)
{
    RecordingFields fields;
    fields.dataLength = static_cast<int32_t>(data.size());
    fields.sampleCount = sampleCount;
    fields.type = type;
    fields.data = std::move(data);
    return fields;
}

} // namespace

class PreviewImageTest : public testing::Test
{
protected:
    // Returns the path writeRecording reports, so the refusal messages can be matched against the
    // same path string.
    QString write(const RecordingFields &fields, const QString &name = QStringLiteral("rec.krd"))
    {
        return writeRecording(dir.filePath(name), fields);
    }

    QTemporaryDir dir;
};

TEST_F(PreviewImageTest, HeaderDescribes16BitMonoAt22050)
{
    // Three samples give 6 sample bytes, so 50 bytes in all means a 44-byte header.
    const QByteArray image = readPreviewImage(write(recording(3, 0, "\x77\x77")));
    const QByteArray expected(
        "RIFF\x2A\0\0\0WAVEfmt "
        "\x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0data\x06\0\0\0",
        kWavHeaderSize);
    ASSERT_EQ(image.size(), 50);
    // Compared as spaced hex so a mismatch shows which header byte differs.
    EXPECT_EQ(image.left(kWavHeaderSize).toHex(' '), expected.toHex(' '));
}

TEST_F(PreviewImageTest, SamplesByEncodingType)
{
    struct Case {
        const char *what;
        RecordingFields fields;
        std::vector<int16_t> samples;
    };
    const std::vector<int16_t> pcm16{1, -2, 32767, -32768};
    // PCM 8 is built with an explicit length of 4 because its data holds a zero byte, which a
    // plain C string would stop at. PCM 8 puts the byte in the high half: 0x7F gives 32512, 0x80
    // gives -32768 and 0xFF gives -256. A short PCM 16 reads the half sample with a zero high
    // byte, giving 0x0003. With one sample of PCM 8 and two data bytes, only 0x01 is used, giving
    // 256.
    for (const Case &c : {
             Case{"ADPCM, odd count: the last low nibble is left out",
                  recording(3, 0, "\x77\x77"),
                  {11, 41, 104}},
             Case{"ADPCM, one sample", recording(1, 0, "\x7F"), {11}},
             Case{"PCM 8: the byte is the high byte, no offset removed",
                  recording(4, 1, QByteArray("\x00\x7F\x80\xFF", 4)),
                  {0, 32512, -32768, -256}},
             Case{"PCM 16: copied", recording(4, 2, littleEndian(pcm16)), pcm16},
             Case{"no samples", recording(0, 0, "\x77"), {}},
             Case{"unknown type: silence", recording(3, 3, "\x77\x77\x77\x77\x77\x77"), {0, 0, 0}},
             Case{"negative type: silence", recording(2, -1, "\x77\x77\x77\x77"), {0, 0}},
             Case{"short ADPCM: silence past the data", recording(5, 0, "\x77"), {11, 41, 0, 0, 0}},
             Case{"short PCM 8", recording(3, 1, "\x7F"), {32512, 0, 0}},
             Case{"short PCM 16, half a sample", recording(2, 2, "\x01\x02\x03"), {0x0201, 0x0003}},
             Case{"bytes after the data are ignored", recording(1, 1, "\x01\x02"), {256}},
         }) {
        const QByteArray image = readPreviewImage(write(c.fields));
        // The image holds exactly as many samples as the header counts, with no padding.
        EXPECT_EQ(image.size(), kWavHeaderSize + 2 * qsizetype(c.samples.size())) << c.what;
        // The RIFF size at offset 4 is 36 plus the sample bytes, and the data size at offset 40 is
        // the sample bytes alone. For three samples these are 42 and 6.
        EXPECT_EQ(qFromLittleEndian<uint32_t>(image.constData() + 4), 36 + 2 * c.samples.size())
            << c.what;
        EXPECT_EQ(qFromLittleEndian<uint32_t>(image.constData() + 40), 2 * c.samples.size())
            << c.what;
        EXPECT_EQ(samplesOf(image), c.samples) << c.what;
    }
}

TEST_F(PreviewImageTest, BrokenFilesAreRefusedWithTheirName)
{
    // The limit in the message is one hour at 22050 samples a second: 22050 × 3600 = 79380000.
    const auto refusal = [](const QString &path, int32_t count) {
        return QStringLiteral("Файл %1 - неверное число отсчетов: %2 (допустимо от 0 до 79380000, "
                              "один час звука)")
            .arg(path)
            .arg(count);
    };
    const QString missing = dir.filePath(QStringLiteral("gone.krd"));
    // The file is 511 zero bytes, too short to read as a recording, so it is refused as having a
    // wrong format rather than for its count.
    const QString shortHeader =
        writeFile(dir.filePath(QStringLiteral("short.krd")), QByteArray(511, '\0'));
    const QString negative = write(recording(-1, 0, {}), QStringLiteral("negative.krd"));
    const QString overAnHour =
        write(recording(kMaxPreviewSamples + 1, 0, {}), QStringLiteral("long.krd"));
    // INT_MAX samples of PCM 16 are refused by their count before any sample is produced.
    const QString huge = write(recording(INT_MAX, 2, {}), QStringLiteral("huge.krd"));
    struct Case {
        QString path;
        QString message;
    };
    for (const Case &c : {
             Case{missing, QStringLiteral("Файл %1 не найден").arg(missing)},
             Case{shortHeader, QStringLiteral("Файл %1 - неверный формат").arg(shortHeader)},
             Case{negative, refusal(negative, -1)},
             Case{overAnHour, refusal(overAnHour, kMaxPreviewSamples + 1)},
             Case{huge, refusal(huge, INT_MAX)},
         }) {
        // If readPreviewImage returns, the case fails. Any other exception type escapes to the
        // test framework as an error.
        try {
            readPreviewImage(c.path);
            ADD_FAILURE() << "accepted " << c.path.toStdString();
        } catch (const OperationError &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

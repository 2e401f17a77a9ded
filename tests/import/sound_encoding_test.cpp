/*
 * Checks how samples become 8-bit, 16-bit and ADPCM data, and how the recording header stores
 * length, count, duration and type.
 */
#include "import/sound_encoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(SoundEncoding, Pcm8RoundsTheHighByteAndPcm16KeepsEverySample)
{
    const std::vector<int16_t> samples{0, 127, 128, -128, -129, 32767, -32768, 1000};
    const QByteArray pcm8 = encodeSound(samples, Encoding::Pcm8);
    // PCM8 rounds to nearest and clamps: 128 gives 01, -128 gives ff, 1000 gives 04, and 32767
    // gives 7f rather than 80.
    EXPECT_EQ(pcm8, QByteArray::fromHex("000001ffff7f8004"));

    const QByteArray pcm16 = encodeSound(samples, Encoding::Pcm16);
    // PCM16 is little-endian, 127 as 7f00 and 128 as 8000, and loses nothing, hence the infinite
    // SNR.
    EXPECT_EQ(pcm16.left(6), QByteArray::fromHex("00007f008000"));
    EXPECT_TRUE(std::isinf(encodingSnrDb(samples, Encoding::Pcm16, pcm16)));
    EXPECT_GT(encodingSnrDb(samples, Encoding::Pcm8, pcm8), 0);
}

TEST(SoundEncoding, SizesAndHeaderDescribeTheData)
{
    const std::vector<int16_t> odd(22051, 100);
    for (Encoding encoding : {Encoding::Adpcm, Encoding::Pcm8, Encoding::Pcm16})
        EXPECT_EQ(encodeSound(odd, encoding).size(), encodedSize(22051, encoding));

    const RecordingHeader header = recordingHeaderOf(22051, Encoding::Pcm8, 22051);
    const RecordingHeader read = RecordingHeader::parse(header.bytes().constData());
    EXPECT_TRUE(read.hasMagic());
    EXPECT_EQ(read.dataLength, 22051);
    EXPECT_EQ(read.sampleCount, 22051);
    EXPECT_EQ(read.durationMs, 1000); // 1000.045 ms, rounded
    EXPECT_EQ(read.encodingType, 1);
    EXPECT_EQ(header.bytes().size(), RecordingHeader::kSize);
    // 11 samples last 0.499 ms and round to 0; 12 last 0.544 ms and round to 1.
    EXPECT_EQ(recordingHeaderOf(11, Encoding::Adpcm, 6).durationMs, 0);
    EXPECT_EQ(recordingHeaderOf(12, Encoding::Adpcm, 6).durationMs, 1);
}

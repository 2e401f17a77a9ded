#include "import/sound_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace {

// The samples a step gives when the sound reaches it in blocks of size.
template <typename Step>
std::vector<int16_t> inBlocks(std::vector<int16_t> samples, size_t size, Step step)
{
    for (size_t at = 0; at < samples.size(); at += size)
        step(std::span<int16_t>(samples).subspan(at, std::min(size, samples.size() - at)),
             static_cast<int64_t>(at));
    return samples;
}

} // namespace

TEST(SoundSteps, AudibleSpanFindsTheFirstAndLastLoudSample)
{
    // -50 dBFS is an amplitude of 103.6.
    struct Case {
        std::vector<int16_t> samples;
        int64_t first;
        int64_t count;
    };
    const Case cases[] = {
        {{0, 50, 104, 0, -200, 3, 0}, 2, 3},
        {{103, -103, 0}, 0, 0},
        {{-104}, 0, 1},
        {{}, 0, 0},
    };
    for (const Case &c : cases) {
        const SoundSpan span = audibleSpan(c.samples, -50);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.count, c.count);

        // A sound read a part at a time gives the same span.
        SoundLevels levels(-50);
        const std::span<const int16_t> all(c.samples);
        levels.add(all.first(all.size() / 2));
        levels.add(all.subspan(all.size() / 2));
        EXPECT_EQ(levels.audible().first, c.first);
        EXPECT_EQ(levels.audible().count, c.count);
    }
}

// A block of a sound read at some position keeps exactly the samples of
// the span that fall in it.
TEST(SoundSteps, APartOfABlockIsExactlyTheSpansSamples)
{
    std::vector<int16_t> block(10);
    std::iota(block.begin(), block.end(), int16_t{100}); // samples 100..109 of the sound
    struct Case {
        SoundSpan span;
        std::vector<int16_t> kept;
    };
    const Case cases[] = {
        {{103, 2}, {103, 104}}, {{90, 11}, {100}},
        {{109, 50}, {109}},     {{0, 100}, {}},
        {{110, 5}, {}},         {kWholeSound, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}},
    };
    for (const Case &c : cases) {
        const std::span<const int16_t> part = partOf(block, 100, c.span);
        EXPECT_EQ(std::vector<int16_t>(part.begin(), part.end()), c.kept)
            << c.span.first << "+" << c.span.count;
    }
}

TEST(SoundSteps, NormalizingBringsThePeakToTheLevelAndLeavesSilence)
{
    std::vector<int16_t> samples{100, -400, 200};
    SoundLevels levels(-50);
    levels.add(samples);
    EXPECT_EQ(applyGain(samples, gainToPeak(levels.peak(), -0.1)), 0);
    EXPECT_EQ(samples, (std::vector<int16_t>{8098, -32392, 16196}));

    EXPECT_EQ(gainToPeak(0, -0.1), 1.0);
    std::vector<int16_t> loudest{-32768, 32767};
    EXPECT_EQ(applyGain(loudest, gainToPeak(32768, -0.1)), 0);
    EXPECT_EQ(loudest, (std::vector<int16_t>{-32392, 32391}));
}

// A gain past full scale holds the samples there and counts each one it
// holds; the count is known before the gain is applied.
TEST(SoundSteps, AGainCountsTheSamplesItClips)
{
    EXPECT_NEAR(gainOfDb(20 * std::log10(2.0)), 2, 1e-12);
    EXPECT_NEAR(gainOfDb(-20), 0.1, 1e-12);
    struct Case {
        std::vector<int16_t> samples;
        double gain;
        std::vector<int16_t> result;
        int64_t clipped;
    };
    const Case cases[] = {
        {{1000, -16383, 16384, -20000, 32767, 0}, 2, {2000, -32766, 32767, -32767, 32767, 0}, 3},
        {{-32768, 32767, 100}, 0.5, {-16384, 16384, 50}, 0},
        {{16383, -16384}, 2, {32766, -32767}, 1},
        {{-32768}, 1, {-32767}, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(clippedByGain(c.samples, c.gain), c.clipped);
        std::vector<int16_t> samples = c.samples;
        EXPECT_EQ(applyGain(samples, c.gain), c.clipped);
        EXPECT_EQ(samples, c.result);
    }
}

// A fade in rises from silence at the first sample to full level exactly
// at its length, a fade out falls from full level to silence at the last
// sample; between them the sound is untouched, also when the part comes
// in blocks that cut the fades anywhere.
TEST(SoundSteps, FadesRiseAndFallOverExactlyTheirLength)
{
    constexpr int64_t kLength = 1000;
    const std::vector<int16_t> steady(kLength, 20000);
    struct Case {
        Fades fades;
        size_t block;
    };
    const Case cases[] = {{{100, 50}, 1000}, {{100, 50}, 7},   {{1, 1}, 64},
                          {{0, 300}, 99},    {{1000, 0}, 333}, {{700, 600}, 128}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fades.in << "/" << c.fades.out << " in " << c.block);
        const std::vector<int16_t> faded =
            inBlocks(steady, c.block, [&](std::span<int16_t> block, int64_t position) {
                applyFades(block, position, kLength, c.fades);
            });
        for (int64_t i = 0; i < kLength; ++i) {
            double level = 1;
            if (i < c.fades.in)
                level *= double(i) / double(c.fades.in);
            if (kLength - 1 - i < c.fades.out)
                level *= double(kLength - 1 - i) / double(c.fades.out);
            ASSERT_EQ(faded[size_t(i)], std::lround(20000 * level)) << i;
        }
        if (c.fades.in > 0) {
            EXPECT_EQ(faded.front(), 0);
            EXPECT_LT(faded[size_t(c.fades.in - 1)], 20000);
        }
        if (c.fades.out > 0) {
            EXPECT_EQ(faded.back(), 0);
            EXPECT_LT(faded[size_t(kLength - c.fades.out)], 20000);
        }
        if (c.fades.in + c.fades.out < kLength) {
            EXPECT_EQ(faded[size_t(c.fades.in)], 20000);
            EXPECT_EQ(faded[size_t(kLength - 1 - c.fades.out)], 20000);
        }
    }
}

#include "import/sound_steps.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(SoundSteps, NormalizingBringsThePeakToTheLevelAndLeavesSilence)
{
    std::vector<int16_t> samples{100, -400, 200};
    SoundLevels levels(-50);
    levels.add(samples);
    applyGain(samples, gainToPeak(levels.peak(), -0.1));
    EXPECT_EQ(samples, (std::vector<int16_t>{8098, -32392, 16196}));

    EXPECT_EQ(gainToPeak(0, -0.1), 1.0);
    std::vector<int16_t> loudest{-32768, 32767};
    applyGain(loudest, gainToPeak(32768, -0.1));
    EXPECT_EQ(loudest, (std::vector<int16_t>{-32392, 32391}));
}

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
    }
}

TEST(SoundSteps, NormalizingBringsThePeakToTheLevelAndLeavesSilence)
{
    std::vector<int16_t> samples{100, -400, 200};
    normalizePeak(samples, -0.1);
    EXPECT_EQ(samples, (std::vector<int16_t>{8098, -32392, 16196}));

    std::vector<int16_t> silence(4, 0);
    normalizePeak(silence, -0.1);
    EXPECT_EQ(silence, std::vector<int16_t>(4, 0));
}

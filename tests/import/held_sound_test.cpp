#include "import/held_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Silence, a tone rising from nothing to full scale, a few samples at the
// very ends of the scale, and silence again: loudness changing within
// blocks and across them.
std::vector<int16_t> varyingSound()
{
    std::vector<int16_t> samples(3000, 0);
    for (int i = 0; i < 2000; ++i)
        samples.push_back(static_cast<int16_t>(std::lround(
            32767.0 * i / 2000 * std::sin(2 * M_PI * 440 * i / double(kRecordingSampleRate)))));
    samples.insert(samples.end(), {-32768, 12, 32767, -32768});
    samples.insert(samples.end(), 1003, 0);
    samples[2990] = 500; // a click before the tone
    return samples;
}

} // namespace

// The levels found from the overview are the first reading's, sample for
// sample, whatever the range and the threshold.
TEST(HeldSound, LevelsAreTheFirstReadingsAndClippingIsCounted)
{
    const std::vector<int16_t> samples = varyingSound();
    HeldSound sound;
    sound.add(std::span(samples).first(1000));
    sound.add(std::span(samples).subspan(1000));
    ASSERT_EQ(sound.sampleCount(), int64_t(samples.size()));
    const SamplesSource reference(samples, QStringLiteral("звук"));

    const SoundSpan ranges[] = {kWholeSound,  {0, 3000},    {2990, 1}, {2991, 40},
                                {3001, 1999}, {4000, 1003}, {4999, 5}, {5003, 2000},
                                {6007, 10},   {32, 4992},   {3100, 33}};
    for (const SoundSpan range : ranges) {
        for (const std::optional<double> trim : {std::optional<double>(), std::optional(-50.0),
                                                 std::optional(-20.0), std::optional(-1.0)}) {
            SCOPED_TRACE(::testing::Message()
                         << range.first << "+" << range.count << " trim " << trim.value_or(0));
            ImportSettings settings;
            settings.trimBelowDbfs = trim;
            const PartLevels measured = measurePart(reference, range, settings);
            const PartLevels held = sound.levels(range, trim);
            EXPECT_EQ(held.part, measured.part);
            EXPECT_EQ(held.audible, measured.audible);
            EXPECT_EQ(held.peak, measured.peak);
        }
        for (const double gain : {0.5, 1.0, 1.2, 4.0, 30.0}) {
            const std::span<const int16_t> part = partOf(samples, 0, range);
            EXPECT_EQ(sound.clippedByGain(range, gain), clippedByGain(part, gain))
                << range.first << "+" << range.count << " x" << gain;
        }
    }
}

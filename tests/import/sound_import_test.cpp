// The way from a sound's samples to a recording, step by step.
#include "import/sound_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Silence, then a 440 Hz tone of amplitude, then silence, of seconds each.
std::vector<int16_t> paddedTone(double amplitude, double seconds = 1)
{
    const auto third = static_cast<size_t>(seconds * kRecordingSampleRate);
    std::vector<int16_t> samples(3 * third);
    for (size_t i = 0; i < third; ++i)
        samples[third + i] = static_cast<int16_t>(
            std::lround(amplitude * std::sin(2 * M_PI * 440 * double(i) / kRecordingSampleRate)));
    return samples;
}

std::vector<int16_t> pcm16Samples(const EncodedRecording &recording)
{
    std::vector<int16_t> samples(size_t(recording.data.size() / 2));
    std::memcpy(samples.data(), recording.data.constData(), 2 * samples.size()); // little-endian
    return samples;
}

int peakOf(const std::vector<int16_t> &samples)
{
    int peak = 0;
    for (int16_t sample : samples)
        peak = std::max(peak, std::abs(int{sample}));
    return peak;
}

EncodedRecording importOne(const std::vector<int16_t> &samples, SoundSpan range,
                           const ImportSettings &settings)
{
    const SamplesSource source(samples, QStringLiteral("звук"));
    return importSounds({{&source, range}}, settings).front();
}

} // namespace

// The range, then the silence trimmed within it, then the gain, then the
// fades: what the recording holds is the samples with each step applied by
// hand, in that order.
TEST(SoundImport, TheStepsTakeTheSoundInTheirOrder)
{
    const std::vector<int16_t> samples = paddedTone(12000);
    ImportSettings settings;
    settings.encoding = Encoding::Pcm16;
    settings.trimBelowDbfs = -50;
    settings.gainDb = 9;
    settings.fadeInMs = 100;
    settings.fadeOutMs = 250;
    const SoundSpan range{10000, 30000}; // from the silence into the tone

    const EncodedRecording recording = importOne(samples, range, settings);

    const std::span<const int16_t> part = std::span(samples).subspan(10000, 30000);
    const SoundSpan audible = audibleSpan(part, -50);
    ASSERT_EQ(audible.first, 22050 - 10000 + 1); // the tone's first sample is 0
    std::vector<int16_t> expected(part.begin() + audible.first, part.begin() + audible.end());
    const int64_t clipped = applyGain(expected, gainOfDb(9));
    EXPECT_GT(clipped, 0);
    applyFades(expected, 0, audible.count, {samplesOfMs(100), samplesOfMs(250)});

    EXPECT_EQ(recording.header.sampleCount, audible.count);
    EXPECT_EQ(pcm16Samples(recording), expected);
    EXPECT_EQ(recording.clippedSamples, clipped);
    EXPECT_EQ(samplesOfMs(100), 2205);
}

// One gain for all: the loudest part reaches the peak and the others keep
// their level to it; alone, each reaches the peak.
TEST(SoundImport, NormalizingTogetherKeepsTheLevelsRatios)
{
    // The loud sound's louder end lies outside its range: only what a range
    // keeps counts.
    std::vector<int16_t> loud = paddedTone(16000, 0.2);
    const SoundSpan firstHalf{0, int64_t(loud.size())};
    const std::vector<int16_t> louder = paddedTone(30000, 0.2);
    loud.insert(loud.end(), louder.begin(), louder.end());
    const std::vector<int16_t> quiet = paddedTone(4000, 0.2);
    const SamplesSource loudSource(loud, QStringLiteral("громкий"));
    const SamplesSource quietSource(quiet, QStringLiteral("тихий"));
    ImportSettings settings;
    settings.encoding = Encoding::Pcm16;

    settings.normalizing = Normalizing::Together;
    std::vector<EncodedRecording> together =
        importSounds({{&quietSource}, {&loudSource, firstHalf}}, settings);
    const int loudPeak = peakOf(pcm16Samples(together[1]));
    const int quietPeak = peakOf(pcm16Samples(together[0]));
    EXPECT_EQ(loudPeak, 32392);
    EXPECT_NEAR(double(quietPeak) / loudPeak, 4000.0 / 16000, 1e-4);
    EXPECT_EQ(together[0].clippedSamples + together[1].clippedSamples, 0);

    settings.normalizing = Normalizing::Each;
    const std::vector<EncodedRecording> each =
        importSounds({{&quietSource}, {&loudSource, firstHalf}}, settings);
    EXPECT_EQ(peakOf(pcm16Samples(each[0])), 32392);
    EXPECT_EQ(peakOf(pcm16Samples(each[1])), 32392);
}

// A part that cannot become a recording is refused, named by its place in
// the list and its problem, before any part is encoded.
TEST(SoundImport, APartThatCannotBeARecordingIsRefused)
{
    const std::vector<int16_t> samples = paddedTone(8000, 0.1); // 6615 samples, 300 ms
    struct Case {
        SoundSpan range;
        ImportSettings settings;
        PartProblem problem;
    };
    ImportSettings trimmed;
    trimmed.trimBelowDbfs = -50;
    ImportSettings fadeIn;
    fadeIn.fadeInMs = 100; // 2205 samples
    ImportSettings fadeOut;
    fadeOut.fadeOutMs = 100;
    const Case cases[] = {
        {{6615, 10}, {}, PartProblem::StartsPastEnd},
        {{0, 2205}, trimmed, PartProblem::OnlySilence},
        {{0, 2204}, fadeIn, PartProblem::FadeInTooLong},
        {{0, 2204}, fadeOut, PartProblem::FadeOutTooLong},
    };
    const SamplesSource good(samples, QStringLiteral("хороший"));
    const SamplesSource bad(samples, QStringLiteral("плохой"));
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.problem));
        try {
            importSounds({{&good, {0, 6615}}, {&bad, c.range}}, c.settings);
            ADD_FAILURE() << "not refused";
        } catch (const PartRefused &refused) {
            EXPECT_EQ(refused.part, 1u);
            EXPECT_EQ(refused.plan.problem, c.problem);
            EXPECT_TRUE(refused.message().contains(QStringLiteral("плохой")))
                << refused.message().toStdString();
        }
    }

    // A fade as long as the part is one.
    EXPECT_EQ(importOne(samples, {0, 2205}, fadeIn).header.sampleCount, 2205);
}

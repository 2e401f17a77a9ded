/*
 * Per-block steps between reading and encoding: cutting a block to a span, gathering the peak and
 * audible span, converting decibels to gains and amplitudes, and applying gain with clipping and
 * linear fades. The steps over samples keep their place in the sound, through a position argument
 * or a running count, so a sound read in pieces gets the same result as one read whole.
 */
#include "import/sound_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kFullScale = 32767;

long scaled(int16_t sample, double gain)
{
    return std::lround(sample * gain);
}

bool clips(long sample)
{
    // The limits are symmetric, so -32768 with gain 1 counts as clipped.
    return sample > 32767 || sample < -32767;
}

} // namespace

std::span<const int16_t> partOf(std::span<const int16_t> block, int64_t position, SoundSpan span)
{
    const auto size = static_cast<int64_t>(block.size());
    // Both ends are clamped to the block, to no less than from, so a span before or after the
    // block gives an empty part; e.g. a block of 1000 samples at 2000 with span 2500 count 100
    // gives samples 500 to 599.
    const int64_t from = std::clamp(span.first - position, int64_t{0}, size);
    const int64_t to = std::clamp(span.end() - position, from, size);
    return block.subspan(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

SoundLevels::SoundLevels(double thresholdDbfs) : threshold_(amplitudeOfDbfs(thresholdDbfs))
{}

void SoundLevels::add(std::span<const int16_t> samples)
{
    for (int16_t sample : samples) {
        // Widened to int before abs, so -32768 gives 32768, the top of peak's range.
        const int magnitude = std::abs(int{sample});
        peak_ = std::max(peak_, magnitude);
        // Only strictly louder than the threshold counts; firstAudible_ is set once, lastAudible_
        // moves with each audible sample.
        if (magnitude > threshold_) {
            if (firstAudible_ < 0)
                firstAudible_ = count_;
            lastAudible_ = count_;
        }
        ++count_;
    }
}

SoundSpan SoundLevels::audible() const
{
    // No audible sample gives an empty span.
    if (firstAudible_ < 0)
        return {};
    return {firstAudible_, lastAudible_ + 1 - firstAudible_};
}

SoundSpan audibleSpan(std::span<const int16_t> samples, double thresholdDbfs)
{
    SoundLevels levels(thresholdDbfs);
    levels.add(samples);
    return levels.audible();
}

double amplitudeOfDbfs(double dbfs)
{
    // E.g. -6 dBFS gives 32767 × 0.501 ≈ 16422.
    return kFullScale * gainOfDb(dbfs);
}

double gainToPeak(int peak, double peakDbfs)
{
    // E.g. peak 16384 to 0 dBFS gives 32767 / 16384 ≈ 2.0.
    return peak == 0 ? 1.0 : amplitudeOfDbfs(peakDbfs) / peak;
}

double gainOfDb(double db)
{
    return std::pow(10.0, db / 20);
}

int64_t applyGain(std::span<int16_t> samples, double gain)
{
    int64_t clipped = 0;
    for (int16_t &sample : samples) {
        const long louder = scaled(sample, gain);
        clipped += clips(louder);
        // Counted before clamping, so the count is of samples the gain took past +-32767.
        sample = static_cast<int16_t>(std::clamp(louder, -32767L, 32767L));
    }
    return clipped;
}

int64_t clippedByGain(std::span<const int16_t> samples, double gain)
{
    return std::count_if(samples.begin(), samples.end(),
                         [gain](int16_t sample) { return clips(scaled(sample, gain)); });
}

void applyFades(std::span<int16_t> samples, int64_t position, int64_t length, Fades fades)
{
    // Only the samples within a fade change.
    const auto fade = [&](size_t i) {
        const int64_t at = position + static_cast<int64_t>(i);
        const int64_t beforeEnd = length - 1 - at;
        double level = 1;
        // E.g. fades.in 4: sample 0 is silent, sample 1 at 0.25, sample 4 at full level.
        if (at < fades.in)
            level *= double(at) / double(fades.in);
        // E.g. length 100, fades.out 10: sample 99 has beforeEnd 0 and is silent, sample 90 is at
        // 0.9.
        if (beforeEnd < fades.out)
            level *= double(beforeEnd) / double(fades.out);
        samples[i] = static_cast<int16_t>(std::lround(samples[i] * level));
    };
    const auto size = static_cast<int64_t>(samples.size());
    const int64_t rising = std::clamp(fades.in - position, int64_t{0}, size);
    // fallingFrom is at least rising, so a sample inside both fades is visited once and gets both
    // factors in that one call.
    const int64_t fallingFrom = std::clamp(length - fades.out - position, rising, size);
    for (int64_t i = 0; i < rising; ++i)
        fade(static_cast<size_t>(i));
    for (int64_t i = fallingFrom; i < size; ++i)
        fade(static_cast<size_t>(i));
}

#include "import/sound_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kFullScale = 32767;

double amplitudeOf(double dbfs)
{
    return kFullScale * std::pow(10.0, dbfs / 20);
}

} // namespace

SoundLevels::SoundLevels(double thresholdDbfs) : threshold_(amplitudeOf(thresholdDbfs))
{}

void SoundLevels::add(std::span<const int16_t> samples)
{
    for (int16_t sample : samples) {
        const int magnitude = std::abs(int{sample});
        peak_ = std::max(peak_, magnitude);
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

double gainToPeak(int peak, double peakDbfs)
{
    return peak == 0 ? 1.0 : amplitudeOf(peakDbfs) / peak;
}

void applyGain(std::span<int16_t> samples, double gain)
{
    for (int16_t &sample : samples)
        sample = static_cast<int16_t>(std::clamp(std::lround(sample * gain), -32767L, 32767L));
}

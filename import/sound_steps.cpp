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

SoundSpan audibleSpan(std::span<const int16_t> samples, double thresholdDbfs)
{
    const double threshold = amplitudeOf(thresholdDbfs);
    const auto audible = [threshold](int16_t sample) { return std::abs(sample) > threshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), audible);
    if (first == samples.end())
        return {};
    const auto last = std::find_if(samples.rbegin(), samples.rend(), audible);
    return {first - samples.begin(), samples.rend() - last - (first - samples.begin())};
}

void normalizePeak(std::span<int16_t> samples, double peakDbfs)
{
    int peak = 0;
    for (int16_t sample : samples)
        peak = std::max(peak, std::abs(int{sample}));
    if (peak == 0)
        return;
    const double gain = amplitudeOf(peakDbfs) / peak;
    for (int16_t &sample : samples)
        sample = static_cast<int16_t>(std::clamp(std::lround(sample * gain), -32767L, 32767L));
}

/*
 * Synthesises demo test signals as 16-bit samples at kRecordingSampleRate: a plain sine tone and
 * an exponential sweep. The sweep adds up its phase sample by sample, so its frequency changes
 * without jumps, and it fades in and out at both ends.
 */
#include "tools/demo/sound_signals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<int16_t> toneSamples(double hz, int count, double amplitude)
{
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(
            amplitude * std::sin(2 * std::numbers::pi * hz * i / kRecordingSampleRate)));
    return samples;
}

std::vector<int16_t> sweepSamples(double fromHz, double toHz, int count, double amplitude)
{
    constexpr int kFadeSamples = kRecordingSampleRate / 100;
    std::vector<int16_t> samples(static_cast<size_t>(count));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        // The rise is exponential: from 200 to 4000 Hz, the frequency halfway through is 200·√20,
        // about 894 Hz.
        const double hz = fromHz * std::pow(toHz / fromHz, double(i) / count);
        phase += 2 * std::numbers::pi * hz / kRecordingSampleRate;
        const double fade =
            std::min({1.0, double(i) / kFadeSamples, double(count - 1 - i) / kFadeSamples});
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(fade * amplitude * std::sin(phase)));
    }
    return samples;
}

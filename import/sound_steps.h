#pragma once

#include <cstdint>
#include <span>

// The optional steps between reading a sound and encoding it.

// Where a sound is louder than a threshold: its first such sample and the
// count up to and including its last one (0 when it never is).
struct SoundSpan {
    int64_t first = 0;
    int64_t count = 0;
};
SoundSpan audibleSpan(std::span<const int16_t> samples, double thresholdDbfs);

// Scales samples so that their peak reaches peakDbfs (a sound of silence
// stays as it is).
void normalizePeak(std::span<int16_t> samples, double peakDbfs);

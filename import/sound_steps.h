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

// A sound's loudest sample and where it is louder than a threshold,
// gathered a part at a time as it is read.
class SoundLevels
{
public:
    explicit SoundLevels(double thresholdDbfs);

    void add(std::span<const int16_t> samples);
    int peak() const { return peak_; } // 0..32768
    SoundSpan audible() const;

private:
    double threshold_;
    int peak_ = 0;
    int64_t count_ = 0;
    int64_t firstAudible_ = -1;
    int64_t lastAudible_ = -1;
};

SoundSpan audibleSpan(std::span<const int16_t> samples, double thresholdDbfs);

// The gain that takes a sound whose loudest sample is peak to peakDbfs (1
// for a sound of silence, which stays as it is).
double gainToPeak(int peak, double peakDbfs);

// Scales samples by gain, rounded and held within +-32767.
void applyGain(std::span<int16_t> samples, double gain);

#pragma once

#include <cstdint>
#include <span>

// The steps between reading a sound and encoding it, each over a block of
// samples as the sound is read: the part of the sound, its audible span,
// the gain and the fades.

// Samples first to first + count - 1 of a sound.
struct SoundSpan {
    int64_t first = 0;
    int64_t count = 0;

    int64_t end() const { return first + count; }
    bool operator==(const SoundSpan &) const = default;
};

// Every sample of any sound the programs read.
inline constexpr SoundSpan kWholeSound{0, INT64_MAX / 2};

// The samples of block, whose first sample is sample position of its sound,
// that lie within span.
std::span<const int16_t> partOf(std::span<const int16_t> block, int64_t position, SoundSpan span);

// A sound's loudest sample and where it is louder than a threshold,
// gathered a part at a time as it is read.
class SoundLevels
{
public:
    explicit SoundLevels(double thresholdDbfs);

    void add(std::span<const int16_t> samples);
    int peak() const { return peak_; } // 0..32768
    // Counted from the first sample added.
    SoundSpan audible() const;

private:
    double threshold_;
    int peak_ = 0;
    int64_t count_ = 0;
    int64_t firstAudible_ = -1;
    int64_t lastAudible_ = -1;
};

SoundSpan audibleSpan(std::span<const int16_t> samples, double thresholdDbfs);

// The magnitude a sample must exceed to be louder than thresholdDbfs.
double amplitudeOfDbfs(double dbfs);

// The gain that takes a sound whose loudest sample is peak to peakDbfs (1
// for a sound of silence, which stays as it is).
double gainToPeak(int peak, double peakDbfs);

// The gain of db decibels.
double gainOfDb(double db);

// Scales samples by gain, rounded and held within +-32767; returns how many
// samples were held, which the gain would have taken further.
int64_t applyGain(std::span<int16_t> samples, double gain);

// How many of samples applyGain would hold at full scale.
int64_t clippedByGain(std::span<const int16_t> samples, double gain);

// Lengths in samples of a part's fade in and fade out.
struct Fades {
    int64_t in = 0;
    int64_t out = 0;
};

// Fades the samples of a part of length samples, the first of them sample
// position of the part: the fade in rises linearly from silence at the
// part's first sample to full level at sample fades.in, the fade out falls
// from full level fades.out samples before the end to silence at its last.
void applyFades(std::span<int16_t> samples, int64_t position, int64_t length, Fades fades);

#pragma once

#include "import/sound_steps.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A sound summed up for drawing and sizing without keeping its samples: the
// loudest sample of every block of kBlockSize samples.
class SoundOverview
{
public:
    static constexpr int kBlockSize = 32;

    SoundOverview() = default;
    explicit SoundOverview(std::span<const int16_t> samples) { add(samples); }

    // Takes the sound's next samples, as it is read.
    void add(std::span<const int16_t> samples);

    int64_t sampleCount() const { return sampleCount_; }
    // Magnitudes 0..32767, one per block, the last block possibly short.
    const std::vector<int16_t> &blockPeaks() const { return blockPeaks_; }

    // What trimming below trimBelowDbfs keeps (everything when unset), to
    // whole blocks: it holds the samples trimming keeps and at most
    // kBlockSize - 1 more at either end, so sizes counted from it are never
    // short.
    SoundSpan keptSpan(std::optional<double> trimBelowDbfs) const;

private:
    int64_t sampleCount_ = 0;
    std::vector<int16_t> blockPeaks_;
};

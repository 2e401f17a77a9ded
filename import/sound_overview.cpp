#include "import/sound_overview.h"

#include <algorithm>
#include <cstdlib>

void SoundOverview::add(std::span<const int16_t> samples)
{
    for (int16_t sample : samples) {
        if (sampleCount_++ % kBlockSize == 0)
            blockPeaks_.push_back(0);
        // -32768 is as loud as 32767 for any threshold below full scale.
        const auto magnitude = static_cast<int16_t>(std::min(std::abs(int{sample}), 32767));
        blockPeaks_.back() = std::max(blockPeaks_.back(), magnitude);
    }
}

SoundSpan SoundOverview::keptSpan(std::optional<double> trimBelowDbfs) const
{
    if (!trimBelowDbfs)
        return {0, sampleCount_};
    // A block is audible exactly when one of its samples is.
    const SoundSpan blocks = audibleSpan(blockPeaks_, *trimBelowDbfs);
    if (blocks.count == 0)
        return {};
    const int64_t first = blocks.first * kBlockSize;
    const int64_t end = std::min(sampleCount_, (blocks.first + blocks.count) * kBlockSize);
    return {first, end - first};
}

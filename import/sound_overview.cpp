#include "import/sound_overview.h"

#include <algorithm>
#include <cstdlib>

SoundOverview::SoundOverview(std::span<const int16_t> samples)
    : sampleCount_(static_cast<int64_t>(samples.size()))
{
    blockPeaks_.reserve((samples.size() + kBlockSize - 1) / kBlockSize);
    for (size_t first = 0; first < samples.size(); first += kBlockSize) {
        const auto block =
            samples.subspan(first, std::min<size_t>(kBlockSize, samples.size() - first));
        int peak = 0;
        for (int16_t sample : block)
            peak = std::max(peak, std::abs(int{sample}));
        // -32768 is as loud as 32767 for any threshold below full scale.
        blockPeaks_.push_back(static_cast<int16_t>(std::min(peak, 32767)));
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

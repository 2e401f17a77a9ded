#include "import/sound_source.h"

#include "image/image_format.h"

#include <algorithm>

const int64_t kMostSoundSamples = kField24Limit - 1;

namespace {

// Thrown by a reading's sink past the end of its range, to end the reading.
struct RangeRead {
};

// Progress over the samples of range rather than of the whole sound.
ReadingProgress progressOver(SoundSpan range, const ReadingProgress &progress)
{
    if (!progress)
        return {};
    return [range, &progress](int64_t read, int64_t expected) {
        const int64_t end = expected > 0 ? std::min(expected, range.end()) : 0;
        progress(std::max<int64_t>(0, read - range.first), std::max<int64_t>(0, end - range.first));
    };
}

} // namespace

void SoundFileSource::read(SoundSpan range, const SampleSink &sink,
                           const ReadingProgress &progress) const
{
    int64_t position = 0;
    try {
        readSoundFile(
            path_, kMostSoundSamples,
            [&](std::span<const int16_t> block) {
                const std::span<const int16_t> part = partOf(block, position, range);
                position += static_cast<int64_t>(block.size());
                if (!part.empty())
                    sink(part);
                if (position >= range.end())
                    throw RangeRead{};
            },
            progressOver(range, progress));
    } catch (const RangeRead &) {}
}

void SamplesSource::read(SoundSpan range, const SampleSink &sink,
                         const ReadingProgress &progress) const
{
    // Blocks of a file's size, so that progress and stopping are as prompt.
    constexpr int64_t kBlock = 16384;
    const std::span<const int16_t> part = partOf(samples_, 0, range);
    const auto count = static_cast<int64_t>(part.size());
    for (int64_t done = 0; done < count;) {
        const int64_t size = std::min(kBlock, count - done);
        sink(part.subspan(static_cast<size_t>(done), static_cast<size_t>(size)));
        done += size;
        if (progress)
            progress(done, count);
    }
}

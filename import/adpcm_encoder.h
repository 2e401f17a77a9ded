#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

// Reports how many samples are encoded so far; may throw to stop the work.
using EncodingProgress = std::function<void(int64_t samplesDone)>;

// How widely the search looks: the most paths kept per step index. Each
// one more keeps more paths alive and costs about a third more time for a
// few hundredths of a dB; below 4, single clips fall a tenth of a dB short
// of the best any search finds.
struct AdpcmSearchWidth {
    int pathsPerStepIndex = 4; // 1..8
};

// The device's IMA ADPCM stream for samples: one continuous stream from
// predictor 0 and step index 0, two codes a byte, high nibble first (an odd
// count leaves the last low nibble 0). The codes are chosen by a pruned
// search over code sequences that minimises the squared error of what the
// device's decoder will play back. Samples are added as they arrive; the
// memory held is the stream and a fixed amount, whatever the length. Long
// sounds are searched a few seconds at a time on all processors, each part
// on its own, and the parts joined where their paths meet (see the .cpp).
class AdpcmEncoder
{
public:
    explicit AdpcmEncoder(AdpcmSearchWidth width = {});
    ~AdpcmEncoder();
    AdpcmEncoder(const AdpcmEncoder &) = delete;
    AdpcmEncoder &operator=(const AdpcmEncoder &) = delete;

    void add(std::span<const int16_t> samples);
    // The stream of every sample added. Call once, after the last add.
    QByteArray finish();
    // The squared error of the device's playback of that stream.
    int64_t squaredError() const;

private:
    class Segments;
    std::unique_ptr<Segments> segments_;
};

// How many segments of a long sound are searched side by side, each on a
// thread of its own: one a processor, and at least two.
unsigned adpcmSearchThreads();

// The stream for all of samples at once.
QByteArray encodeAdpcm(std::span<const int16_t> samples, AdpcmSearchWidth width = {},
                       const EncodingProgress &progress = {});

// The same stream, each code the one that decodes nearest to its sample:
// fast and a few dB worse. Test signals and measurements use it as the
// plain baseline.
QByteArray encodeAdpcmGreedy(std::span<const int16_t> samples);

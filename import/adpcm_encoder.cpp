#include "import/adpcm_encoder.h"

#include "audio/adpcm_bytes.h"
#include "import/adpcm_search.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <future>
#include <thread>
#include <vector>

namespace {

// Samples a segment takes: long enough that the join at its start is a
// small part of it, short enough that a few seconds of sound keep both
// processors busy.
constexpr int64_t kSegmentSamples = int64_t{1} << 16;
constexpr int64_t kProgressInterval = int64_t{1} << 16;

int64_t squared(int64_t value)
{
    return value * value;
}

} // namespace

// At least two, so that the joins and the decoding of what comes next
// overlap a search.
unsigned adpcmSearchThreads()
{
    return std::max(2U, std::thread::hardware_concurrency());
}

// The sound cut into segments of kSegmentSamples, each searched from the
// decoder's initial state on a thread of its own. The searches are joined in
// order: the search the stream so far ends in (the chain) goes on over the
// next segment's samples until one of its paths is in exactly the decoder
// state the segment's own stream is in at the same sample. From there both
// would play the same, so the stream is the chain's codes up to that sample
// and the segment's after it, and the segment's search becomes the chain.
// Searches from different states meet within a few hundred to a few
// thousand samples; where they never meet in a segment, the chain takes the
// whole of it, as one search would. The cuts fall at fixed sample counts,
// and a segment is searched once the samples the search looks ahead to
// past its end have come too (or the sound has ended), so the stream does
// not depend on how the samples arrive.
class AdpcmEncoder::Segments
{
public:
    explicit Segments(AdpcmSearchWidth width) : width_(width) {}

    void add(std::span<const int16_t> samples)
    {
        while (!samples.empty()) {
            const auto taken = std::min(samples.size(), kFilled - filling_.size());
            filling_.insert(filling_.end(), samples.begin(), samples.begin() + taken);
            samples = samples.subspan(taken);
            if (filling_.size() == kFilled)
                launch(static_cast<size_t>(kSegmentSamples));
        }
    }

    QByteArray finish()
    {
        while (!filling_.empty())
            launch(std::min(filling_.size(), static_cast<size_t>(kSegmentSamples)));
        while (!inFlight_.empty())
            joinOldest();
        if (!chain_)
            return {};
        const int best = chain_->bestPath();
        squaredError_ += chain_->costOf(best);
        stream_ += chain_->finishOn(best);
        return std::move(stream_);
    }

    int64_t squaredError() const { return squaredError_; }

private:
    // A segment's samples and the ones after it that its search looks
    // ahead to.
    static constexpr size_t kFilled = size_t{kSegmentSamples} + AdpcmSearch::kLookahead;

    struct Segment {
        std::vector<int16_t> samples;                     // its own, then those it looks ahead to
        size_t count = 0;                                 // its own
        std::future<std::unique_ptr<AdpcmSearch>> search; // ends before samples go
    };

    // A segment of the first count samples filled; the rest begin the next.
    void launch(size_t count)
    {
        if (inFlight_.size() == inFlightAtMost_)
            joinOldest();
        Segment &segment = inFlight_.emplace_back();
        segment.samples = filling_;
        segment.count = count;
        filling_.erase(filling_.begin(), filling_.begin() + static_cast<std::ptrdiff_t>(count));
        segment.search = std::async(std::launch::async,
                                    [width = width_.pathsPerStepIndex,
                                     samples = std::span<const int16_t>(segment.samples), count] {
                                        auto search = std::make_unique<AdpcmSearch>(width);
                                        search->add(samples, count);
                                        return search;
                                    });
    }

    void joinOldest()
    {
        std::unique_ptr<AdpcmSearch> search = inFlight_.front().search.get();
        const std::vector<int16_t> samples = std::move(inFlight_.front().samples);
        const size_t count = inFlight_.front().count;
        inFlight_.pop_front();
        if (!chain_)
            chain_ = std::move(search);
        else
            join(samples, count, std::move(search));
    }

    // samples: the next segment's count samples and those it looks ahead to.
    void join(std::span<const int16_t> samples, size_t count, std::unique_ptr<AdpcmSearch> next)
    {
        TAdpcmState played;
        int64_t replacedError = 0; // of next's own codes up to the meeting
        const int64_t start = chain_->samples();
        chain_->makeRoom(static_cast<int64_t>(count));
        for (int64_t t = 0; t < next->written(); ++t) {
            const auto at = static_cast<size_t>(t);
            const int32_t sample = samples[at];
            chain_->step(AdpcmSearch::aheadOf(samples, at));
            replacedError += squared(sample - AdpcmDecode(adpcmCodeAt(next->stream(), t), played));
            const int path = chain_->pathInState(played.Predictor, played.StepIndex);
            // The first meeting, on whichever path: waiting for the best
            // path to meet costs more search than the hair it gains.
            if (path >= 0) {
                squaredError_ += chain_->costOf(path) - replacedError;
                handOver(start, t + 1, std::move(next), chain_->finishOn(path));
                return;
            }
        }
        const auto written = static_cast<size_t>(next->written());
        chain_->add(samples.subspan(written), count - written);
    }

    // The chain's codes up to count samples into next's segment replace
    // next's own, and next becomes the chain.
    void handOver(int64_t start, int64_t count, std::unique_ptr<AdpcmSearch> next,
                  QByteArray chainStream)
    {
        for (int64_t t = 0; t < count; ++t)
            putAdpcmCode(next->stream(), t, adpcmCodeAt(chainStream, start + t));
        chainStream.truncate(static_cast<qsizetype>(start / 2));
        stream_ += chainStream;
        chain_ = std::move(next);
    }

    const AdpcmSearchWidth width_;
    const size_t inFlightAtMost_ = adpcmSearchThreads();
    std::vector<int16_t> filling_; // the samples of the segment to come
    std::deque<Segment> inFlight_;
    std::unique_ptr<AdpcmSearch> chain_;
    QByteArray stream_;        // the codes before the chain's
    int64_t squaredError_ = 0; // of stream_'s playback
};

AdpcmEncoder::AdpcmEncoder(AdpcmSearchWidth width) : segments_(std::make_unique<Segments>(width))
{}

AdpcmEncoder::~AdpcmEncoder() = default;

void AdpcmEncoder::add(std::span<const int16_t> samples)
{
    segments_->add(samples);
}

QByteArray AdpcmEncoder::finish()
{
    return segments_->finish();
}

int64_t AdpcmEncoder::squaredError() const
{
    return segments_->squaredError();
}

QByteArray encodeAdpcm(std::span<const int16_t> samples, AdpcmSearchWidth width,
                       const EncodingProgress &progress)
{
    AdpcmEncoder encoder(width);
    for (size_t done = 0; done < samples.size(); done += kProgressInterval) {
        const size_t count = std::min<size_t>(kProgressInterval, samples.size() - done);
        encoder.add(samples.subspan(done, count));
        if (progress && count == kProgressInterval)
            progress(static_cast<int64_t>(done + count));
    }
    return encoder.finish();
}

QByteArray encodeAdpcmGreedy(std::span<const int16_t> samples)
{
    QByteArray stream(static_cast<qsizetype>((samples.size() + 1) / 2), '\0');
    TAdpcmState state;
    for (size_t i = 0; i < samples.size(); ++i) {
        uint8_t best = 0;
        int32_t bestError = INT32_MAX;
        for (uint8_t code = 0; code < 16; ++code) {
            TAdpcmState tried = state;
            const int32_t error = std::abs(AdpcmDecode(code, tried) - samples[i]);
            if (error < bestError) {
                best = code;
                bestError = error;
            }
        }
        AdpcmDecode(best, state);
        putAdpcmCode(stream, static_cast<int64_t>(i), best);
    }
    return stream;
}

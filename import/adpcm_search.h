#pragma once

#include "import/search_bucket.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The code of sample t in a stream of two codes a byte, high nibble first.
uint8_t adpcmCodeAt(const QByteArray &stream, int64_t t);
void putAdpcmCode(QByteArray &stream, int64_t t, uint8_t code);

// A Viterbi search over IMA ADPCM code sequences from the decoder's initial
// state (predictor 0, step index 0), pruned to a few paths per step index.
// Two paths with the same step index and nearly the same predictor have
// nearly the same future, so only the cheaper one is kept. The search looks
// a few samples ahead: where the signal is about to change faster than a
// path's step can follow, that path is also offered the codes that raise
// its step. The codes all live paths agree on are written to the stream as
// the search goes; the rest, along the path picked, when it finishes.
class AdpcmSearch
{
public:
    static constexpr int kMostPerStepIndex = SearchBucket::kMostOffers;
    // How far ahead of a sample the search looks.
    static constexpr int kLookahead = 16;

    // mayUseAvx2: whether a search four wide may place its offers with AVX2
    // where the processor has it; the stream is the same either way.
    explicit AdpcmSearch(int pathsPerStepIndex, bool mayUseAvx2 = true);

    // Room in the stream for count more samples, then one step a sample:
    // ahead starts at the sample and goes on with the samples after it, as
    // many as there are up to kLookahead (none at the end of the sound).
    void makeRoom(int64_t count);
    void step(std::span<const int16_t> ahead);
    // What step() reads at samples[at]: it and up to kLookahead after it.
    static std::span<const int16_t> aheadOf(std::span<const int16_t> samples, size_t at)
    {
        return samples.subspan(at, std::min<size_t>(kLookahead + 1, samples.size() - at));
    }
    // The first count of samples, the rest being the ones after them.
    void add(std::span<const int16_t> samples, size_t count);
    // All of samples, the end of the sound.
    void add(std::span<const int16_t> samples) { add(samples, samples.size()); }

    // The live path in exactly this decoder state, or -1.
    int pathInState(int32_t predictor, int stepIndex) const;
    int bestPath() const;
    // The squared error of the device's playback of a live path so far.
    int64_t costOf(int path) const { return live_.costs[static_cast<size_t>(path)]; }

    // The codes written so far: those of every sample before written().
    const QByteArray &stream() const { return stream_; }
    QByteArray &stream() { return stream_; }
    int64_t written() const { return emitted_; }
    int64_t samples() const { return t_; }

    // Writes the rest of the stream along path and hands it over; the
    // search is done then.
    QByteArray finishOn(int path);

private:
    struct Path {
        int64_t cost; // squared error so far
        int32_t predictor;
        int32_t stepIndex;
    };
    static constexpr int kStepIndices = 89;
    static constexpr int kMostPaths = kStepIndices * kMostPerStepIndex;
    // Steps whose choices are kept for tracing back. Paths nearly always
    // meet within a few dozen steps; where they have not met when this
    // history is full (long quiet stretches), the best path decides the
    // oldest kHold steps.
    static constexpr int64_t kHistory = 2048;
    static constexpr int64_t kHold = 512;
    static constexpr int64_t kRecentSteps = 32;

    // What the search reads ahead for one step.
    struct Outlook {
        int32_t target; // the sample
        int raisesUpTo; // the highest step index that is offered raises, or -1
    };

    SearchLink &link(int64_t step, int slot);
    Outlook outlook(std::span<const int16_t> ahead) const;
    void extend(const Outlook &outlook);
    void offer(int32_t target, const Path &path, int slot, uint8_t code);
    void collect();
    void settle(int64_t t);
    std::vector<int> parentsOf(int64_t step, const std::vector<int> &heads);
    void keepDescendantsOf(int64_t step, int slot, int64_t t);
    void emitThrough(int64_t step, int slot);
    size_t linkRow() const
    {
        return size_t{kStepIndices} * static_cast<size_t>(width_) + size_t{kMostPerStepIndex};
    }

    int width_;
    // The live paths, each field an array of its own; a path's position is
    // its slot in the step's links. There is room for a bucket more than the
    // most paths, and a link row has it too, so that collect() copies whole
    // buckets.
    struct LivePaths {
        static constexpr size_t kRoom = kMostPaths + kMostPerStepIndex;
        std::array<int64_t, kRoom> costs{};
        std::array<int32_t, kRoom> predictors{};
        std::array<int32_t, kRoom> stepIndices{};
    } live_;
    int pathCount_ = 0;
    std::array<SearchBucket, kStepIndices> buckets_{};
    bool placesInFour_ = false; // with SearchBucket::placeInFour
    // The step indices with offers, in the order first offered.
    std::array<uint8_t, kStepIndices> touched_{};
    int touchedCount_ = 0;
    // kHistory rows of linkRow(), a slot per path; left unset, since a step
    // writes its row before anything reads it (1.5 MB a search, and a
    // search a segment).
    std::unique_ptr<SearchLink[]> links_;
    std::array<int, kHistory> pathCounts_{};
    std::array<int64_t, kMostPaths> seen_{};
    int64_t stamp_ = 0;
    int64_t bestCost_ = 0;
    int64_t recentError_ = 0; // the best path's error over about the last kRecentSteps steps
    int32_t previous_ = 0;    // the sample before the next one
    int64_t t_ = 0;           // the step the next sample takes
    int64_t emitted_ = 0;     // the first step whose code is not written yet
    QByteArray stream_;
};

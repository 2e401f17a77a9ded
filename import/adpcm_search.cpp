#include "import/adpcm_search.h"

#include "audio/adpcm_bytes.h"

#include <algorithm>
#include <cstring>

namespace {

// 2^34 / step, rounded up: (4 * |difference| * it) >> 34 is 4 * |difference|
// / step exactly for any difference of two samples, without dividing.
constexpr std::array<uint64_t, 89> kStepReciprocals = [] {
    std::array<uint64_t, 89> reciprocals{};
    for (size_t i = 0; i < reciprocals.size(); ++i)
        reciprocals[i] =
            ((uint64_t{1} << 34) + uint64_t(kAdpcmStepSizes[i]) - 1) / uint64_t(kAdpcmStepSizes[i]);
    return reciprocals;
}();

// What each code does at each step index, side by side for one look-up.
struct Move {
    int32_t difference;
    int32_t nextIndex;
};
constexpr std::array<std::array<Move, 16>, 89> kMoves = [] {
    std::array<std::array<Move, 16>, 89> moves{};
    for (size_t i = 0; i < moves.size(); ++i)
        for (size_t code = 0; code < 16; ++code)
            moves[i][code] = {kAdpcmByteTables.difference[i][code],
                              kAdpcmByteTables.nextIndex[i][code]};
    return moves;
}();

// 17 times each step size: a path is offered the codes that raise its step
// where a change between two samples ahead is at least 17/4 of its step,
// more than its nearest codes could follow without a larger step.
constexpr std::array<int32_t, 89> kRaiseSteps = [] {
    std::array<int32_t, 89> steps{};
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i] = 17 * kAdpcmStepSizes[i];
    return steps;
}();

// A bucket's field into the live paths': a copy of fixed size, which the
// compiler makes a few vector moves instead of a call to memmove.
template <typename T, size_t N>
void copyWhole(const std::array<T, N> &from, T *to)
{
    std::memcpy(to, from.data(), sizeof(from));
}

} // namespace

uint8_t adpcmCodeAt(const QByteArray &stream, int64_t t)
{
    const auto byte = static_cast<uint8_t>(stream[static_cast<qsizetype>(t / 2)]);
    return t % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

void putAdpcmCode(QByteArray &stream, int64_t t, uint8_t code)
{
    char &byte = stream[static_cast<qsizetype>(t / 2)];
    byte = static_cast<char>(t % 2 == 0 ? (byte & 0x0F) | (code << 4) : (byte & 0xF0) | code);
}

AdpcmSearch::AdpcmSearch(int pathsPerStepIndex, bool mayUseAvx2)
    : width_(std::clamp(pathsPerStepIndex, 1, kMostPerStepIndex)),
      links_(
          std::make_unique_for_overwrite<SearchLink[]>(static_cast<size_t>(kHistory) * linkRow()))
{
    for (size_t i = 0; i < buckets_.size(); ++i)
        buckets_[i].nearness = kAdpcmStepSizes[i] >> 6; // a 64th of the step
    placesInFour_ = width_ == 4 && mayUseAvx2 && searchBucketsHaveAvx2();
    pathCount_ = 1;
}

void AdpcmSearch::makeRoom(int64_t count)
{
    stream_.resize(static_cast<qsizetype>((t_ + count + 1) / 2), '\0');
}

void AdpcmSearch::step(std::span<const int16_t> ahead)
{
    extend(outlook(ahead));
    previous_ = ahead[0];
    if (t_ + 1 - emitted_ == kHistory)
        settle(t_);
    ++t_;
}

void AdpcmSearch::add(std::span<const int16_t> samples, size_t count)
{
    makeRoom(static_cast<int64_t>(count));
    for (size_t i = 0; i < count; ++i)
        step(aheadOf(samples, i));
}

int AdpcmSearch::pathInState(int32_t predictor, int stepIndex) const
{
    for (size_t slot = 0; slot < static_cast<size_t>(pathCount_); ++slot) {
        if (live_.predictors[slot] == predictor && live_.stepIndices[slot] == stepIndex)
            return static_cast<int>(slot);
    }
    return -1;
}

int AdpcmSearch::bestPath() const
{
    const auto costs = std::span(live_.costs).first(static_cast<size_t>(pathCount_));
    return static_cast<int>(std::min_element(costs.begin(), costs.end()) - costs.begin());
}

QByteArray AdpcmSearch::finishOn(int path)
{
    if (t_ > 0)
        emitThrough(t_ - 1, path);
    return std::move(stream_);
}

SearchLink &AdpcmSearch::link(int64_t step, int slot)
{
    return links_[static_cast<size_t>(step % kHistory) * linkRow() + static_cast<size_t>(slot)];
}

AdpcmSearch::Outlook AdpcmSearch::outlook(std::span<const int16_t> ahead) const
{
    Outlook outlook{};
    outlook.target = ahead[0];
    int32_t change = std::abs(outlook.target - previous_);
    for (size_t k = 1; k < ahead.size() && k <= size_t{kLookahead}; ++k)
        change = std::max(change, std::abs(int32_t{ahead[k]} - ahead[k - 1]));
    outlook.raisesUpTo =
        static_cast<int>(std::upper_bound(kRaiseSteps.begin(), kRaiseSteps.end(), 4 * change)
                         - kRaiseSteps.begin())
        - 1;
    return outlook;
}

// Offers to every live path the codes worth trying for sample t: the
// magnitudes around the nearest one (below it only from 2 up: a nearest 1
// seldom gains by 0) and at a nearest 0 the other sign, which keeps the step
// small on a flat stretch. A path dearer than the best by more than the best
// one's recent error seldom wins; it takes only the nearest code, and where
// that is 2 or 3 the jump of magnitude 4 too: such paths stay alive at a
// fraction of the work, with a larger step ready for a rise. Where the
// signal is about to change by more than four of a path's steps from one
// sample to the next, the path is also offered every magnitude from 4 and
// two above the nearest up, which raise its step in time.
void AdpcmSearch::extend(const Outlook &outlook)
{
    const int32_t target = outlook.target;
    const int64_t fullyExtended = bestCost_ + recentError_;
    const int count = pathCount_;
    for (int slot = 0; slot < count; ++slot) {
        const auto s = static_cast<size_t>(slot);
        const Path path{live_.costs[s], live_.predictors[s], live_.stepIndices[s]};
        const int32_t difference = target - path.predictor;
        const uint8_t sign = difference < 0 ? 8 : 0;
        const auto quarters = (uint64_t(4 * std::abs(difference))
                               * kStepReciprocals[static_cast<size_t>(path.stepIndex)])
                              >> 34;
        const int nearest = static_cast<int>(std::min<uint64_t>(7, quarters));
        const bool raises = path.stepIndex <= outlook.raisesUpTo;
        if (path.cost > fullyExtended) {
            offer(target, path, slot, sign | nearest);
            if (nearest == 3 || (nearest == 2 && !raises))
                offer(target, path, slot, sign | 4);
        } else {
            if (nearest >= 2)
                offer(target, path, slot, sign | (nearest - 1));
            offer(target, path, slot, sign | nearest);
            if (nearest < 7)
                offer(target, path, slot, sign | (nearest + 1));
            if (nearest == 0)
                offer(target, path, slot, sign ^ 8);
        }
        if (raises) {
            for (int magnitude = std::max(4, nearest + 2); magnitude <= 7; ++magnitude)
                offer(target, path, slot, sign | magnitude);
        }
    }
    collect();
}

// Inlined at each of its calls: it runs a hundred times a sample, and most
// offers end at the first test of the bucket's limit.
[[gnu::always_inline]] inline void AdpcmSearch::offer(int32_t target, const Path &path, int slot,
                                                      uint8_t code)
{
    const Move move = kMoves[static_cast<size_t>(path.stepIndex)][code];
    const int32_t predictor = std::clamp(path.predictor + move.difference, -32767, 32767);
    const int64_t error = target - predictor;
    const int64_t cost = path.cost + error * error;
    const int stepIndex = move.nextIndex;
    SearchBucket &bucket = buckets_[static_cast<size_t>(stepIndex)];
    if (cost >= bucket.limit)
        return;
    const SearchOffer made{cost, predictor, {static_cast<uint16_t>(slot), code}};
    if (bucket.count == 0) {
        touched_[static_cast<size_t>(touchedCount_++)] = static_cast<uint8_t>(stepIndex);
        bucket.start(made, width_);
        return;
    }
    if (placesInFour_)
        bucket.placeInFour(made);
    else
        bucket.place(made, width_);
}

// The kept offers become the live paths of this step.
void AdpcmSearch::collect()
{
    const int64_t t = t_;
    SearchLink *const links = &link(t, 0);
    int count = 0;
    int64_t best = INT64_MAX;
    for (int touched = 0; touched < touchedCount_; ++touched) {
        const int stepIndex = touched_[static_cast<size_t>(touched)];
        SearchBucket &bucket = buckets_[static_cast<size_t>(stepIndex)];
        best = std::min(best, bucket.costs[0]);
        const auto at = static_cast<size_t>(count);
        copyWhole(bucket.costs, &live_.costs[at]);
        copyWhole(bucket.predictors, &live_.predictors[at]);
        std::fill_n(live_.stepIndices.begin() + at, kMostPerStepIndex, stepIndex);
        copyWhole(bucket.links, links + at);
        count += bucket.count;
        bucket.count = 0;
        bucket.limit = INT64_MAX;
    }
    touchedCount_ = 0;
    pathCount_ = count;
    pathCounts_[static_cast<size_t>(t % kHistory)] = count;
    recentError_ += best - bestCost_ - recentError_ / kRecentSteps;
    bestCost_ = best;
}

// Writes the codes every live path agrees on; where they disagree too far
// back, keeps only the paths through the best one's choices.
void AdpcmSearch::settle(int64_t t)
{
    const int64_t hold = emitted_ + kHold - 1;
    std::vector<int> heads(static_cast<size_t>(pathCount_));
    for (size_t slot = 0; slot < heads.size(); ++slot)
        heads[slot] = static_cast<int>(slot);
    for (int64_t step = t; step >= hold; --step) {
        if (heads.size() == 1) {
            emitThrough(step, heads.front());
            return;
        }
        heads = parentsOf(step, heads);
    }
    int slot = bestPath();
    for (int64_t step = t; step > hold; --step)
        slot = link(step, slot).parent;
    keepDescendantsOf(hold, slot, t);
    emitThrough(hold, slot);
}

std::vector<int> AdpcmSearch::parentsOf(int64_t step, const std::vector<int> &heads)
{
    ++stamp_;
    std::vector<int> parents;
    for (int slot : heads) {
        const int parent = link(step, slot).parent;
        if (seen_[static_cast<size_t>(parent)] != stamp_) {
            seen_[static_cast<size_t>(parent)] = stamp_;
            parents.push_back(parent);
        }
    }
    return parents;
}

void AdpcmSearch::keepDescendantsOf(int64_t step, int slot, int64_t t)
{
    std::vector<char> kept(kMostPaths, 0);
    kept[static_cast<size_t>(slot)] = 1;
    for (int64_t later = step + 1; later <= t; ++later) {
        std::vector<char> next(kMostPaths, 0);
        for (int s = 0; s < pathCounts_[static_cast<size_t>(later % kHistory)]; ++s)
            next[static_cast<size_t>(s)] = kept[link(later, s).parent];
        kept.swap(next);
    }
    int live = 0;
    for (int s = 0; s < pathCount_; ++s) {
        if (!kept[static_cast<size_t>(s)])
            continue;
        const auto from = static_cast<size_t>(s);
        const auto to = static_cast<size_t>(live++);
        link(t, static_cast<int>(to)) = link(t, s);
        live_.costs[to] = live_.costs[from];
        live_.predictors[to] = live_.predictors[from];
        live_.stepIndices[to] = live_.stepIndices[from];
    }
    pathCount_ = live;
    pathCounts_[static_cast<size_t>(t % kHistory)] = live;
}

void AdpcmSearch::emitThrough(int64_t step, int slot)
{
    for (int64_t s = step; s >= emitted_; --s) {
        const SearchLink &choice = link(s, slot);
        putAdpcmCode(stream_, s, choice.code);
        slot = choice.parent;
    }
    emitted_ = step + 1;
}

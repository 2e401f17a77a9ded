/*
 * Keeps a sound's samples together with their SoundOverview, which add fills in step with them. It
 * answers questions about a range quickly: a whole block inside the range is settled by its
 * overview peak when that peak alone decides the answer, and only the remaining samples are read
 * one by one. levels builds on peak, firstLouder and lastLouder.
 */
#include "import/held_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int64_t kBlock = SoundOverview::kBlockSize;

int magnitudeOf(int16_t sample)
{
    // Widening to int first lets -32768 give 32768 rather than overflowing int16_t.
    return std::abs(int{sample});
}

} // namespace

void HeldSound::reserve(int64_t samples)
{
    samples_.reserve(static_cast<size_t>(samples));
}

void HeldSound::add(std::span<const int16_t> samples)
{
    samples_.insert(samples_.end(), samples.begin(), samples.end());
    overview_.add(samples);
}

PartLevels HeldSound::levels(SoundSpan range, std::optional<double> trimBelowDbfs) const
{
    // A range starting past the end gives from = to = sampleCount, so part keeps range.first with
    // a count of 0.
    const int64_t from = std::min(range.first, sampleCount());
    const int64_t to = std::clamp(range.end(), from, sampleCount());
    PartLevels levels;
    levels.part = {range.first, to - from};
    levels.peak = peak(from, to);
    const double threshold = amplitudeOfDbfs(trimBelowDbfs.value_or(kDefaultTrimDbfs));
    // lastLouder starts its search at first, which is itself louder, so it cannot give -1 here.
    const int64_t first = firstLouder(from, to, threshold);
    if (first >= 0)
        levels.audible = {first, lastLouder(first, to, threshold) + 1 - first};
    else
        levels.audible = {range.first, 0};
    return levels;
}

int64_t HeldSound::clippedByGain(SoundSpan span, double gain) const
{
    const int64_t from = std::clamp<int64_t>(span.first, 0, sampleCount());
    const int64_t to = std::clamp(span.end(), from, sampleCount());
    int64_t clipped = 0;
    for (int64_t i = from; i < to;) {
        // A block whose loudest sample stays within full scale clips none.
        if (blockStartsAt(i, from, to) && blockPeak(i) < 32767
            && std::lround(blockPeak(i) * gain) <= 32767) {
            i += kBlock;
            continue;
        }
        // The end of the block holding i, so an unaligned start is read only up to the next
        // boundary, where skipping can resume.
        const int64_t end = std::min(to, (i / kBlock + 1) * kBlock);
        clipped += ::clippedByGain(std::span(samples_).subspan(size_t(i), size_t(end - i)), gain);
        i = end;
    }
    return clipped;
}

int64_t HeldSound::firstLouder(int64_t from, int64_t to, double threshold) const
{
    for (int64_t i = from; i < to;) {
        if (blockStartsAt(i, from, to) && blockPeak(i) <= threshold) {
            i += kBlock;
            continue;
        }
        if (magnitudeOf(samples_[size_t(i)]) > threshold)
            return i;
        ++i;
    }
    return -1;
}

int64_t HeldSound::lastLouder(int64_t from, int64_t to, double threshold) const
{
    for (int64_t i = to - 1; i >= from;) {
        // Going backwards, the block to skip is the whole aligned one ending at i.
        const int64_t blockFirst = i + 1 - kBlock;
        if (blockFirst >= from && blockStartsAt(blockFirst, from, to)
            && blockPeak(blockFirst) <= threshold) {
            i -= kBlock;
            continue;
        }
        if (magnitudeOf(samples_[size_t(i)]) > threshold)
            return i;
        --i;
    }
    return -1;
}

// A block no louder than the peak so far cannot raise it; the overview
// holds -32768 as 32767, so blocks that loud are read.
int HeldSound::peak(int64_t from, int64_t to) const
{
    int peak = 0;
    // 32768 is the most a sample's magnitude can reach, so the scan stops there.
    for (int64_t i = from; i < to && peak < 32768;) {
        if (blockStartsAt(i, from, to) && blockPeak(i) <= peak && blockPeak(i) < 32767) {
            i += kBlock;
            continue;
        }
        peak = std::max(peak, magnitudeOf(samples_[size_t(i)]));
        ++i;
    }
    return peak;
}

int HeldSound::blockPeak(int64_t sample) const
{
    return overview_.blockPeaks()[size_t(sample / kBlock)];
}

bool HeldSound::blockStartsAt(int64_t sample, int64_t from, int64_t to) const
{
    // Only a block lying wholly within from..to may be judged by its peak, since a block partly
    // outside could take its peak from outside the range.
    return sample % kBlock == 0 && sample >= from && sample + kBlock <= to;
}

#pragma once

#include "import/part_plan.h"
#include "import/sound_overview.h"
#include "import/sound_source.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A sound read whole into memory, for a dialog that lets the user choose
// its part and hear it at once: its samples and their overview. What the
// first reading of a part would tell is found from the overview, reading
// samples only in the blocks that decide it, so it can follow the mouse.
class HeldSound
{
public:
    // While the sound is read: room for about this many samples, and the
    // next samples.
    void reserve(int64_t samples);
    void add(std::span<const int16_t> samples);

    int64_t sampleCount() const { return static_cast<int64_t>(samples_.size()); }
    const std::vector<int16_t> &samples() const { return samples_; }
    const SoundOverview &overview() const { return overview_; }
    // The samples as a source named name; it must not outlive this sound.
    SamplesSource source(const QString &name) const { return {samples_, name}; }

    // What measurePart gives of range.
    PartLevels levels(SoundSpan range, std::optional<double> trimBelowDbfs) const;
    // How many samples of span a gain holds at full scale, as applyGain counts.
    int64_t clippedByGain(SoundSpan span, double gain) const;

private:
    // The first sample of from..to-1 louder than threshold, or the last one;
    // -1 when none is.
    int64_t firstLouder(int64_t from, int64_t to, double threshold) const;
    int64_t lastLouder(int64_t from, int64_t to, double threshold) const;
    int peak(int64_t from, int64_t to) const;
    int blockPeak(int64_t sample) const;
    bool blockStartsAt(int64_t sample, int64_t from, int64_t to) const;

    std::vector<int16_t> samples_;
    SoundOverview overview_;
};

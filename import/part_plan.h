#pragma once

#include "import/sound_encoding.h"
#include "import/sound_file.h"
#include "import/sound_source.h"
#include "import/sound_steps.h"

#include <optional>

inline constexpr double kNormalizedPeakDbfs = -0.1;
inline constexpr double kDefaultTrimDbfs = -50;
inline constexpr double kMostGainDb = 30; // either way

// Whose peak normalising raises to kNormalizedPeakDbfs: each part's own, or
// the loudest of all the parts imported together, so that one gain for all
// keeps their levels as they were to each other.
enum class Normalizing { Off, Each, Together };

// How a part of a sound becomes a recording: after the range, the silence
// trimmed, then the gain or the normalising, then the fades, then the
// encoding.
struct ImportSettings {
    Encoding encoding = Encoding::Adpcm;
    std::optional<double> trimBelowDbfs; // silence at both ends cut when set
    Normalizing normalizing = Normalizing::Off;
    double gainDb = 0; // while not normalising
    int fadeInMs = 0;
    int fadeOutMs = 0;
};

// What a first reading of a part tells.
struct PartLevels {
    SoundSpan part;    // the range, as far as the sound reaches
    SoundSpan audible; // of the part, louder than the trimming threshold
    int peak = 0;      // of the part
};

// Whether the settings need a part read once before it is encoded: to know
// where it ends, what trimming keeps or how loud it is.
bool needsMeasuring(SoundSpan range, const ImportSettings &settings);

// The first reading. Throws as source.read does.
PartLevels measurePart(const SoundSource &source, SoundSpan range, const ImportSettings &settings,
                       const ReadingProgress &progress = {});

// What is known of a part that needs no first reading.
PartLevels unmeasuredPart(SoundSpan range);

// Why a part cannot become a recording.
enum class PartProblem { None, StartsPastEnd, OnlySilence, FadeInTooLong, FadeOutTooLong };

// What the steps after the first reading do to a part.
struct PartPlan {
    SoundSpan kept; // read from the source: the range, trimmed
    double gain = 1;
    Fades fades;
    PartProblem problem = PartProblem::None;
};

// groupPeak: the loudest peak of the parts normalised together.
PartPlan planPart(const PartLevels &levels, const ImportSettings &settings, int groupPeak = 0);

// The plan's problem in words for the user, the sound named by name.
QString partProblemText(const PartPlan &plan, const QString &name, const ImportSettings &settings);

// Samples in ms milliseconds, and back.
int64_t samplesOfMs(double ms);
double msOfSamples(int64_t samples);

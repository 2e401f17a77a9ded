#pragma once

#include "import/sound_import.h"

#include <QString>

#include <functional>
#include <vector>

// A part of a sound file and the recording file it becomes.
struct SoundConversion {
    QString source;
    QString target;
    SoundSpan range = kWholeSound;
};

// The share of the whole conversion done, 0 to 1; may throw to stop it.
using ConversionProgress = std::function<void(double share)>;

// Reads and encodes every sound, then writes every recording. Nothing is
// written before all sounds are encoded; the recordings go into files
// beside their targets and replace them only once all are written; should
// a replacement still fail, the targets replaced before it are put back:
// those this call created are removed, the others get their old contents
// back (kept until then). So work that stops or fails leaves every target
// as it was. Throws OperationError or what progress throws.
void convertSounds(const std::vector<SoundConversion> &conversions, const ImportSettings &settings,
                   const ConversionProgress &progress);

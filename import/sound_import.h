#pragma once

#include "import/sound_encoding.h"
#include "import/sound_file.h"
#include "import/sound_steps.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

inline constexpr double kNormalizedPeakDbfs = -0.1;
inline constexpr double kDefaultTrimDbfs = -50;

// How a sound file becomes a recording.
struct ImportSettings {
    Encoding encoding = Encoding::Adpcm;
    bool normalize = false;              // peak to kNormalizedPeakDbfs
    std::optional<double> trimBelowDbfs; // silence at both ends cut when set
};

// A sound read and made ready for encoding: all its samples (normalised
// when asked) and the part a recording keeps.
struct PreparedSound {
    std::vector<int16_t> samples;
    SoundSpan kept;

    std::span<const int16_t> keptSamples() const
    {
        return std::span<const int16_t>(samples).subspan(static_cast<size_t>(kept.first),
                                                         static_cast<size_t>(kept.count));
    }
};

// Reads path and applies the settings' steps. Throws OperationError for a
// sound that cannot be read, that trimming leaves empty, or that has more
// samples than a flash image holds.
PreparedSound prepareSound(const QString &path, const ImportSettings &settings,
                           const ReadingProgress &progress = {});

struct ImportedRecording {
    int32_t sampleCount = 0;
    int64_t dataBytes = 0;
    double snrDb = 0;
};

// Encodes the sound's kept part and writes the recording file at target
// through ReplacingFile: an error or a stop leaves target as it was.
ImportedRecording writeRecording(const PreparedSound &sound, Encoding encoding,
                                 const QString &target, const EncodingProgress &progress = {});

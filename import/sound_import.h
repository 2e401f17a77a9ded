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

// A recording made from a sound, ready to be written.
struct EncodedRecording {
    RecordingHeader header;
    QByteArray data;
    double snrDb = 0; // of the device's playback against the kept samples
};

EncodedRecording encodeRecording(const PreparedSound &sound, Encoding encoding,
                                 const EncodingProgress &progress = {});

// Writes the recording file at target through ReplacingFile: an error
// leaves target as it was.
void writeRecordingFile(const QString &target, const EncodedRecording &recording);

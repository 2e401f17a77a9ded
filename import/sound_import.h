#pragma once

#include "import/sound_encoding.h"
#include "import/sound_file.h"
#include "import/sound_steps.h"

#include <QString>

#include <functional>
#include <optional>

inline constexpr double kNormalizedPeakDbfs = -0.1;
inline constexpr double kDefaultTrimDbfs = -50;

// How a sound file becomes a recording.
struct ImportSettings {
    Encoding encoding = Encoding::Adpcm;
    bool normalize = false;              // peak to kNormalizedPeakDbfs
    std::optional<double> trimBelowDbfs; // silence at both ends cut when set
};

// A recording made from a sound, ready to be written.
struct EncodedRecording {
    RecordingHeader header;
    QByteArray data;
    double snrDb = 0; // of the device's playback against the samples kept
};

// Reports the share of the work done, 0 to 1; may throw to stop it.
using ImportProgress = std::function<void(double share)>;

// Reads the sound at path and encodes it as settings ask. The sound is
// never held whole, so a long one costs little memory; trimming and
// normalising measure it in a first reading of the file. Throws
// OperationError for a sound that cannot be read, that trimming leaves
// empty, or that has more samples than a flash image holds.
EncodedRecording importSound(const QString &path, const ImportSettings &settings,
                             const ImportProgress &progress = {});

// Writes the recording file at target through ReplacingFile: an error
// leaves target as it was.
void writeRecordingFile(const QString &target, const EncodedRecording &recording);

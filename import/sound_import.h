#pragma once

#include "core/operation_error.h"
#include "import/part_plan.h"
#include "import/sound_encoding.h"
#include "import/sound_source.h"

#include <QString>

#include <functional>
#include <vector>

// A recording made from a sound, ready to be written.
struct EncodedRecording {
    RecordingHeader header;
    QByteArray data;
    double snrDb = 0;           // of the device's playback against the samples kept
    int64_t clippedSamples = 0; // held at full scale by the gain
};

// The steps after reading, a block at a time: the gain, the fades and the
// encoding of the part plan keeps.
class PartEncoder
{
public:
    PartEncoder(const PartPlan &plan, Encoding encoding);

    // The part's next samples, in order.
    void add(std::span<const int16_t> samples);
    // The recording of every sample added. Call once, after the last add.
    EncodedRecording finish();

private:
    PartPlan plan_;
    Encoding encoding_;
    SoundEncoder encoder_;
    int64_t position_ = 0; // in the part
    int64_t clipped_ = 0;
    std::vector<int16_t> block_;
};

// Reports the share of the work done, 0 to 1; may throw to stop it.
using ImportProgress = std::function<void(double share)>;

// Reads the part plan keeps from source and encodes it. Throws as
// source.read does.
EncodedRecording encodePart(const SoundSource &source, const PartPlan &plan, Encoding encoding,
                            const ImportProgress &progress = {});

// A part that cannot become a recording: which one and why.
class PartRefused : public OperationError
{
public:
    PartRefused(size_t which, const PartPlan &refusedPlan, QString message)
        : OperationError(std::move(message)),
          part(which),
          plan(refusedPlan)
    {}

    size_t part;
    PartPlan plan; // its problem set
};

// A part of a sound to import.
struct SoundPart {
    const SoundSource *source;
    SoundSpan range = kWholeSound;
};

// Imports every part as settings ask, all of them normalised together
// where they ask it. The sounds are never held whole, so long ones cost
// little memory: the steps that need a whole part (its end, its peak, its
// silent ends) measure it in a first reading, and no part is encoded
// before every part is known to make a recording. Throws PartRefused for a
// part that cannot become a recording, OperationError for a sound that
// cannot be read or has more samples than a flash image holds.
std::vector<EncodedRecording> importSounds(const std::vector<SoundPart> &parts,
                                           const ImportSettings &settings,
                                           const ImportProgress &progress = {});

// A part of a sound file.
struct SoundFilePart {
    QString path;
    SoundSpan range = kWholeSound;
};

// importSounds over sound files.
std::vector<EncodedRecording> importSoundFiles(const std::vector<SoundFilePart> &parts,
                                               const ImportSettings &settings,
                                               const ImportProgress &progress = {});

// One whole sound file.
EncodedRecording importSound(const QString &path, const ImportSettings &settings,
                             const ImportProgress &progress = {});

// Writes the recording file at target through ReplacingFile: an error
// leaves target as it was.
void writeRecordingFile(const QString &target, const EncodedRecording &recording);

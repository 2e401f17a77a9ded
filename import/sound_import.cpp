/*
 * Turns sound parts into encoded recordings with up to two readings of each source: a measuring
 * reading for parts whose settings need their levels, then an encoding reading through
 * PartEncoder, which applies gain and fades block by block before SoundEncoder. Every plan is made
 * and checked before any part is encoded. The progress of the whole import is split into equal
 * slots, one per reading, and each reading's own progress is mapped into its slot.
 */
#include "import/sound_import.h"

#include "core/replacing_file.h"

#include <algorithm>

namespace {

// Maps a reading's read and expected samples into start to start + share of the whole; e.g. start
// 0.25, share 0.125 and half read give 0.3125. An unknown size (expected 0) reports start, and
// reading past expected stays at the slot's end. An empty progress gives an empty one.
ReadingProgress readingProgress(const ImportProgress &progress, double start, double share)
{
    if (!progress)
        return {};
    return [&progress, start, share](int64_t read, int64_t expected) {
        progress(start + share * (expected > 0 ? std::min(1.0, double(read) / expected) : 0.0));
    };
}

// The same mapping for a share that is already 0 to 1.
ImportProgress partProgress(const ImportProgress &progress, double start, double share)
{
    if (!progress)
        return {};
    return [&progress, start, share](double done) { progress(start + share * done); };
}

} // namespace

PartEncoder::PartEncoder(const PartPlan &plan, Encoding encoding)
    : plan_(plan),
      encoding_(encoding),
      encoder_(encoding)
{}

void PartEncoder::add(std::span<const int16_t> samples)
{
    // A block needs fading when it starts inside the fade in or ends past kept.count - fades.out,
    // where the fade out begins.
    const bool faded = position_ < plan_.fades.in
                       || position_ + int64_t(samples.size()) > plan_.kept.count - plan_.fades.out;
    // Only a block that changes is copied into block_; any other block goes to the encoder as it
    // came.
    if (plan_.gain != 1 || faded) {
        block_.assign(samples.begin(), samples.end());
        // Gain goes before the fades, so clipping is counted on unfaded samples.
        if (plan_.gain != 1)
            clipped_ += applyGain(block_, plan_.gain);
        applyFades(block_, position_, plan_.kept.count, plan_.fades);
        samples = block_;
    }
    // position_ counts every sample added, faded or not, so the next block's fades line up.
    position_ += static_cast<int64_t>(samples.size());
    encoder_.add(samples);
}

EncodedRecording PartEncoder::finish()
{
    EncodedRecording recording;
    recording.data = encoder_.finish();
    // Both the sample count and the data size are known only after the encoder has finished.
    recording.header = recordingHeaderOf(static_cast<int32_t>(encoder_.sampleCount()), encoding_,
                                         static_cast<int32_t>(recording.data.size()));
    recording.snrDb = encoder_.snrDb();
    recording.clippedSamples = clipped_;
    return recording;
}

EncodedRecording encodePart(const SoundSource &source, const PartPlan &plan, Encoding encoding,
                            const ImportProgress &progress)
{
    PartEncoder encoder(plan, encoding);
    // Only plan.kept is read, so its first sample reaches add as position 0.
    source.read(
        plan.kept, [&encoder](std::span<const int16_t> samples) { encoder.add(samples); },
        readingProgress(progress, 0, 1));
    return encoder.finish();
}

std::vector<EncodedRecording> importSounds(const std::vector<SoundPart> &parts,
                                           const ImportSettings &settings,
                                           const ImportProgress &progress)
{
    if (parts.empty())
        return {};
    // With 4 parts and any of them measured, perPart is 0.25 and each reading 0.125: measuring
    // takes 0 to 0.5 of the work, encoding 0.5 to 1.
    const double perPart = 1.0 / double(parts.size());
    const bool measured = std::any_of(parts.begin(), parts.end(), [&](const SoundPart &part) {
        return needsMeasuring(part.range, settings);
    });
    // What each reading of a part takes of the work; a first reading of
    // all parts, when they need it, takes half of it.
    const double eachReading = measured ? perPart / 2 : perPart;
    std::vector<PartLevels> levels;
    for (const SoundPart &part : parts) {
        // start counts every earlier part, measured or not, so an unmeasured part leaves its slot
        // unused and later parts keep their place.
        const double start = eachReading * double(levels.size());
        levels.push_back(needsMeasuring(part.range, settings)
                             ? measurePart(*part.source, part.range, settings,
                                           readingProgress(progress, start, eachReading))
                             : unmeasuredPart(part.range));
    }
    // The loudest sample over all parts, so planPart can normalise them together.
    int groupPeak = 0;
    for (const PartLevels &part : levels)
        groupPeak = std::max(groupPeak, part.peak);
    std::vector<PartPlan> plans;
    // Every plan is checked before the first encoding, so a refused part stops the import before
    // any encoding; i names the part in PartRefused.
    for (size_t i = 0; i < parts.size(); ++i) {
        plans.push_back(planPart(levels[i], settings, groupPeak));
        const PartPlan &plan = plans.back();
        if (plan.problem != PartProblem::None)
            throw PartRefused(i, plan, partProblemText(plan, parts[i].source->name(), settings));
    }

    std::vector<EncodedRecording> recordings;
    const double encodingStart = measured ? 0.5 : 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        // E.g. part 2 of 4 with measuring starts at 0.5 + 0.125 × 2 = 0.75.
        const double start = encodingStart + eachReading * double(i);
        recordings.push_back(encodePart(*parts[i].source, plans[i], settings.encoding,
                                        partProgress(progress, start, eachReading)));
    }
    return recordings;
}

std::vector<EncodedRecording> importSoundFiles(const std::vector<SoundFilePart> &parts,
                                               const ImportSettings &settings,
                                               const ImportProgress &progress)
{
    std::vector<SoundFileSource> sources;
    sources.reserve(parts.size());
    for (const SoundFilePart &part : parts)
        sources.emplace_back(part.path);
    // sourceParts holds pointers into sources, which is complete before they are taken, and both
    // live until importSounds returns.
    std::vector<SoundPart> sourceParts;
    sourceParts.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        sourceParts.push_back({&sources[i], parts[i].range});
    return importSounds(sourceParts, settings, progress);
}

EncodedRecording importSound(const QString &path, const ImportSettings &settings,
                             const ImportProgress &progress)
{
    // {{path}} makes one part over kWholeSound, so the result holds exactly one recording.
    return importSoundFiles({{path}}, settings, progress).front();
}

void writeRecordingFile(const QString &target, const EncodedRecording &recording)
{
    ReplacingFile file(target);
    // The header goes before the data; target is replaced only at commit.
    file.write(recording.header.bytes());
    file.write(recording.data);
    file.commit();
}

#include "import/sound_import.h"

#include "core/operation_error.h"
#include "core/replacing_file.h"
#include "image/image_format.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kMostSamples = kField24Limit - 1;

// What the first reading tells: the part to keep and the gain to apply.
struct SoundPlan {
    SoundSpan kept{0, kMostSamples};
    std::optional<double> gain;
};

ReadingProgress readingProgress(const ImportProgress &progress, double start, double share)
{
    if (!progress)
        return {};
    return [&progress, start, share](int64_t read, int64_t expected) {
        progress(start + share * (expected > 0 ? std::min(1.0, double(read) / expected) : 0.0));
    };
}

SoundPlan measureSound(const QString &path, const ImportSettings &settings,
                       const ReadingProgress &progress)
{
    SoundLevels levels(settings.trimBelowDbfs.value_or(kDefaultTrimDbfs));
    readSoundFile(
        path, kMostSamples, [&](std::span<const int16_t> samples) { levels.add(samples); },
        progress);
    SoundPlan plan;
    if (settings.trimBelowDbfs) {
        plan.kept = levels.audible();
        if (plan.kept.count == 0)
            throw OperationError(
                QStringLiteral(
                    "В файле %1 только тишина тише %2 дБ: после обрезки звука не остается")
                    .arg(path, QString::number(*settings.trimBelowDbfs)));
    }
    if (settings.normalize)
        plan.gain = gainToPeak(levels.peak(), kNormalizedPeakDbfs);
    return plan;
}

} // namespace

EncodedRecording importSound(const QString &path, const ImportSettings &settings,
                             const ImportProgress &progress)
{
    const bool measured = settings.normalize || settings.trimBelowDbfs;
    const double readingShare = measured ? 0.5 : 1.0;
    const SoundPlan plan =
        measured ? measureSound(path, settings, readingProgress(progress, 0, readingShare))
                 : SoundPlan{};

    SoundEncoder encoder(settings.encoding);
    int64_t position = 0; // of the part the sink is given
    std::vector<int16_t> scaled;
    readSoundFile(
        path, kMostSamples,
        [&](std::span<const int16_t> samples) {
            const auto size = static_cast<int64_t>(samples.size());
            const int64_t from = std::clamp(plan.kept.first - position, int64_t{0}, size);
            const int64_t to = std::clamp(plan.kept.first + plan.kept.count - position, from, size);
            position += size;
            std::span<const int16_t> kept =
                samples.subspan(static_cast<size_t>(from), static_cast<size_t>(to - from));
            if (plan.gain) {
                scaled.assign(kept.begin(), kept.end());
                applyGain(scaled, *plan.gain);
                kept = scaled;
            }
            encoder.add(kept);
        },
        readingProgress(progress, 1 - readingShare, readingShare));

    EncodedRecording recording;
    recording.data = encoder.finish();
    recording.header =
        recordingHeaderOf(static_cast<int32_t>(encoder.sampleCount()), settings.encoding,
                          static_cast<int32_t>(recording.data.size()));
    recording.snrDb = encoder.snrDb();
    return recording;
}

void writeRecordingFile(const QString &target, const EncodedRecording &recording)
{
    ReplacingFile file(target);
    file.write(recording.header.bytes());
    file.write(recording.data);
    file.commit();
}

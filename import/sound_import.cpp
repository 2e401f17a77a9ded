#include "import/sound_import.h"

#include "core/operation_error.h"
#include "core/replacing_file.h"
#include "image/image_format.h"

PreparedSound prepareSound(const QString &path, const ImportSettings &settings,
                           const ReadingProgress &progress)
{
    PreparedSound sound;
    sound.samples = readSoundFile(path, kField24Limit - 1, progress);
    const auto all = static_cast<int64_t>(sound.samples.size());
    sound.kept = settings.trimBelowDbfs ? audibleSpan(sound.samples, *settings.trimBelowDbfs)
                                        : SoundSpan{0, all};
    if (sound.kept.count == 0)
        throw OperationError(
            QStringLiteral("В файле %1 только тишина тише %2 дБ: после обрезки звука не остается")
                .arg(path, QString::number(*settings.trimBelowDbfs)));
    if (settings.normalize)
        normalizePeak(std::span<int16_t>(sound.samples), kNormalizedPeakDbfs);
    return sound;
}

EncodedRecording encodeRecording(const PreparedSound &sound, Encoding encoding,
                                 const EncodingProgress &progress)
{
    const std::span<const int16_t> samples = sound.keptSamples();
    EncodedRecording recording;
    recording.data = encodeSound(samples, encoding, progress);
    recording.header = recordingHeaderOf(static_cast<int32_t>(samples.size()), encoding,
                                         static_cast<int32_t>(recording.data.size()));
    recording.snrDb = encodingSnrDb(samples, encoding, recording.data);
    return recording;
}

void writeRecordingFile(const QString &target, const EncodedRecording &recording)
{
    ReplacingFile file(target);
    file.write(recording.header.bytes());
    file.write(recording.data);
    file.commit();
}

#include "app/sound_conversion.h"

#include "core/replacing_file.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// Of one sound's part of the progress: reading, then encoding.
constexpr double kReadingShare = 0.3;

double shareOf(int64_t done, int64_t total)
{
    return total > 0 ? std::min(1.0, double(done) / double(total)) : 0.0;
}

std::vector<EncodedRecording> encodeAll(const std::vector<SoundConversion> &conversions,
                                        const ImportSettings &settings,
                                        const ConversionProgress &progress)
{
    std::vector<EncodedRecording> recordings;
    const double perSound = 1.0 / double(conversions.size());
    for (const SoundConversion &conversion : conversions) {
        const double start = perSound * double(recordings.size());
        const PreparedSound sound =
            prepareSound(conversion.source, settings, [&](int64_t read, int64_t expected) {
                progress(start + perSound * kReadingShare * shareOf(read, expected));
            });
        const int64_t kept = sound.kept.count;
        recordings.push_back(encodeRecording(sound, settings.encoding, [&](int64_t done) {
            progress(start
                     + perSound * (kReadingShare + (1 - kReadingShare) * shareOf(done, kept)));
        }));
    }
    return recordings;
}

} // namespace

void convertSounds(const std::vector<SoundConversion> &conversions, const ImportSettings &settings,
                   const ConversionProgress &progress)
{
    if (conversions.empty())
        return;
    const std::vector<EncodedRecording> recordings = encodeAll(conversions, settings, progress);

    std::vector<std::unique_ptr<ReplacingFile>> files;
    for (size_t i = 0; i < conversions.size(); ++i) {
        files.push_back(std::make_unique<ReplacingFile>(conversions[i].target));
        files.back()->write(recordings[i].header.bytes());
        files.back()->write(recordings[i].data);
    }
    std::vector<QString> created;
    try {
        for (size_t i = 0; i < files.size(); ++i) {
            const bool existed = QFileInfo::exists(conversions[i].target);
            files[i]->commit();
            if (!existed)
                created.push_back(conversions[i].target);
        }
    } catch (...) {
        for (const QString &target : created)
            QFile::remove(target);
        throw;
    }
}

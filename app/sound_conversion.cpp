#include "app/sound_conversion.h"

#include "core/replacing_file.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

std::vector<EncodedRecording> encodeAll(const std::vector<SoundConversion> &conversions,
                                        const ImportSettings &settings,
                                        const ConversionProgress &progress)
{
    std::vector<SoundFilePart> parts;
    parts.reserve(conversions.size());
    for (const SoundConversion &conversion : conversions)
        parts.push_back({conversion.source, conversion.range});
    return importSoundFiles(parts, settings, progress);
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

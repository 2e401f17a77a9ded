/*
 * Converts parts of sound files into recording files in stages. Every source is encoded first, and
 * each recording is written into its own ReplacingFile. The targets' current contents are then
 * read into Previous records, and only after that are the files committed in order. If a commit
 * throws OperationError, restore puts back the targets committed before it: it deletes those that
 * did not exist and rewrites the others. The error is then rethrown, extended with the names of
 * any target that could not be restored.
 */
#include "app/sound_conversion.h"

#include "core/file_errors.h"
#include "core/operation_error.h"
#include "core/replacing_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <memory>
#include <optional>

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

// What a target held before the conversion: its contents, or nothing where
// the conversion creates it.
struct Previous {
    QString target;
    std::optional<QByteArray> contents;
};

Previous previousOf(const QString &target)
{
    // A missing target gets no contents, so restore removes it rather than leaving an empty file.
    if (!QFileInfo::exists(target))
        return {target, std::nullopt};
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        throwFileError(FileAction::Open, file);
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throwFileError(FileAction::Read, file);
    return {target, std::move(contents)};
}

// Puts back what the targets held; the names of those it could not.
QStringList restore(const std::vector<Previous> &previous)
{
    QStringList unrestored;
    for (const auto &[target, contents] : previous) {
        if (!contents) {
            if (QFileInfo::exists(target) && !QFile::remove(target))
                unrestored << target;
            continue;
        }
        try {
            ReplacingFile file(target);
            file.write(*contents);
            file.commit();
        } catch (const OperationError &) {
            unrestored << target;
        }
    }
    return unrestored;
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
    // Read after the writes but before any commit, so a read error thrown here leaves every target
    // unchanged.
    std::vector<Previous> previous;
    previous.reserve(conversions.size());
    for (const SoundConversion &conversion : conversions)
        previous.push_back(previousOf(conversion.target));
    // A commit that fails leaves its own target as it was.
    size_t committed = 0;
    try {
        for (; committed < files.size(); ++committed)
            files[committed]->commit();
    } catch (const OperationError &error) {
        // Only the targets before the failed one were replaced: with three files and the second
        // commit failing, committed is 1, so only the first is restored.
        previous.resize(committed);
        const QStringList unrestored = restore(previous);
        // When every target is back, the original error is rethrown unchanged.
        if (unrestored.isEmpty())
            throw;
        throw OperationError(error.message()
                             + QStringLiteral("\nНе удалось вернуть прежнее содержимое: %1")
                                   .arg(unrestored.join(QStringLiteral(", "))));
    }
}

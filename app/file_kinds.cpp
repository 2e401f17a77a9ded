/*
 * Sorts added files by their lowercased suffix and builds the add dialog's filter string from the
 * same suffix list. Because of that, the dialog's sound filter offers exactly the names that
 * hasSoundSuffix accepts.
 */
#include "app/file_kinds.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QStringList kSoundSuffixes{"wav", "flac", "mp3", "ogg", "oga", "opus", "m4a",
                                 "aac", "aiff", "aif", "wma", "mp4", "mkv",  "webm"};

QString suffixOf(const QString &path)
{
    // Lowercasing makes WAV and wav match; a name without a dot gives an empty suffix, which
    // matches no list entry.
    return QFileInfo(path).suffix().toLower();
}

} // namespace

AddedFileKind droppedFileKindOf(const QString &path)
{
    const QString suffix = suffixOf(path);
    if (suffix == QLatin1String("krd"))
        return AddedFileKind::Recording;
    if (suffix == QLatin1String("pls") || suffix == QLatin1String("txt"))
        return AddedFileKind::List;
    // Any other suffix, the empty one included, is treated as a sound.
    return AddedFileKind::Sound;
}

bool hasSoundSuffix(const QString &path)
{
    return kSoundSuffixes.contains(suffixOf(path));
}

QString addDialogFilters()
{
    QStringList sounds;
    for (const QString &suffix : kSoundSuffixes)
        sounds << QStringLiteral("*.") + suffix;
    const QString soundPatterns = sounds.join(QLatin1Char(' '));
    // Three filters joined with ";;" as Qt file dialogs expect: everything, recordings only,
    // sounds only, each sound pattern written as "*.wav *.flac …".
    return QStringList{QStringLiteral("Записи и звуковые файлы (*.krd %1)").arg(soundPatterns),
                       QStringLiteral("Записи (*.krd)"),
                       QStringLiteral("Звуковые файлы (%1)").arg(soundPatterns)}
        .join(QStringLiteral(";;"));
}

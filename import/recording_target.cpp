/*
 * Builds the path with only the sound's last extension swapped for .krd ("a.b.wav" gives
 * "a.b.krd"), cleaned.
 */
#include "import/recording_target.h"

#include <QDir>
#include <QFileInfo>

QString recordingTargetOf(const QString &soundPath, const QString &folder)
{
    const QFileInfo source(soundPath);
    const QDir into = folder.isEmpty() ? source.dir() : QDir(folder);
    return QDir::cleanPath(into.filePath(source.completeBaseName() + QStringLiteral(".krd")));
}

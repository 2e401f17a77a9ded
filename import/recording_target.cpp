#include "import/recording_target.h"

#include <QDir>
#include <QFileInfo>

QString recordingTargetOf(const QString &soundPath, const QString &folder)
{
    const QFileInfo source(soundPath);
    const QDir into = folder.isEmpty() ? source.dir() : QDir(folder);
    return QDir::cleanPath(into.filePath(source.completeBaseName() + QStringLiteral(".krd")));
}

bool sameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()
           || (QFileInfo::exists(a)
               && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath());
}

/*
 * Compares canonical paths, so links resolve; a missing file never matches.
 */
#include "core/same_file.h"

#include <QFileInfo>

bool sameFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

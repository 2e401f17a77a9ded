#include "tools/cli/cli_files.h"

#include "table/recording_file.h"

#include <QFileInfo>

bool sameFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

bool isRecordingFile(const QString &path)
{
    return QFileInfo(path).isFile() && readRecordingFile(path).check == RecordingCheck::Valid;
}

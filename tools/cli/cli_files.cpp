/*
 * Treats a path as a recording only if it is a regular file whose read check is Valid.
 */
#include "tools/cli/cli_files.h"

#include "table/recording_file.h"

#include <QFileInfo>

bool isRecordingFile(const QString &path)
{
    return QFileInfo(path).isFile() && readRecordingFile(path).check == RecordingCheck::Valid;
}

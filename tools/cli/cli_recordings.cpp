/*
 * Turns command-line words into an image. recordingSources orders the recording files and --list
 * values, recordingTableOf reads them into a table after a header row, and buildCheckedImage
 * checks the device limits before building. Any file the window would reject throws
 * OperationError, which stops the whole build.
 */
#include "tools/cli/cli_recordings.h"

#include "core/operation_error.h"
#include "image/build_image.h"
#include "image/limit_check.h"
#include "table/list_file.h"
#include "table/list_names.h"
#include "table/recording_file.h"
#include "table/refresh_table.h"

namespace {

// Adds one recording file as the window's add dialog would; a file the
// window would warn about fails the build with that warning.
void addRecording(RecordingTable &table, const QString &path)
{
    const RecordingFile file = readRecordingFile(path);
    if (file.check != RecordingCheck::Valid)
        throw OperationError(recordingWarning(path, file.check));
    appendRecordingRow(table, path, file.header);
}

void addList(RecordingTable &table, const QString &listPath)
{
    ListFile list(listPath);
    // The callback returns true to keep going. The first invalid listed file throws and ends the
    // walk.
    forEachListedFile(list, [&](const QString &path) {
        addRecording(table, path);
        return true;
    });
}

} // namespace

QList<RecordingSource> recordingSources(const CommandLine &line, const QCommandLineOption &list,
                                        qsizetype skipped)
{
    QList<RecordingSource> sources;
    for (const GivenWord &word : line.inOrder(list)) {
        // Only positional words are skipped; option values never are. For example, with skipped 1
        // and the words "out.bkr a.krd --list l.txt", the result is a.krd and l.txt.
        if (!word.fromOption && skipped > 0)
            --skipped;
        else
            sources.append({word.value, word.fromOption});
    }
    return sources;
}

RecordingTable recordingTableOf(const QList<RecordingSource> &sources)
{
    RecordingTable table;
    writeHeaderRow(table);
    for (const RecordingSource &source : sources) {
        if (source.isList)
            addList(table, source.path);
        else
            addRecording(table, source.path);
    }
    return table;
}

qint64 buildCheckedImage(RecordingTable &table, const DeviceProfile &profile, const QString &path)
{
    // The rows are refreshed for the profile's page size before the limits are checked. The image
    // is built only if the check passes.
    const LimitCheck check = checkLimits(refreshRows(table, profile.pageSize), profile);
    if (check != LimitCheck::Passed)
        throw OperationError(limitMessage(check));
    return BuildImage(table, path);
}

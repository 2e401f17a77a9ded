/*
 * Saves one finished upload: its data goes to the out file, and its figures with the running
 * upload count go to the report file as JSON. Each file is skipped when its path is empty.
 * saveUpload returns an error message, or an empty string on success.
 */
#include "tools/sim/upload_record.h"

#include "core/file_errors.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QByteArray reportJson(const UploadReport &report, int uploads)
{
    const QJsonObject json{
        {"packets", report.packets},
        {"naks", report.naks},
        {"repeats", report.repeats},
        {"badPackets", report.badPackets},
        {"completed", report.completed},
        {"cancelled", report.cancelled},
        {"bytes", qint64(report.bytes)},
        {"seconds", report.seconds},
        {"uploads", uploads},
    };
    return QJsonDocument(json).toJson();
}

// Replaces the file whole, so that a reader never sees half of it.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return {};
    QSaveFile file(path);
    // A short write counts as failure; commit replaces the target only when every step succeeded.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return {};
    return fileErrorMessage(FileAction::Write, path, file.errorString());
}

} // namespace

QString saveUpload(const UploadReceiver &upload, int uploads, const QString &outPath,
                   const QString &reportPath)
{
    const QString outProblem = writeFile(outPath, upload.data());
    const QString reportProblem = writeFile(reportPath, reportJson(upload.report(), uploads));
    // Both writes are always attempted; when both fail, only the out file's problem is returned.
    return outProblem.isEmpty() ? reportProblem : outProblem;
}

/*
 * Builds recording files for tests: a RecordingHeader is filled from the fields and the data is
 * appended unchanged. writeFile throws std::runtime_error when the file cannot be opened or is
 * written short.
 */
#include "tests/support/recording_files.h"

#include "table/recording_file.h"

#include <QFile>

#include <stdexcept>

QByteArray recordingBytes(const RecordingFields &fields)
{
    RecordingHeader header;
    header.magic = fields.magic;
    header.dataLength = fields.dataLength;
    header.sampleCount = fields.sampleCount;
    header.durationMs = fields.durationMs;
    header.encodingType = fields.type;
    return header.bytes() + fields.data;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file " + path.toStdString());
    return path;
}

QString writeRecording(const QString &path, const RecordingFields &fields)
{
    return writeFile(path, recordingBytes(fields));
}

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

// The one way the program replaces a file (images, list files, recordings):
// what is written goes to a file beside the target and takes the target's
// place only by commit(), so work that stops half-way leaves the old file as
// it was and no partial file behind. Errors throw OperationError.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &target);

    void write(const char *bytes, qint64 length);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    void commit();

private:
    [[noreturn]] void fail(const QString &reason) const;

    QString target_;
    QTemporaryFile file_;
};

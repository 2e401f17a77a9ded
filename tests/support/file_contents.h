#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of the file at path; none where it cannot be read.
inline QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

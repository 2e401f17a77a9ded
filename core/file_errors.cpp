/*
 * Builds the message for a file that could not be opened, read or written, and throws it as
 * OperationError. fileErrorMessage asks ownWords for a reason drawn from the path's state, which
 * is openProblem for opens and writeProblem for writes, and uses the system's text only when that
 * reason is empty. Both throwFileError overloads go through it, so every caller gets the same
 * wording.
 */
#include "core/file_errors.h"

#include "core/operation_error.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

QString verbOf(FileAction action)
{
    switch (action) {
    case FileAction::Open:
        return QStringLiteral("открыть");
    case FileAction::Read:
        return QStringLiteral("прочитать");
    case FileAction::Write:
        return QStringLiteral("записать");
    }
    // Reached only if action holds a value outside the three enumerators; the verb is then empty.
    return {};
}

// Why opening path for reading fails, when its state tells.
QString openProblem(const QFileInfo &file)
{
    if (!file.exists())
        return QFileInfo(file.absolutePath()).isDir() ? QStringLiteral("файл не найден")
                                                      : QStringLiteral("папка не найдена");
    if (!file.isReadable())
        return QStringLiteral("нет доступа");
    return {};
}

// Why writing path fails, when its state or its disk's tells.
QString writeProblem(const QFileInfo &file)
{
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("папка не найдена");
    const QStorageInfo disk(folder.absoluteFilePath());
    if (disk.isReadOnly())
        return QStringLiteral("диск только для чтения");
    // An existing file needs its own write permission; a file not yet there needs its folder's.
    if (file.exists() ? !file.isWritable() : !folder.isWritable())
        return QStringLiteral("нет доступа");
    // Only a disk with exactly zero bytes free is named; one with a few bytes left keeps the
    // system's text.
    if (disk.bytesAvailable() == 0)
        return QStringLiteral("нет места на диске");
    return {};
}

// A read fails in the middle of a file that was there: only the system knows why.
QString ownWords(FileAction action, const QString &path)
{
    const QFileInfo file(path);
    // Reads and empty paths always take the system's text: a read fails mid-file, and an empty
    // path has no state to inspect.
    if (action == FileAction::Read || path.isEmpty())
        return {};
    if (file.isDir())
        return QStringLiteral("это папка, а не файл");
    return action == FileAction::Open ? openProblem(file) : writeProblem(file);
}

} // namespace

QString fileErrorMessage(FileAction action, const QString &path, const QString &systemText)
{
    const QString own = ownWords(action, path);
    return QStringLiteral("Не удалось %1 файл %2: %3")
        .arg(verbOf(action), path, own.isEmpty() ? systemText : own);
}

void throwFileError(FileAction action, const QString &path, const QString &systemText)
{
    throw OperationError(fileErrorMessage(action, path, systemText));
}

void throwFileError(FileAction action, const QFileDevice &file)
{
    throwFileError(action, file.fileName(), file.errorString());
}

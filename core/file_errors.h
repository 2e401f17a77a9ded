#pragma once

#include <QString>

class QFileDevice;

enum class FileAction { Open, Read, Write };

// The message for a file that could not be opened, read or written, as
// every part of the program words it: "Не удалось открыть файл PATH: файл
// не найден". The reason is the program's own words where the file's state
// explains the failure (no file or folder, a folder, no access, a read-only
// or full disk); the system's text stands there only where it has none.
QString fileErrorMessage(FileAction action, const QString &path, const QString &systemText);

// The message thrown as OperationError; file gives its name and error text.
[[noreturn]] void throwFileError(FileAction action, const QString &path, const QString &systemText);
[[noreturn]] void throwFileError(FileAction action, const QFileDevice &file);

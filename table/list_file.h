#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

// A list file names recording files, one per line. The program writes it in
// Windows-1251; it reads UTF-8 too, as editors on Linux save it.

enum class ListEncoding { Windows1251, Utf8 };

// A list file open for reading its names.
class ListFile
{
public:
    // Opens the list at path and tells its encoding: UTF-8 when it starts
    // with UTF-8's byte-order mark, or when it is valid UTF-8 and holds a
    // byte beyond ASCII; Windows-1251 otherwise. Throws OperationError when
    // the file cannot be opened or read, or is plainly UTF-16 (its byte-order
    // mark, or zeros in every other byte), whose names would be lost.
    explicit ListFile(const QString &path);

    // The next name as ReadListLine finds it, decoded; nothing at the end.
    // Throws OperationError when the file cannot be read.
    std::optional<QString> nextName();

    ListEncoding encoding() const { return encoding_; }
    // The list file's folder, where names without a folder lie.
    QString folder() const;

private:
    QFile file_;
    ListEncoding encoding_ = ListEncoding::Windows1251;
};

// Reads up to the next line that holds a name and returns the name's bytes:
// leading bytes 1 to 32 are skipped, the name ends at the first byte below
// 32 (a zero byte ends that line), blanks inside and at its end stay. Lines
// longer than 1022 bytes are read in pieces of 1022, each a line of its own.
// Returns nothing at the end of the file; throws OperationError when the
// file cannot be read.
std::optional<QByteArray> ReadListLine(QIODevice &file);

// Writes the names, each ended by CR LF, in Windows-1251, replacing the file
// as ReplacingFile does. Throws OperationError naming the first name that
// Windows-1251 cannot hold (before anything is written) or the file that
// cannot be written.
void writeList(const QString &path, const QStringList &names);

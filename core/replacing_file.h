#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <optional>

// The one way the program replaces a file (images, list files, recordings).
// What is written reaches the target only through commit(), so work that
// stops half-way leaves the old file as it was and no partial file behind;
// a commit that cannot write everything fails. Errors throw OperationError.
//
// The new contents go into a temporary file beside the target, which
// commit() renames over it. The target is written in place instead where a
// rename would change what the file is to others (it has more than one
// name, or a new file in its folder gets another owner or group), and where
// its folder takes no new file but the file itself may be written; a
// rewrite that fails there puts the old contents back from a copy kept
// until it succeeds, and where even that fails its message says the file
// is damaged. A link to the target is followed: the file it names is
// replaced.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &target);

    void write(const char *bytes, qint64 length);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    void commit();

private:
    bool replacesInPlace() const { return inPlace_.isOpen(); }
    void openInPlace();
    void commitBeside();
    void commitInPlace();
    bool restoreInPlace(const QByteArray &old);
    [[noreturn]] void fail(const QString &reason) const;

    QString target_; // as the caller names it, for messages
    QString path_;   // the file replaced: the target with its links followed
    // Gone once committed: Windows keeps a temporary file open until then.
    std::optional<QTemporaryFile> beside_;
    QFile inPlace_;
    QByteArray inPlaceContents_; // written by commit(), all at once
};

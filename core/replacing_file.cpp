#include "core/replacing_file.h"

#include "core/file_errors.h"
#include "core/operation_error.h"
#include "core/write_all.h"

#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// What a newly created file gets from a usual umask: a temporary file is
// made readable by its owner only.
constexpr QFileDevice::Permissions kNewFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
    | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

QString withLinksFollowed(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath(); // empty when nothing is there
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool hasOtherNames(const QString &path)
{
    std::error_code error;
    return std::filesystem::hard_link_count(nativePath(path), error) > 1;
}

bool sameOwnership(const QFileInfo &a, const QFileInfo &b)
{
    return a.ownerId() == b.ownerId() && a.groupId() == b.groupId();
}

} // namespace

ReplacingFile::ReplacingFile(const QString &target)
    : target_(target),
      path_(withLinksFollowed(target)),
      beside_(std::in_place, path_ + QStringLiteral(".XXXXXX"))
{
    const QFileInfo existing(path_);
    if (existing.exists() && hasOtherNames(path_)) {
        openInPlace();
        return;
    }
    // Unbuffered, so that a full disk is reported with its reason by the
    // write that meets it. QTemporaryFile hides the open() that takes a mode;
    // through QFile it is reached.
    if (!static_cast<QFile &>(*beside_).open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        if (!existing.exists())
            fail(beside_->errorString());
        openInPlace();
        return;
    }
    if (existing.exists() && !sameOwnership(existing, QFileInfo(beside_->fileName()))) {
        beside_->remove();
        openInPlace();
    }
}

void ReplacingFile::openInPlace()
{
    inPlace_.setFileName(path_);
    // Opened for writing alone, the file would be emptied at once.
    if (!inPlace_.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        fail(inPlace_.errorString());
}

void ReplacingFile::write(const char *bytes, qint64 length)
{
    if (replacesInPlace())
        inPlaceContents_.append(bytes, length);
    else if (!writeAll(*beside_, bytes, length))
        fail(beside_->errorString());
}

// The data is left to the system to flush: what the program writes it can
// make again, and waiting for the disk would cost more than the writing.
void ReplacingFile::commit()
{
    if (replacesInPlace())
        commitInPlace();
    else
        commitBeside();
}

void ReplacingFile::commitBeside()
{
    const QFileInfo existing(path_);
    beside_->setPermissions(existing.exists() ? existing.permissions() : kNewFilePermissions);
    beside_->close();
    if (beside_->error() != QFileDevice::NoError)
        fail(beside_->errorString());

    const QString written = beside_->fileName();
    beside_->setAutoRemove(false);
    beside_.reset();
    std::error_code error;
    std::filesystem::rename(nativePath(written), nativePath(path_), error);
    if (error) {
        QFile::remove(written);
        fail(QString::fromStdString(error.message()));
    }
}

// What makes the file longer is written first: a disk without room for it
// fails the commit before the old contents are touched, and the file is cut
// back to its old length. Should the overwriting fail after that, the old
// contents are put back from a copy taken before.
void ReplacingFile::commitInPlace()
{
    const qint64 oldLength = inPlace_.size();
    const qint64 newLength = inPlaceContents_.size();
    const char *contents = inPlaceContents_.constData();
    const QByteArray old = inPlace_.read(oldLength);
    if (old.size() != oldLength)
        throwFileError(FileAction::Read, target_, inPlace_.errorString());
    if (newLength > oldLength
        && !(inPlace_.seek(oldLength)
             && writeAll(inPlace_, contents + oldLength, newLength - oldLength))) {
        const QString reason = inPlace_.errorString();
        inPlace_.resize(oldLength);
        fail(reason);
    }
    if (!inPlace_.seek(0) || !writeAll(inPlace_, contents, std::min(oldLength, newLength))
        || !inPlace_.resize(newLength)) {
        const QString reason = inPlace_.errorString();
        if (!restoreInPlace(old))
            throw OperationError(
                fileErrorMessage(FileAction::Write, target_, reason)
                + QStringLiteral(". Прежнее содержимое файла вернуть не удалось: файл испорчен"));
        fail(reason);
    }
    inPlace_.close();
    if (inPlace_.error() != QFileDevice::NoError)
        fail(inPlace_.errorString());
}

// Writes back what the overwriting reached, after cutting off what it
// added, so that a disk that is full again has room for it.
bool ReplacingFile::restoreInPlace(const QByteArray &old)
{
    const qint64 reached = std::min(inPlace_.pos(), qint64{old.size()});
    return inPlace_.resize(old.size()) && inPlace_.seek(0)
           && writeAll(inPlace_, old.constData(), reached);
}

void ReplacingFile::fail(const QString &reason) const
{
    throwFileError(FileAction::Write, target_, reason);
}

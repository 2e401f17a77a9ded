#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

// A folder that takes no new files and no changes, holding the files it was
// made with; those named writable may still be written. For root, whom
// permissions do not stop, it is a read-only file system mounted in a mount
// namespace of the calling thread's own, each writable file bound over its
// name from a folder beside it; for others a folder without write
// permission.
class ReadOnlyFolder
{
public:
    ReadOnlyFolder(const QString &path, const std::map<QString, QByteArray> &files,
                   const QStringList &writable = {});
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Empty when the folder is read-only; else why it could not be made so.
    const QString &problem() const { return problem_; }
    QString filePath(const QString &name) const { return path_ + QLatin1Char('/') + name; }

private:
    bool mountReadOnly(const std::map<QString, QByteArray> &files, const QStringList &writable);

    QString path_;
    QString problem_;
    bool mounted_ = false;
};

// While it lives, no file of this process grows past a number of bytes, as
// if the disk were full: a write beyond fails instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(int64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Empty when the limit holds; else why this system cannot set one.
    const QString &problem() const { return problem_; }

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
    QString problem_;
};

// A folder on a file system of its own that holds little: a tmpfs of some
// bytes mounted in a mount namespace of the calling thread's own, which
// only root may make.
class SmallDisk
{
public:
    SmallDisk(const QString &path, int64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Empty when the disk is there; else why it could not be made.
    const QString &problem() const { return problem_; }
    QString filePath(const QString &name) const { return path_ + QLatin1Char('/') + name; }

    // Fills the disk with a file of its own until bytes (whole pages) are
    // left free.
    void leaveRoom(int64_t bytes) const;

private:
    QString path_;
    QString problem_;
    bool mounted_ = false;
};

// While it lives, a rename cannot replace the file, which can still be read
// and written: it is mounted over its own name (a bind mount, in a mount
// namespace of the calling thread's own, which only root may make), and the
// system replaces no mount point.
class PinnedFile
{
public:
    explicit PinnedFile(const QString &path);
    ~PinnedFile();
    PinnedFile(const PinnedFile &) = delete;
    PinnedFile &operator=(const PinnedFile &) = delete;

    // Empty when the file is pinned; else why it could not be.
    const QString &problem() const { return problem_; }

private:
    QString path_;
    QString problem_;
    bool mounted_ = false;
};

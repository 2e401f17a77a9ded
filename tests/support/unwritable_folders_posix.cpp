/*
 * Implements the POSIX side of the folder, file-size, disk and pin fixtures. Root first moves into
 * a private mount namespace through ownMountNamespace, then mounts a tmpfs or binds a path, and
 * each destructor detaches that mount lazily. Other users get a folder whose write bits are
 * removed, and the destructor gives them back. FileSizeLimit lowers the soft RLIMIT_FSIZE and
 * ignores SIGXFSZ, saving both for its destructor. A folder that cannot be made, or a limit that
 * cannot be set, throws; other failures only fill problem().
 */
#include "tests/support/unwritable_folders.h"

#include "tests/support/recording_files.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Reads errno at once, so it must be called straight after the failing call, before anything else
// can change errno; for example it gives "mount: Permission denied".
QString systemError(const char *call)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(call),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

void writeFiles(const QString &folder, const std::map<QString, QByteArray> &files)
{
    for (const auto &[name, bytes] : files)
        writeFile(folder + QLatin1Char('/') + name, bytes);
}

// Moves the calling thread into a mount namespace of its own, so that what
// it mounts is seen by nobody else and goes with the process at the latest.
// Empty when done; else why not.
QString ownMountNamespace()
{
    if (geteuid() != 0)
        return QStringLiteral("only root may mount");
    if (unshare(CLONE_NEWNS) != 0)
        return systemError("unshare");
    // Marking every mount private, recursively, stops the mounts made later from propagating to
    // the parent namespace through shared mounts.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return systemError("mount");
    return {};
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &path, const std::map<QString, QByteArray> &files,
                               const QStringList &writable)
    : path_(path)
{
    if (!QDir().mkpath(path_))
        throw std::runtime_error("cannot make the folder " + path_.toStdString());
    // Permissions do not stop root, so chmod would lock nothing and a read-only mount is used
    // instead.
    if (geteuid() == 0) {
        mounted_ = mountReadOnly(files, writable);
        return;
    }
    writeFiles(path_, files);
    // The call comes before && locked, so every chmod still runs after one fails, and locked ends
    // false if any of them failed.
    bool locked = QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
    for (const auto &[name, bytes] : files) {
        if (!writable.contains(name))
            locked = QFile::setPermissions(filePath(name), QFile::ReadOwner) && locked;
    }
    if (!locked)
        problem_ = QStringLiteral("chmod failed");
}

bool ReadOnlyFolder::mountReadOnly(const std::map<QString, QByteArray> &files,
                                   const QStringList &writable)
{
    const QByteArray where = QFile::encodeName(path_);
    problem_ = ownMountNamespace();
    if (!problem_.isEmpty())
        return false;
    // The tmpfs is first mounted writable so the files can be written into it, then remounted
    // read-only.
    if (mount("tmpfs", where.constData(), "tmpfs", 0, "size=1m") != 0) {
        problem_ = systemError("mount");
        return false;
    }
    writeFiles(path_, files);
    if (mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") != 0) {
        problem_ = systemError("remount");
        // Returns true even though the remount failed, so the destructor still detaches the tmpfs
        // that was mounted.
        return true;
    }
    // Writable copies are kept in the sibling folder "<path>.writable", outside the read-only
    // mount, and each is bound over its own name. Every writable name must be a key of files, or
    // files.at throws std::out_of_range.
    const QString beside = path_ + QStringLiteral(".writable");
    QDir().mkpath(beside);
    for (const QString &name : writable) {
        const QString source = writeFile(beside + QLatin1Char('/') + name, files.at(name));
        // A failed bind does not stop the loop; problem_ keeps only the last failure.
        if (mount(QFile::encodeName(source).constData(),
                  QFile::encodeName(filePath(name)).constData(), nullptr, MS_BIND, nullptr)
            != 0)
            problem_ = systemError("mount --bind");
    }
    return true;
}

// MNT_DETACH unmounts lazily, even while files on the mount are still open. Without a mount, owner
// write is given back so the folder's entries can be deleted.
ReadOnlyFolder::~ReadOnlyFolder()
{
    if (mounted_)
        umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    else
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

struct FileSizeLimit::Saved {
    rlimit limit{};
    struct sigaction action {
    };
};

FileSizeLimit::FileSizeLimit(int64_t bytes) : saved_(std::make_unique<Saved>())
{
    struct sigaction ignore {
    };
    ignore.sa_handler = SIG_IGN;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process. The previous action is kept for the destructor.
    sigaction(SIGXFSZ, &ignore, &saved_->action);
    getrlimit(RLIMIT_FSIZE, &saved_->limit);
    // Only the soft limit changes; the hard limit stays, so the destructor can raise the soft
    // limit back. With bytes 4096, any write past byte 4096 of a file fails.
    const rlimit limited{rlim_t(bytes), saved_->limit.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0)
        throw std::runtime_error("cannot limit the file size");
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit is restored before the signal action, so there is never a moment when the limit
    // still holds and SIGXFSZ would kill the process again.
    setrlimit(RLIMIT_FSIZE, &saved_->limit);
    sigaction(SIGXFSZ, &saved_->action, nullptr);
}

SmallDisk::SmallDisk(const QString &path, int64_t bytes) : path_(path)
{
    if (!QDir().mkpath(path_))
        throw std::runtime_error("cannot make the folder " + path_.toStdString());
    problem_ = ownMountNamespace();
    if (!problem_.isEmpty())
        return;
    // For example, bytes 65536 gives the mount option "size=65536".
    const QByteArray size = "size=" + QByteArray::number(qlonglong{bytes});
    if (mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, size.constData()) != 0)
        problem_ = systemError("mount");
    else
        mounted_ = true;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

void SmallDisk::leaveRoom(int64_t bytes) const
{
    QFile filler(filePath(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw std::runtime_error("cannot fill the disk");
    const QByteArray page(4096, 'f');
    // Unbuffered writes of 4096 bytes go on until one comes up short, which means the disk is
    // full.
    while (filler.write(page) == page.size()) {}
    // Cuts bytes off the end of the filler. For example, 1044480 filled minus 8192 leaves 1036288.
    // std::max stops the new size from going below zero.
    if (!filler.resize(std::max<int64_t>(0, filler.size() - bytes)))
        throw std::runtime_error("cannot make room on the disk");
}

PinnedFile::PinnedFile(const QString &path) : path_(path)
{
    problem_ = ownMountNamespace();
    if (!problem_.isEmpty())
        return;
    const QByteArray where = QFile::encodeName(path_);
    // Binding the path onto itself turns it into a mount point, which a rename cannot replace.
    if (mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) != 0)
        problem_ = systemError("mount --bind");
    else
        mounted_ = true;
}

PinnedFile::~PinnedFile()
{
    if (mounted_)
        umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

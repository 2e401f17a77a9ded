// Windows has neither a folder that refuses root-like users, nor a file size
// limit per process, nor mounts: the tests that need them skip.
#include "tests/support/unwritable_folders.h"

#include "tests/support/recording_files.h"

#include <QDir>

ReadOnlyFolder::ReadOnlyFolder(const QString &path, const std::map<QString, QByteArray> &files,
                               const QStringList &)
    : path_(path),
      problem_(QStringLiteral("Wine lets every program write into every folder"))
{
    QDir().mkpath(path_);
    for (const auto &[name, bytes] : files)
        writeFile(filePath(name), bytes);
}

ReadOnlyFolder::~ReadOnlyFolder() = default;

struct FileSizeLimit::Saved {
};

FileSizeLimit::FileSizeLimit(int64_t)
    : problem_(QStringLiteral("Windows has no file size limit per process"))
{}

FileSizeLimit::~FileSizeLimit() = default;

SmallDisk::SmallDisk(const QString &path, int64_t)
    : path_(path),
      problem_(QStringLiteral("Windows mounts no small disk for a test"))
{}

SmallDisk::~SmallDisk() = default;

void SmallDisk::leaveRoom(int64_t) const
{}

PinnedFile::PinnedFile(const QString &path)
    : path_(path),
      problem_(QStringLiteral("Windows mounts no file over another"))
{}

PinnedFile::~PinnedFile() = default;

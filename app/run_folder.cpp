#include "app/run_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kLockName = QStringLiteral("run.lock");

// This program's folders, named as QTemporaryDir names them by default.
QString namePrefix()
{
    return QCoreApplication::applicationName() + u'-';
}

// A lock is taken over only when the process it names is gone from this
// machine (its name is checked too, for a number given out again). A live
// run's lock stays its own however old: QLockFile would otherwise take one
// older than 30 s for stale.
bool runHasEnded(const QString &lockPath)
{
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);
    // Released on return, before the folder goes: Windows deletes no file
    // held open.
    return lock.tryLock(0);
}

} // namespace

RunFolder::RunFolder()
    : folder_(QDir::tempPath() + u'/' + namePrefix() + QStringLiteral("XXXXXX")),
      lock_(folder_.filePath(kLockName))
{
    if (!folder_.isValid())
        return;
    // Without its lock the folder still serves this run; it is only left
    // behind should the run not end by itself.
    lock_.tryLock(0);
    removeEndedRuns();
}

// Only this user's folders whose lock says their run has ended. A folder
// with no lock, or with one that names no process (its run ended while
// writing it), is left alone: it may be a run's that has made its folder and
// not yet its lock, or one of a version that wrote none; nothing tells
// whether its run is over, and the system clears its temporary folder in
// time. Other users' folders are not touched, whatever their locks say.
void RunFolder::removeEndedRuns() const
{
    const QFileInfo own(folder_.path());
    const QFileInfoList folders =
        QDir(QDir::tempPath()).entryInfoList({namePrefix() + u'*'}, QDir::Dirs | QDir::NoSymLinks);
    for (const QFileInfo &folder : folders) {
        if (folder == own || folder.ownerId() != own.ownerId())
            continue;
        const QString lockPath = QDir(folder.filePath()).filePath(kLockName);
        if (QFileInfo::exists(lockPath) && runHasEnded(lockPath))
            QDir(folder.filePath()).removeRecursively();
    }
}

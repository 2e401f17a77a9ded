/*
 * Runs the window program as a child process whose TMPDIR and Qt platform are set in its
 * environment. It can then wait for the run folder the program creates there and stop it with a
 * signal. The constructor lists the soundloader-* folders already present before it starts the
 * process, so waitForRunFolder only accepts a folder that is new. The destructor kills a process
 * that is still running. endWith is meant to follow a successful waitForRunFolder.
 */
#include "tests/app/window_process.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <csignal>

namespace {

QStringList runFolders(const QString &tempFolder)
{
    // Returns folder names only, without their path, and only directories that match the pattern.
    return QDir(tempFolder).entryList({QStringLiteral("soundloader-*")}, QDir::Dirs);
}

} // namespace

QString windowProgram()
{
    // The path is the SOUNDLOADER_WINDOW macro given at build time.
    return QStringLiteral(SOUNDLOADER_WINDOW);
}

// earlier_ is filled in the initialiser list, before the body starts the process, so the program's
// own folder cannot be among the earlier ones.
WindowProcess::WindowProcess(const QString &tempFolder)
    : tempFolder_(tempFolder),
      earlier_(runFolders(tempFolder))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process_.setProcessEnvironment(environment);
    process_.start(windowProgram(), {});
}

WindowProcess::~WindowProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        // Waits after the kill so the process has ended before the QProcess is destroyed.
        process_.waitForFinished();
    }
}

QString WindowProcess::waitForRunFolder()
{
    QString own;
    // Rescans on every poll. If several new folders have a non-empty lock, the last one listed
    // wins.
    const auto made = [&] {
        for (const QString &name : runFolders(tempFolder_)) {
            const QString folder = tempFolder_ + u'/' + name;
            // The lock is there once it names the process.
            if (!earlier_.contains(name)
                && QFileInfo(folder + QStringLiteral("/run.lock")).size() > 0)
                own = folder;
        }
        return !own.isEmpty();
    };
    // qWaitFor keeps processing events while it polls, for up to 20 seconds.
    return QTest::qWaitFor(made, 20000) ? own : QString();
}

int WindowProcess::endWith(int signal)
{
    ::kill(pid_t(process_.processId()), signal);
    if (!process_.waitForFinished(20000))
        return -1;
    // A crash counts as -1, the same as a timeout, so only a normal exit yields the program's own
    // code.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

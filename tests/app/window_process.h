#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The window program built beside the tests.
QString windowProgram();

// The window program in a process of its own on the offscreen platform, with
// tempFolder (a test's own) for its temporary folder.
class WindowProcess
{
public:
    explicit WindowProcess(const QString &tempFolder);
    ~WindowProcess(); // kills it if it still runs
    WindowProcess(const WindowProcess &) = delete;
    WindowProcess &operator=(const WindowProcess &) = delete;

    // The run's own folder once it is there with its lock written. Empty if
    // it does not come.
    QString waitForRunFolder();
    // Sends signal and waits for the end; the exit status, or -1 when the
    // program was killed or did not end.
    int endWith(int signal);

private:
    QProcess process_;
    QString tempFolder_;
    QStringList earlier_; // the folders that were there before it started
};

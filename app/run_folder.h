#pragma once

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

// A private temporary folder of this run (the shared /tmp is no place for a
// file of a fixed name: another user's file there cannot be replaced), with a
// lock in it that names the run's process. A run ended by a signal or a crash
// leaves its folder behind; the lock tells a later start that the run is over.
class RunFolder
{
public:
    // Makes the folder, then removes those of this program's ended runs.
    RunFolder();
    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;

    bool isValid() const { return folder_.isValid(); }
    // Without a trailing separator; empty when the folder could not be made.
    QString path() const { return folder_.path(); }
    // Why the folder could not be made.
    QString errorString() const { return folder_.errorString(); }

private:
    void removeEndedRuns() const;

    QTemporaryDir folder_;
    QLockFile lock_; // released before the folder goes: Windows deletes no file held open
};

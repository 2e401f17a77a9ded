// The window's temporary folders: a start removes those that runs ended by a
// crash or a signal left behind, and no other.
#include "tests/app/window_process.h"
#include "tests/support/recording_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

// A folder beside the runs' holding a copy of an ended run's lock.
QString copyOfEndedRun(const QString &ended, const QString &path)
{
    EXPECT_TRUE(QDir().mkpath(path));
    EXPECT_TRUE(QFile::copy(ended + "/run.lock", path + "/run.lock"));
    return path;
}

} // namespace

TEST(RunFolderTest, AStartRemovesTheFoldersOfEndedRunsOnly)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString root = temp.path();

    // A run still under way.
    WindowProcess live(root);
    const QString liveFolder = live.waitForRunFolder();
    ASSERT_FALSE(liveFolder.isEmpty());

    // Killed outright, as a crash ends it: its folder stays, image and lock.
    QString ended;
    {
        WindowProcess crashed(root);
        ended = crashed.waitForRunFolder();
        ASSERT_FALSE(ended.isEmpty());
        EXPECT_EQ(crashed.endWith(SIGKILL), -1);
    }
    writeFile(ended + "/romsound.bkr", QByteArray(1000, 'x'));

    // No lock: an older version's, or a run's between its folder and its lock.
    const QString unlocked = root + "/soundloader-unlocked";
    ASSERT_TRUE(QDir().mkpath(unlocked));
    writeFile(unlocked + "/romsound.bkr", "image");
    // A link to an ended run's folder elsewhere: nothing is removed through it.
    const QString linked = copyOfEndedRun(ended, root + "/elsewhere");
    ASSERT_TRUE(QFile::link(linked, root + "/soundloader-link"));
    // Another user's ended run, where a root's start could remove it.
    QString othersEnded;
    if (geteuid() == 0) {
        othersEnded = copyOfEndedRun(ended, root + "/soundloader-others");
        ASSERT_EQ(::chown(QFile::encodeName(othersEnded).constData(), 65534, 65534), 0);
    }

    WindowProcess next(root);
    EXPECT_FALSE(next.waitForRunFolder().isEmpty());
    EXPECT_EQ(next.endWith(SIGTERM), 0); // its start, the sweep included, is over
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_TRUE(QFileInfo::exists(liveFolder + "/run.lock"));
    EXPECT_TRUE(QFileInfo::exists(unlocked + "/romsound.bkr"));
    EXPECT_TRUE(QFileInfo::exists(linked + "/run.lock"));
    EXPECT_TRUE(QFileInfo(root + "/soundloader-link").isSymLink());
    if (!othersEnded.isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(othersEnded + "/run.lock"));
    }
    EXPECT_EQ(live.endWith(SIGTERM), 0);
}

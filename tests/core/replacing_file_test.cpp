/*
 * Tests ReplacingFile, which collects written contents and changes the target only on commit().
 * Destroying it without commit leaves the target as it was. A target reached through a symbolic or
 * hard link, or owned by someone else, is rewritten in place, so its links, owner, group and
 * permissions survive. When an in-place rewrite fails on a full disk or a size limit, the old
 * contents must come back and the error must name the path given. Throughout, files() checks that
 * no helper file is left beside the target.
 */
#include "core/operation_error.h"
#include "core/replacing_file.h"
#include "tests/support/file_contents.h"
#include "tests/support/recording_files.h"
#include "tests/support/unwritable_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Masks to the nine owner, group and other bits, so the comparison ignores the per-user flags that
// QFile::permissions also reports.
constexpr QFile::Permissions kModeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                         | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                         | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

} // namespace

class ReplacingFileTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    // One full write-and-commit cycle. Any OperationError it throws reaches the calling test.
    static void replace(const QString &target, const QByteArray &contents)
    {
        ReplacingFile replacing(target);
        replacing.write(contents);
        replacing.commit();
    }
    // System is included so links whose target is gone and special files also count, and a
    // leftover file of any kind shows up.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::System); }

    QTemporaryDir dir;
};

TEST_F(ReplacingFileTest, TouchesTheTargetOnlyOnCommitAndKeepsItsPermissions)
{
    const QString target = writeFile(path("out.bkr"), "old image");
    // Group read is set so the test can tell whether the permissions are kept or reset after
    // commit.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    {
        ReplacingFile abandoned(target);
        abandoned.write("half");
    }
    EXPECT_EQ(contentsOf(target), "old image");
    // The abandoned write leaves no temporary file behind.
    EXPECT_EQ(files(), QStringList{"out.bkr"});

    ReplacingFile replacing(target);
    replacing.write("new image");
    replacing.commit();
    EXPECT_EQ(contentsOf(target), "new image");
    EXPECT_EQ(files(), QStringList{"out.bkr"});
#ifndef _WIN32 // Windows keeps no more than a read-only flag
    EXPECT_EQ(QFile::permissions(target) & kModeBits,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
#endif
}

// Links and owners as POSIX file systems have them.
#ifndef _WIN32
// Renaming a new file over such a target would part it from its other names
// or give it away to another owner: it is written in place.
TEST_F(ReplacingFileTest, AFileWithOtherNamesStaysOneFile)
{
    // The old contents are longer than the first replacement, so an in-place write must also cut
    // the file down to the new length.
    const QString target = writeFile(path("list.txt"), "old list, longer than the new");
    ASSERT_TRUE(QFile::link(target, path("symbolic.txt")));
    ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                     QFile::encodeName(path("hard.txt")).constData()),
              0);

    // Writing through the symbolic link changes the file it points to, and the link stays a link.
    replace(path("symbolic.txt"), "new list");
    EXPECT_TRUE(QFileInfo(path("symbolic.txt")).isSymLink());
    EXPECT_EQ(contentsOf(target), "new list");

    replace(path("hard.txt"), "newer, and the longest list");
    EXPECT_EQ(contentsOf(target), "newer, and the longest list");
    // A link count that stays at 2 shows that the hard-linked file is still one file shared by
    // both names.
    EXPECT_EQ(std::filesystem::hard_link_count(QFile::encodeName(target).toStdString()), 2u);
    EXPECT_EQ(files(), (QStringList{"hard.txt", "list.txt", "symbolic.txt"}));
}

TEST_F(ReplacingFileTest, AFileOfAnotherOwnerKeepsItsOwnerAndGroup)
{
    // chown to another user needs root.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    const QString target = writeFile(path("out.bkr"), "old image");
    constexpr uid_t kSomeoneElse = 4321;
    ASSERT_EQ(chown(QFile::encodeName(target).constData(), kSomeoneElse, kSomeoneElse), 0);

    replace(target, "new image");
    EXPECT_EQ(contentsOf(target), "new image");
    EXPECT_EQ(QFileInfo(target).ownerId(), kSomeoneElse);
    EXPECT_EQ(QFileInfo(target).groupId(), kSomeoneElse);
    EXPECT_EQ(files(), QStringList{"out.bkr"});
}

// A file with a hole takes room on its disk as the hole is written: on a
// disk that is full but for a little, a rewrite in place grows the file and
// then meets no room where it overwrites. Whatever made it write in place,
// the old contents come back.
TEST_F(ReplacingFileTest, InPlaceARewriteThatFailsAfterGrowingPutsTheOldContentsBack)
{
    const SmallDisk disk(path("disk"), 1 << 20);
    if (!disk.problem().isEmpty())
        GTEST_SKIP() << "no small disk here: " << disk.problem().toStdString();
    QByteArray old("old list");
    // The old contents are padded to 16 pages of 4096 bytes (65536), and the zeros are what the
    // hole reads back as.
    old.resize(16 * 4096, '\0'); // what the hole reads
    const auto expectOldContentsBack = [&](const QString &target) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(QFile::resize(target, old.size()));
        // The new contents are 65536 + 4096 bytes. Growing by that page uses half the room left,
        // and filling the hole then runs out.
        disk.leaveRoom(2 * 4096); // the page it grows by and one more
        try {
            replace(target, QByteArray(old.size() + 4096, 'n'));
            ADD_FAILURE() << "reported written";
        } catch (const OperationError &error) {
            // The error names the path given, even when it is a link, and it must not call the
            // file damaged, because the old contents were put back.
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Не удалось записать файл %1: ").arg(target)))
                << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(QStringLiteral("испорчен")));
        }
        EXPECT_EQ(contentsOf(target), old);
    };

    // Three targets are each written in place for a different reason: reached through a link,
    // owned by another user, or in a folder that takes no new file.
    const QString linked = writeFile(disk.filePath("linked.txt"), "old list");
    ASSERT_TRUE(QFile::link(linked, disk.filePath("symbolic.txt")));
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(),
                     QFile::encodeName(disk.filePath("hard.txt")).constData()),
              0);
    expectOldContentsBack(disk.filePath("symbolic.txt"));

    const QString given = writeFile(disk.filePath("given.txt"), "old list");
    ASSERT_EQ(chown(QFile::encodeName(given).constData(), 4321, 4321), 0);
    expectOldContentsBack(given);

    // The third argument names the files that stay writable in the read-only folder. Here that is
    // list.txt.
    const ReadOnlyFolder folder(disk.filePath("read-only"), {{"list.txt", "old list"}},
                                {"list.txt"});
    ASSERT_TRUE(folder.problem().isEmpty()) << folder.problem().toStdString();
    expectOldContentsBack(folder.filePath("list.txt"));
}
#endif

TEST_F(ReplacingFileTest, AFolderThatTakesNoNewFileStillLetsItsWritableFileBeReplaced)
{
    const ReadOnlyFolder folder(path("read-only"),
                                {{"list.txt", "old list"}, {"fixed.txt", "fixed"}}, {"list.txt"});
    if (!folder.problem().isEmpty())
        GTEST_SKIP() << "no read-only folder here: " << folder.problem().toStdString();
    const QString list = folder.filePath("list.txt");

    // Both a longer and a shorter rewrite have to work in place, because the folder cannot take a
    // temporary file.
    for (const QByteArray &contents :
         {QByteArray("a longer list than before"), QByteArray("short")}) {
        replace(list, contents);
        EXPECT_EQ(contentsOf(list), contents);
    }
    // fixed.txt is not writable and new.txt would have to be created, so both are refused, and
    // neither changes the folder.
    for (const char *name : {"fixed.txt", "new.txt"})
        EXPECT_THROW(replace(folder.filePath(name), "new"), OperationError) << name;
    EXPECT_EQ(contentsOf(folder.filePath("fixed.txt")), "fixed");
    EXPECT_EQ(QDir(folder.filePath({})).entryList(QDir::Files),
              (QStringList{"fixed.txt", "list.txt"}));
}

// Written in place, a file that a full disk keeps from growing keeps its
// old contents.
TEST_F(ReplacingFileTest, InPlaceAFullDiskLeavesTheOldContents)
{
    const QString target = writeFile(path("list.txt"), "old list");
    ASSERT_TRUE(QFile::link(target, path("link.txt")));
    // Files are limited to 12 bytes. The 8-byte old list fits, but the 24-byte replacement does
    // not, and it is written in place because link.txt is a symbolic link.
    const FileSizeLimit room(12);
    if (!room.problem().isEmpty())
        GTEST_SKIP() << "no file size limit here: " << room.problem().toStdString();
    try {
        replace(path("link.txt"), "a list that does not fit");
        ADD_FAILURE() << "reported written";
    } catch (const OperationError &error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Не удалось записать файл %1: ").arg(path("link.txt"))))
            << error.message().toStdString();
    }
    EXPECT_EQ(contentsOf(target), "old list");
}

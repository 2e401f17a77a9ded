// File errors are worded by the program where the file's state tells why,
// and by the system only where it alone knows.
#include "core/file_errors.h"
#include "tests/support/cli_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets up a subfolder and an empty regular file so the cases can tell apart a missing file, a
// missing parent folder, a folder where a file was expected, and a file that exists.
class FileErrorsTest : public testing::Test
{
protected:
    FileErrorsTest()
    {
        QDir(dir.path()).mkdir("folder");
        // The QFile closes when the constructor ends, which leaves "file" on disk empty.
        QFile file(path("file"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// The last argument stands in for the system's text. The program's own wording replaces it only
// when the file's state explains the failure. A failed read of a missing file keeps the system's
// text.
TEST_F(FileErrorsTest, TheProgramsOwnWordsWhereTheFileTellsWhy)
{
    const struct {
        FileAction action;
        QString name;
        QString message;
    } cases[] = {
        {FileAction::Open, "none", "Не удалось открыть файл %1: файл не найден"},
        {FileAction::Open, "gone/none", "Не удалось открыть файл %1: папка не найдена"},
        {FileAction::Open, "folder", "Не удалось открыть файл %1: это папка, а не файл"},
        {FileAction::Write, "gone/none", "Не удалось записать файл %1: папка не найдена"},
        {FileAction::Write, "folder", "Не удалось записать файл %1: это папка, а не файл"},
        // Nothing about these files explains it: the system's words stay.
        {FileAction::Open, "file", "Не удалось открыть файл %1: системный текст"},
        {FileAction::Write, "file", "Не удалось записать файл %1: системный текст"},
        {FileAction::Read, "none", "Не удалось прочитать файл %1: системный текст"},
    };
    // Each expected message gets the full path put into %1, and a failure names its case by the
    // file name.
    for (const auto &c : cases)
        EXPECT_EQ(fileErrorMessage(c.action, path(c.name), QStringLiteral("системный текст")),
                  c.message.arg(path(c.name)))
            << c.name.toStdString();
}

// Windows under Wine has no other user to be.
#ifndef _WIN32
TEST_F(FileErrorsTest, AFileWithoutAccessIsSaidToBeSo)
{
    // The file can only be read by its owner. Others may pass through the folder, so user nobody
    // reaches the file but gets no access, instead of finding it missing.
    ASSERT_TRUE(QFile::setPermissions(path("file"), QFileDevice::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner
                                                      | QFileDevice::ExeOther));
    // A status of -1 means the run could not switch users, which the test takes to mean it is not
    // running as root.
    const CliRun run = runCliAs(QStringLiteral("nobody"), {"inspect", path("file")});
    if (run.status == -1)
        GTEST_SKIP() << "only root runs a program as another user";
    EXPECT_EQ(run.status, 1);
    // The CLI exits with 1 and prints the access message on stderr, ending with a newline.
    EXPECT_EQ(run.err, "Не удалось открыть файл " + path("file") + ": нет доступа\n");
}
#endif

} // namespace

// Files a user can meet that are not as the program would like them: a
// folder that takes no files, a full disk, list files that are no
// Windows-1251 text. Each gets its message, and nothing is lost.
#include "tests/app/table_window_fixture.h"
#include "tests/support/file_contents.h"
#include "tests/support/unwritable_folders.h"

#include <QDir>
#include <QFile>
#include <QLabel>

class BadFilesTest : public TableWindowTest
{
protected:
    void SetUp() override
    {
        TableWindowTest::SetUp();
        prompts.choices = {
            {recording("tone.krd", {1000, 2000, 2500, 0, QByteArray(1000, '\x01')})}};
        window->B_addClick();
        refreshes.clear();
    }

    void saveImage(const QString &path)
    {
        prompts.choices = {{path}};
        window->SaveBinBtnClick();
    }

    void saveList(const QString &path)
    {
        prompts.choices = {{path}};
        window->SaveListBtnClick();
    }

    void loadList(const QByteArray &text)
    {
        prompts.choices = {{writeFile(path("list.txt"), text)}};
        window->GetListBtnClick();
    }

    // One error box for each beginning given, and a reason after it.
    void expectErrors(const QStringList &beginnings)
    {
        ASSERT_EQ(prompts.messages.size(), size_t(beginnings.size()))
            << prompts.messageTexts().join('\n').toStdString();
        for (qsizetype i = 0; i < beginnings.size(); ++i) {
            const Prompts::Message &message = prompts.messages[size_t(i)];
            EXPECT_EQ(message.caption, "Ошибка");
            EXPECT_EQ(message.icon, Prompts::Icon::Error);
            EXPECT_TRUE(message.text.startsWith(beginnings[i])
                        && message.text.size() > beginnings[i].size() + 2)
                << message.text.toStdString();
        }
    }

    void expectTableAsItWas()
    {
        EXPECT_EQ(column(ColFileName), QStringList{"tone.krd"});
        EXPECT_TRUE(window->StaticT1->isHidden() && window->StaticT2->isHidden());
    }

    const std::map<QString, QByteArray> oldFiles{{"out.bkr", "old image"},
                                                 {"list.txt", "old.krd\r\n"}};
};

TEST_F(BadFilesTest, AReadOnlyFolderTakesNeitherImageNorListAndKeepsItsFiles)
{
    const ReadOnlyFolder folder(path("read-only"), oldFiles);
    if (!folder.problem().isEmpty())
        GTEST_SKIP() << "no read-only folder here: " << folder.problem().toStdString();

    for (const char *name : {"out.bkr", "new.bkr"})
        saveImage(folder.filePath(name));
    for (const char *name : {"list.txt", "new.txt"})
        saveList(folder.filePath(name));

    expectErrors({"Не удалось записать файл " + folder.filePath("out.bkr") + ": ",
                  "Не удалось записать файл " + folder.filePath("new.bkr") + ": ",
                  "Не удалось записать файл " + folder.filePath("list.txt") + ": ",
                  "Не удалось записать файл " + folder.filePath("new.txt") + ": "});
    EXPECT_EQ(QDir(folder.filePath({})).entryList(QDir::Files),
              (QStringList{"list.txt", "out.bkr"}));
    EXPECT_EQ(contentsOf(folder.filePath("out.bkr")), "old image");
    EXPECT_EQ(contentsOf(folder.filePath("list.txt")), "old.krd\r\n");
    expectTableAsItWas();
}

// A folder where no new file can be made still lets a file in it that may be
// written take its new contents, in place.
TEST_F(BadFilesTest, AReadOnlyFolderStillTakesANewImageAndListIntoItsWritableFiles)
{
    const ReadOnlyFolder folder(path("read-only"), oldFiles, {"out.bkr", "list.txt"});
    if (!folder.problem().isEmpty())
        GTEST_SKIP() << "no read-only folder here: " << folder.problem().toStdString();

    saveImage(folder.filePath("out.bkr"));
    saveList(folder.filePath("list.txt"));

    EXPECT_EQ(prompts.messageTexts(), QStringList{"Готово"});
    EXPECT_EQ(contentsOf(folder.filePath("out.bkr")).size(), 6336);
    // The recording lies elsewhere: the list names it by its full path.
    EXPECT_EQ(contentsOf(folder.filePath("list.txt")),
              QFile::encodeName(path("tone.krd")) + "\r\n");
    EXPECT_EQ(QDir(folder.filePath({})).entryList(QDir::Files),
              (QStringList{"list.txt", "out.bkr"}));
}

// The image (6336 bytes) runs out of room in its data page, the list (10
// bytes) at once.
TEST_F(BadFilesTest, AFullDiskLeavesTheOldImageAndListAndNoPartOfTheNewOnes)
{
    const QString folder = path("full");
    QDir().mkpath(folder);
    for (const auto &[name, bytes] : oldFiles)
        writeFile(folder + '/' + name, bytes);
    {
        const FileSizeLimit imageRoom(6000);
        if (!imageRoom.problem().isEmpty())
            GTEST_SKIP() << "no file size limit here: " << imageRoom.problem().toStdString();
        saveImage(folder + "/out.bkr");
        saveImage(folder + "/new.bkr");
    }
    {
        const FileSizeLimit listRoom(4);
        if (!listRoom.problem().isEmpty())
            GTEST_SKIP() << "no file size limit here: " << listRoom.problem().toStdString();
        saveList(folder + "/list.txt");
        saveList(folder + "/new.txt");
    }

    expectErrors({"Не удалось записать файл " + folder + "/out.bkr: ",
                  "Не удалось записать файл " + folder + "/new.bkr: ",
                  "Не удалось записать файл " + folder + "/list.txt: ",
                  "Не удалось записать файл " + folder + "/new.txt: "});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"list.txt", "out.bkr"}));
    EXPECT_EQ(contentsOf(folder + "/out.bkr"), "old image");
    EXPECT_EQ(contentsOf(folder + "/list.txt"), "old.krd\r\n");
    expectTableAsItWas();

    // With room again both are written.
    saveImage(folder + "/out.bkr");
    saveList(folder + "/list.txt");
    EXPECT_EQ(contentsOf(folder + "/out.bkr").size(), 6336);
    EXPECT_EQ(contentsOf(folder + "/list.txt"), QFile::encodeName(path("tone.krd")) + "\r\n");
}

// A list saved as UTF-16 would lose its names if read line by line: it is
// refused whole, saying so. A zero byte elsewhere ends its line only.
TEST_F(BadFilesTest, AListInUtf16IsRefusedBeforeAnyNameIsAddedAndAZeroEndsItsLineOnly)
{
    recording("a.krd");
    recording("b.krd");
    for (const QByteArray &text : {QByteArray("\xFF\xFE"
                                              "a\0.\0k\0r\0d\0\r\0\n\0",
                                              16),
                                   QByteArray("a\0.\0k\0r\0d\0\r\0\n\0", 14)}) {
        prompts.messages.clear();
        loadList(text);
        expectErrors({"Список " + path("list.txt") + " записан в кодировке UTF-16"});
    }
    expectTableAsItWas();
    EXPECT_TRUE(refreshes.empty());

    prompts.messages.clear();
    loadList(QByteArray("a.krd\0comment\r\nb.krd\r\n", 22));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messageTexts().join('\n').toStdString();
    EXPECT_EQ(column(ColFileName), (QStringList{"tone.krd", "a.krd", "b.krd"}));
}

// 0x98, the one byte Windows-1251 leaves unassigned, reads as U+0098, as it
// is written back: such a name is looked for, reported when missing like any
// other, and the names around it are added.
TEST_F(BadFilesTest, ANameWithABytesWindows1251LacksIsReportedAndTheOthersAreAdded)
{
    recording("a.krd");
    recording("b.krd");
    loadList("a.krd\r\n\x98.krd\r\nb.krd\r\n");

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "Файл " + path(QStringLiteral("\u0098.krd")) + " не найден");
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Warning);
    EXPECT_EQ(column(ColFileName), (QStringList{"tone.krd", "a.krd", "b.krd"}));
}

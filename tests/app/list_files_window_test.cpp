/*
 * These tests load and save list files of recordings through the table window. The fixture's
 * prompts object is scripted with dialog choices and answers, and it records every dialog and
 * message shown; refreshes gets one entry per table refresh. loadList writes a list into the
 * temporary folder, queues its path as the next dialog choice and presses the load button. The
 * tests fix how lines are split and trimmed, how bare names resolve against the list's own folder,
 * and how saving writes names in Windows-1251, bare for recordings in the list's folder.
 */
#include "tests/app/table_window_fixture.h"
#include "tests/support/file_contents.h"

#include <QDir>
#include <QFile>

class ListFilesTest : public TableWindowTest
{
protected:
    // Writes a list file into the folder and loads it through the window.
    void loadList(const QByteArray &text, const QString &name = QStringLiteral("list.txt"))
    {
        prompts.choices.push_back({writeFile(path(name), text)});
        window->GetListBtnClick();
    }
};

TEST_F(ListFilesTest, NamesAreTakenFromTheListsFolderAndTheTableIsRefreshedOnce)
{
    recording("a.krd");
    recording("b c.krd");
    recording("d.krd");
    // The list mixes CRLF and LF, blank and whitespace-only lines, leading blanks and a tab
    // followed by a comment. All three names still load, so blank lines are skipped, leading
    // whitespace is dropped and a tab ends a name, while the inner space of "b c.krd" is kept.
    loadList("a.krd\r\n\r\n   \r\n  b c.krd\r\n\td.krd\tcomment\n");

    ASSERT_EQ(prompts.dialogs.size(), 1u);
    EXPECT_EQ(prompts.dialogs[0].filter, "*.pls; *.txt (*.pls *.txt);;Все файлы (*)");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "b c.krd", "d.krd"}));
    EXPECT_EQ(column(ColPath), (QStringList{path("a.krd"), path("b c.krd"), path("d.krd")}));
    // A single refresh covers the whole load, not one per row.
    EXPECT_EQ(refreshes, (std::vector<Refresh>{{3, 0}}));
}

TEST_F(ListFilesTest, AnEmptyListAddsNothingAndStillRefreshes)
{
    loadList("");
    EXPECT_FALSE(window->table().hasRecordings());
    EXPECT_EQ(refreshes, (std::vector<Refresh>{{0, 0}}));
}

TEST_F(ListFilesTest, ALongLineIsReadInPiecesThatAreEachReported)
{
    recording("a.krd");
    recording("b.krd");
    // A 1500-character line is read as 1022 characters and then the remaining 478. Each piece is
    // looked up as a name and reported missing, and the lines after it still load.
    const QByteArray longName(1500, 'n');
    loadList("a.krd\r\n" + longName + "\r\nb.krd\r\n");

    EXPECT_EQ(
        prompts.messageTexts(),
        (QStringList{"Файл " + path(QString::fromLatin1(longName.left(1022))) + " не найден",
                     "Файл " + path(QString::fromLatin1(longName.mid(1022))) + " не найден"}));
    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "b.krd"}));
}

TEST_F(ListFilesTest, CancelOnTheSecondOfFiveNamesReadsNoFurther)
{
    for (const char *name : {"a.krd", "c.krd", "d.krd", "e.krd"})
        recording(name);
    // The scripted Cancel answers the warning about missing.krd.
    prompts.answers = {Prompts::Answer::Cancel};
    loadList("a.krd\r\nmissing.krd\r\nc.krd\r\nd.krd\r\ne.krd\r\n");

    EXPECT_EQ(prompts.messageTexts(), QStringList{"Файл " + path("missing.krd") + " не найден"});
    // Only the rows loaded before the cancelled warning remain; c.krd, d.krd and e.krd are never
    // read.
    EXPECT_EQ(column(ColFileName), QStringList{"a.krd"});
    // Refreshed before the warning and once at the end.
    EXPECT_EQ(refreshes, (std::vector<Refresh>{{1, 0}, {1, 1}}));
}

// A saved list names the recordings in its own folder bare, the others by
// their full path, so it loads back; moved elsewhere, the bare names are
// looked for there.
TEST_F(ListFilesTest, ASavedListLoadsBackWhereverItsRecordingsLie)
{
    QDir(dir.path()).mkdir("other");
    prompts.choices = {{recording("звук один.krd"), recording("other/b.krd")}};
    window->B_addClick();
    const QString listPath = path("список.txt");
    prompts.choices = {{listPath}};
    window->SaveListBtnClick();

    ASSERT_EQ(prompts.dialogs.size(), 2u);
    const Prompts::FileDialog &saveDialog = prompts.dialogs[1];
    EXPECT_EQ(saveDialog.title, "Сохранение списка");
    EXPECT_EQ(saveDialog.filter, "*.txt;*.pls (*.txt *.pls)");
    EXPECT_EQ(saveDialog.defaultSuffix, "txt");
    // The save dialog does not ask before overwriting an existing list.
    EXPECT_FALSE(saveDialog.confirmOverwrite);
    const QByteArray saved = contentsOf(listPath);
    // The name in the list's own folder is saved bare, in the list's encoding, and the other by
    // its full path, each line ending in CRLF.
    EXPECT_EQ(saved, "\xE7\xE2\xF3\xEA \xEE\xE4\xE8\xED.krd\r\n"
                         + QFile::encodeName(path("other/b.krd")) + "\r\n");

    window->B_delallClick();
    loadList(saved);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(column(ColFileName), (QStringList{"звук один.krd", "b.krd"}));
    EXPECT_EQ(column(ColPath), (QStringList{path("звук один.krd"), path("other/b.krd")}));

    window->B_delallClick();
    QDir(dir.path()).mkdir("elsewhere");
    // Loaded from elsewhere/, the bare name is looked for there and reported missing, while the
    // full path still loads.
    loadList(saved, "elsewhere/list.txt");
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{"Файл " + path("elsewhere/звук один.krd") + " не найден"});
    EXPECT_EQ(column(ColPath), QStringList{path("other/b.krd")});
}

// Names as Windows wrote them, in a list an editor on Linux saved as UTF-8.
TEST_F(ListFilesTest, AUtf8ListWithNamesAsWindowsWroteThemLoads)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows itself matches names so, and keeps no two names that differ in case";
#endif
    recording("Звук.krd");
    recording("B.KRD");
    // The names differ in case and one ends in ". ", a trailing dot and space. Both still match
    // the existing files, as Windows would match them.
    loadList("звук.KRD\r\nb.krd. \r\n");
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messageTexts().join('\n').toStdString();
    EXPECT_EQ(column(ColPath), (QStringList{path("Звук.krd"), path("B.KRD")}));
}

TEST_F(ListFilesTest, AListThatCannotBeOpenedChangesNothing)
{
    addRecordings(1);
    refreshes.clear();
    prompts.choices = {{path("gone.txt")}};
    // gone.txt was never written, so opening fails with an error and the header row and one
    // recording are left as they were, unrefreshed.
    window->GetListBtnClick();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Error);
    EXPECT_TRUE(
        prompts.messages[0].text.startsWith("Не удалось открыть список " + path("gone.txt")));
    EXPECT_EQ(window->table().rowCount(), 2);
    EXPECT_TRUE(refreshes.empty());
}

TEST_F(ListFilesTest, AFileThatCannotBeReadEndsTheLoadingWithTheRowsBeforeShown)
{
    recording("a.krd");
    recording("b.krd");
    // /proc/self/mem exists but cannot be read as a recording. The error ends the load, so b.krd
    // is never added.
    loadList("a.krd\r\n/proc/self/mem\r\nb.krd\r\n");

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Error);
    EXPECT_TRUE(prompts.messages[0].text.contains("/proc/self/mem"));
    EXPECT_EQ(column(ColFileName), QStringList{"a.krd"});
    // Refreshed before the error was shown.
    EXPECT_EQ(refreshes, (std::vector<Refresh>{{1, 0}}));
}

TEST_F(ListFilesTest, ANameWindows1251CannotHoldIsRefusedAndNothingIsWritten)
{
    // "音" has no Windows-1251 form, so saving is refused, no list file appears, and the header and
    // both recordings stay.
    prompts.choices = {{recording("a.krd"), recording("音.krd")}};
    window->B_addClick();
    const QString listPath = path("list.txt");
    prompts.choices = {{listPath}};
    window->SaveListBtnClick();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Error);
    EXPECT_TRUE(prompts.messages[0].text.contains("音.krd"));
    EXPECT_FALSE(QFile::exists(listPath));
    EXPECT_EQ(window->table().rowCount(), 3);
}

TEST_F(ListFilesTest, CancelledListDialogsDoNothing)
{
    addRecordings(1);
    refreshes.clear();
    // No choices are queued, so both dialogs come back cancelled; the still-empty folder shows
    // that no list was written.
    window->GetListBtnClick();
    window->SaveListBtnClick();
    EXPECT_EQ(prompts.dialogs.size(), 2u);
    EXPECT_EQ(window->table().rowCount(), 2);
    EXPECT_TRUE(refreshes.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

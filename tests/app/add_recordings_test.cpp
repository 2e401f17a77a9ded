/*
 * Drives the window's add button through the scripted Prompts fake: each entry of prompts.choices
 * answers one file dialog, prompts.answers answers message boxes in turn, and prompts.dialogs and
 * prompts.messages record what was shown. After B_addClick the tests read the table through
 * column() and the fixture's refreshes log. They cover the order of adding, the cells taken from a
 * recording's header, and what a missing, malformed, short or unreadable file does to the rows
 * added before it.
 */
#include "tests/app/table_window_fixture.h"

#include <QDir>

using AddRecordingsTest = TableWindowTest;

TEST_F(AddRecordingsTest, ChosenFilesAreAddedInTheDialogsOrderWithARefreshAfterEach)
{
    // One dialog answer holding three files; the rows must keep this order rather than sort it.
    prompts.choices = {{recording("c.krd"), recording("a.krd"), recording("b.krd")}};
    window->B_addClick();

    ASSERT_EQ(prompts.dialogs.size(), 1u);
    // Qt joins file dialog filters with ";;", so three entries are a combined filter, a
    // recordings-only filter and a sounds-only filter.
    const QStringList filters = prompts.dialogs[0].filter.split(";;");
    ASSERT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters[0].startsWith("Записи и звуковые файлы (*.krd *.wav *.flac *.mp3 "));
    EXPECT_EQ(filters[1], "Записи (*.krd)");
    EXPECT_TRUE(filters[2].startsWith("Звуковые файлы (*.wav *.flac *.mp3 "));
    // Comparing each filter's tail from "*.wav" on checks that the combined filter lists exactly
    // the same sound patterns as the sounds-only one, whatever follows *.mp3.
    EXPECT_EQ(filters[0].mid(filters[0].indexOf("*.wav")),
              filters[2].mid(filters[2].indexOf("*.wav")));
    EXPECT_EQ(prompts.dialogs[0].folder, QDir::homePath());
    EXPECT_EQ(column(ColFileName), (QStringList{"c.krd", "a.krd", "b.krd"}));
    EXPECT_EQ(column(ColNumber), (QStringList{"1", "2", "3"}));
    // One refresh per added file: the first field steps 1, 2, 3 as rows arrive and the second
    // stays 0.
    EXPECT_EQ(refreshes, (std::vector<Refresh>{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(AddRecordingsTest, HeaderFieldsBecomeTheRowsCells)
{
    // The fourth field becomes the type columns: 0 shows as "0" with a type name, while 0x80 cast
    // to int8_t shows as "-128" with an empty name. The first file is chosen twice on purpose.
    prompts.choices = {{recording("adpcm.krd", {10000, 0, 2500, 0, {}}),
                        recording("odd.krd", {7, 0, 40, static_cast<int8_t>(0x80), {}}),
                        recording("adpcm.krd", {10000, 0, 2500, 0, {}})}};
    window->B_addClick();

    const RecordingTable &table = window->table();
    // Row 0 is the header, so three chosen files give four rows.
    ASSERT_EQ(table.rowCount(), 4);
    // The seconds cell uses the locale's decimal point, so 2.5 may read "2,5"; building the
    // expectation the same way keeps the test independent of the locale.
    const QChar point = QLocale().decimalPoint().front();
    EXPECT_EQ(table.cell(1, ColSeconds), QStringLiteral("2") + point + QStringLiteral("5"));
    EXPECT_EQ(table.cell(1, ColSize), "10000");
    EXPECT_EQ(table.cell(1, ColSizeCopy), "10000");
    EXPECT_EQ(table.cell(1, ColPath), path("adpcm.krd"));
    EXPECT_EQ(table.cell(1, ColTypeNumber), "0");
    EXPECT_EQ(table.cell(1, ColTypeName), "АДИКМ");
    EXPECT_EQ(table.cell(1, ColEnabled), "1");
    EXPECT_EQ(table.cell(2, ColTypeNumber), "-128");
    EXPECT_EQ(table.cell(2, ColTypeName), "");
    // The same file twice gives two rows alike but for their numbers.
    EXPECT_EQ(table.row(3)[ColPath], table.row(1)[ColPath]);
    // Only the columns from ColFileName on are compared, so the leading number columns may differ
    // between the two rows.
    EXPECT_EQ(std::vector(table.row(3).begin() + ColFileName, table.row(3).end()),
              std::vector(table.row(1).begin() + ColFileName, table.row(1).end()));
}

TEST_F(AddRecordingsTest, AMissingFileIsReportedWithTheRowsSoFarShownAndOkGoesOn)
{
    const QString missing = path("missing.krd");
    // Only the middle path is never written, so a.krd before it and c.krd after it are both added.
    prompts.choices = {{recording("a.krd"), missing, recording("c.krd")}};
    window->B_addClick();

    ASSERT_EQ(prompts.messages.size(), 1u);
    // The comparison covers every field of the message, ownedByWindow included, and the recorded
    // answer is Ok because no answer is queued.
    Prompts::Message expected{"Файл " + missing + " не найден", "Ошибка", Prompts::Icon::Warning,
                              Prompts::Buttons::OkCancel, Prompts::Answer::Ok};
    expected.ownedByWindow = false;
    EXPECT_EQ(prompts.messages[0], expected);
    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "c.krd"}));
    // Around the warning the log repeats {1, 0}, so the one row added so far is shown before the
    // box; {1, 1} follows it and {2, 1} comes once c.krd is in.
    EXPECT_EQ(refreshes, (std::vector<Refresh>{{1, 0}, {1, 0}, {1, 1}, {2, 1}}));
}

TEST_F(AddRecordingsTest, CancelInAWarningStopsTheAdding)
{
    RecordingFields lowerCase;
    lowerCase.magic = "krod";
    const QString wrong = recording("lower.krd", lowerCase);
    prompts.choices = {{recording("a.krd"), wrong, recording("c.krd")}};
    // The first message box gets Cancel, which ends the adding before c.krd.
    prompts.answers = {Prompts::Answer::Cancel};
    window->B_addClick();

    EXPECT_EQ(prompts.messageTexts(), QStringList{"Файл " + wrong + " - неверный формат"});
    EXPECT_EQ(column(ColFileName), QStringList{"a.krd"});
    // No refresh follows the cancel, so c.krd never reaches the table.
    EXPECT_EQ(refreshes, (std::vector<Refresh>{{1, 0}, {1, 0}, {1, 1}}));
}

TEST_F(AddRecordingsTest, AShortFileHasTheWrongFormat)
{
    // A default recording cut to its first 100 bytes is reported as malformed, not as missing, and
    // no row is added.
    const QString shortFile = writeFile(path("short.krd"), recordingBytes({}).left(100));
    prompts.choices = {{shortFile}};
    window->B_addClick();
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Файл " + shortFile + " - неверный формат"});
    EXPECT_FALSE(window->table().hasRecordings());
}

TEST_F(AddRecordingsTest, AFileThatCannotBeReadEndsTheAddingAndKeepsTheRowsBefore)
{
    const QString unreadable = QStringLiteral("/proc/self/mem"); // opens, but every read fails
    prompts.choices = {{recording("a.krd"), unreadable, recording("c.krd")}};
    window->B_addClick();

    // Unlike the warnings above, a read failure gives one Error box and the adding stops without
    // asking, so c.krd is never added.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Ошибка");
    EXPECT_EQ(prompts.messages[0].icon, Prompts::Icon::Error);
    EXPECT_TRUE(prompts.messages[0].text.contains(unreadable));
    EXPECT_EQ(column(ColFileName), QStringList{"a.krd"});
    EXPECT_EQ(column(ColNumber), QStringList{"1"});
}

TEST_F(AddRecordingsTest, CancellingTheDialogAddsAndRefreshesNothing)
{
    // Nothing is queued in prompts.choices, so the dialog returns no files, as it would if
    // cancelled.
    window->B_addClick();
    EXPECT_EQ(prompts.dialogs.size(), 1u);
    EXPECT_FALSE(window->table().hasRecordings());
    EXPECT_TRUE(refreshes.empty());
}

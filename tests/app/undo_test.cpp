// Undo and redo of the table's changes, by the keys from any control of the
// window and by the two buttons.
#include "app/import_dialog.h"
#include "table/recording_file.h"
#include "table/recording_grid.h"
#include "tests/app/table_window_fixture.h"
#include "tests/support/file_contents.h"
#include "tests/support/silent_output.h"
#include "tests/support/sound_files.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <ostream>

namespace {

// Every cell of every row, header included, one line a row.
std::string textOf(const RecordingTable &table)
{
    QStringList lines;
    for (int row = 0; row < table.rowCount(); ++row)
        lines << QStringList(table.row(row).begin(), table.row(row).end()).join(QLatin1Char('|'));
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The table and its selection at one moment.
struct Seen {
    std::string rows;
    int selected;
    bool operator==(const Seen &) const = default;
    friend void PrintTo(const Seen &seen, std::ostream *out)
    {
        *out << "row " << seen.selected << " selected of\n" << seen.rows;
    }
};

} // namespace

class UndoTest : public TableWindowTest
{
protected:
    // Shows the window, active so that its keys work, with three recordings
    // of different sizes and types, the second selected; none of it is a
    // change to undo.
    void showThreeRecordings()
    {
        for (const int8_t type : {0, 1, 2}) {
            const QString file =
                recording(QStringLiteral("%1.krd").arg(QChar(u'a' + type)),
                          {1100, 500, 100 * (type + 1), type, QByteArray(1100, 'x')});
            appendRecordingRow(window->table(), file, readRecordingFile(file).header);
        }
        window->RefreshTable();
        window->sgrid->setRow(2);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    Seen seen() const { return {textOf(window->table()), window->sgrid->row()}; }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window->windowHandle(), Qt::Key(key), modifiers);
    }

    enum class Way { Keys, Buttons };

    void undo(Way way)
    {
        if (way == Way::Keys)
            press(Qt::Key_Z);
        else
            QTest::mouseClick(window->B_undo, Qt::LeftButton);
    }

    void redo(Way way)
    {
        if (way == Way::Keys)
            press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::mouseClick(window->B_redo, Qt::LeftButton);
    }
};

// Each change once through the keys, with the focus away from the table, and
// once through the buttons: undo brings back every cell and the selection,
// redo the change.
TEST_F(UndoTest, EveryChangeIsUndoneAndRedoneByTheKeysAndByTheButtons)
{
    struct Change {
        const char *name;
        std::function<void()> make;
    };
    const std::vector<Change> changes{
        {"clear", [this] { window->B_delall->click(); }},
        {"remove", [this] { window->B_del->click(); }},
        {"Delete", [this] { press(Qt::Key_Delete, Qt::NoModifier); }},
        {"move up", [this] { QTest::keyClick(window->sgrid, Qt::Key_Up, Qt::ControlModifier); }},
        {"move down",
         [this] { QTest::keyClick(window->sgrid, Qt::Key_Down, Qt::ControlModifier); }},
        {"add",
         [this] {
             prompts.choices = {{recording("d.krd"), recording("e.krd")}};
             window->B_add->click();
         }},
        {"drop", [this] { window->AddDroppedFiles({recording("d.krd")}); }},
        {"list",
         [this] {
             recording("d.krd");
             prompts.choices = {{writeFile(path("list.txt"), "d.krd\r\nc.krd\r\n")}};
             window->GetListBtn->click();
         }},
    };
    for (const Change &change : changes) {
        for (const Way way : {Way::Keys, Way::Buttons}) {
            SCOPED_TRACE(testing::Message()
                         << change.name << (way == Way::Keys ? " by keys" : " by buttons"));
            window = std::make_unique<TFmain>(&prompts);
            showThreeRecordings();
            const Seen before = seen();
            change.make();
            const Seen after = seen();
            ASSERT_NE(after.rows, before.rows);

            window->GetListBtn->setFocus();
            undo(way);
            EXPECT_EQ(seen(), before);
            redo(way);
            EXPECT_EQ(seen(), after);
            if (way == Way::Keys) {
                undo(way);
                press(Qt::Key_Y);
                EXPECT_EQ(seen(), after) << "Ctrl+Y";
            }
            EXPECT_TRUE(prompts.messages.empty());
        }
    }
}

TEST_F(UndoTest, TheButtonsAreEnabledOnlyWithSomethingToUndoOrRedoAndNeverInAnUpload)
{
    showThreeRecordings();
    const auto enabled = [this] {
        return std::pair{window->B_undo->isEnabled(), window->B_redo->isEnabled()};
    };
    EXPECT_EQ(window->B_undo->toolTip(), "Отменить (Ctrl+Z)");
    EXPECT_EQ(window->B_redo->toolTip(), "Вернуть (Ctrl+Shift+Z)");
    EXPECT_EQ(enabled(), std::pair(false, false));

    // What changes nothing is no step.
    window->GetListBtn->click(); // the list dialog cancelled
    window->sgrid->setRow(1);
    QTest::keyClick(window->sgrid, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(enabled(), std::pair(false, false));

    window->B_delall->click();
    EXPECT_EQ(enabled(), std::pair(true, false));
    press(Qt::Key_Z);
    EXPECT_EQ(enabled(), std::pair(false, true));

    window->SetTransferState();
    EXPECT_EQ(enabled(), std::pair(false, false));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_Y);
    EXPECT_EQ(window->table().rowCount(), 4) << "redone during an upload";
    window->SetIdleState();
    EXPECT_EQ(enabled(), std::pair(false, true));

    // A new change leaves nothing to redo.
    press(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(enabled(), std::pair(true, false));
    press(Qt::Key_Z);
    press(Qt::Key_Z);
    EXPECT_EQ(window->table().rowCount(), 4) << "the clear was undone twice";
}

// The model is no change of the table, and the rows brought back are counted
// in the pages of the model chosen now.
TEST_F(UndoTest, AnUndoShowsTheRowsForTheModelChosenSince)
{
    showThreeRecordings();
    window->B_delall->click();
    window->RadioButton2->click();
    EXPECT_EQ(window->L_max2->text(), QString::number(window->profile().maxVolume));

    press(Qt::Key_Z);
    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "b.krd", "c.krd"}));
    EXPECT_EQ(window->L_list2->text(), QString::number(3 * 2 * 1056));
    EXPECT_TRUE(window->RadioButton2->isChecked());
    EXPECT_FALSE(window->B_undo->isEnabled());
}

// Otherwise the selection that an undo or redo puts back would switch the
// preview to another recording.
TEST_F(UndoTest, UndoAndRedoStopThePreview)
{
    window->setSoundOutput(std::make_unique<SilentOutput>());
    showThreeRecordings();
    window->B_play->click();
    QTest::keyClick(window->sgrid, Qt::Key_Down, Qt::ControlModifier);
    ASSERT_FALSE(window->previewBuffer().isNull());
    press(Qt::Key_Z);
    EXPECT_TRUE(window->previewBuffer().isNull());

    window->B_play->click();
    ASSERT_FALSE(window->previewBuffer().isNull());
    press(Qt::Key_Y);
    EXPECT_TRUE(window->previewBuffer().isNull());
}

// A list that the user's Cancel in a warning ended keeps the rows read
// before it: they are undone as one step.
TEST_F(UndoTest, ALoadingEndedHalfWayIsUndoneAsFarAsItWent)
{
    showThreeRecordings();
    recording("d.krd");
    recording("e.krd");
    prompts.choices = {{writeFile(path("list.txt"), "d.krd\r\ne.krd\r\ngone.krd\r\nd.krd\r\n")}};
    prompts.answers = {Prompts::Answer::Cancel};
    window->GetListBtn->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    ASSERT_EQ(window->table().rowCount(), 6);

    press(Qt::Key_Z);
    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "b.krd", "c.krd"}));
    EXPECT_FALSE(window->B_undo->isEnabled());
}

// Recordings picked beside sound files are added at once, the converted
// sounds when the import dialog closes: two steps.
TEST_F(UndoTest, ImportedSoundsAreAStepOfTheirOwn)
{
    showThreeRecordings();
    prompts.choices = {{recording("d.krd"), makeTone(path("tone.wav"), 440, 0.2)}};
    window->B_add->click();
    auto *dialog = window->findChild<ImportDialog *>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->allRead(); }, 60'000));
    QTest::mouseClick(dialog->convertButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->findChild<ImportDialog *>(); }, 60'000));
    ASSERT_EQ(column(ColFileName), (QStringList{"a.krd", "b.krd", "c.krd", "d.krd", "tone.krd"}));

    window->B_undo->click();
    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "b.krd", "c.krd", "d.krd"}));
    window->B_undo->click();
    EXPECT_EQ(column(ColFileName), (QStringList{"a.krd", "b.krd", "c.krd"}));
}

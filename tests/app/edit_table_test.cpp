/*
 * Tests editing the recording table. B_delClick and the Delete key remove the selected row,
 * B_delallClick clears the table down to its header, Ctrl with Up or Down moves a recording, and
 * plain arrows only move the selection. Grid row 0 is the header, so showRows selects rows counted
 * from 1, and it clears the refreshes log before each test acts. watchClicks and QSignalSpy record
 * the grid's gridClick signal, so each test checks which edits raise a click and which row is
 * selected when they do.
 */
#include "table/recording_grid.h"
#include "tests/app/table_window_fixture.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Builds the names expected in a given order: {1, 3} gives rec1.krd, then rec3.krd.
QStringList recNames(std::initializer_list<int> rows)
{
    QStringList names;
    for (int row : rows)
        names << QStringLiteral("rec%1.krd").arg(row);
    return names;
}

// Counts the Delete presses a widget receives.
class DeleteKeyCounter : public QObject
{
public:
    int presses = 0;

protected:
    // Returning false passes every event on to the widget, Delete included, so the counting never
    // changes what the window does.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete)
            ++presses;
        return false;
    }
};

} // namespace

class EditTableTest : public TableWindowTest
{
protected:
    // Shows the window with rows rec1.krd to recN.krd and row `selected` selected.
    void showRows(int count, int selected)
    {
        addRecordings(count);
        window->sgrid->setRow(selected);
        window->show();
        refreshes.clear();
    }

    // The names in the selected row each time the grid raises its click.
    QStringList clickedNames;
    void watchClicks()
    {
        // The window is the connection's context, so the lambda stops being called once that
        // window is destroyed or replaced.
        QObject::connect(window->sgrid, &RecordingGrid::gridClick, window.get(), [this] {
            clickedNames << window->table().cell(window->sgrid->row(), ColFileName);
        });
    }

    void pressDelete(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the window handle, the key goes through normal dispatch to whichever widget has
        // the focus.
        QTest::keyClick(window->windowHandle(), Qt::Key_Delete, modifiers);
    }
};

TEST_F(EditTableTest, DeleteRemovesTheSelectedRowAndSelectsTheOneThatTookItsPlace)
{
    struct Case {
        int rows;
        int selected;
        QStringList left;
        int selectedAfter;
    };
    // Deleting the last of three rows moves the selection up to the new last row, 2; deleting row
    // 2 keeps row 2 selected, which now holds rec3.krd; deleting the only row leaves the header,
    // row 0.
    for (const Case &c :
         {Case{3, 3, recNames({1, 2}), 2}, Case{3, 2, recNames({1, 3}), 2}, Case{1, 1, {}, 0}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, row " << c.selected << " deleted");
        // Each case gets a fresh window; assigning the unique_ptr destroys the previous one.
        window = std::make_unique<TFmain>(&prompts);
        showRows(c.rows, c.selected);
        QSignalSpy clicks(window->sgrid, &RecordingGrid::gridClick);

        window->B_delClick();

        EXPECT_EQ(column(ColFileName), c.left);
        EXPECT_EQ(window->sgrid->row(), c.selectedAfter);
        // The selection must move without raising gridClick.
        EXPECT_EQ(clicks.count(), 0);
        QStringList numbers;
        // The remaining rows must be renumbered 1 to n, with no gaps.
        for (int n = 1; n <= c.left.size(); ++n)
            numbers << QString::number(n);
        EXPECT_EQ(column(ColNumber), numbers);
        EXPECT_EQ(window->B_del->isEnabled(), !c.left.isEmpty());
    }
}

TEST_F(EditTableTest, ClearLeavesTheHeaderRowOnly)
{
    // After clearing, the count label reads 0 and the buttons that need rows are turned off.
    addRecordings(3, 100000);
    window->B_delallClick();
    EXPECT_EQ(window->table().rowCount(), 1);
    EXPECT_EQ(window->table().cell(0, ColFileName), "Имя файла");
    EXPECT_EQ(window->sgrid->row(), 0);
    EXPECT_EQ(window->L_list2->text(), "0");
    EXPECT_FALSE(window->B_delall->isEnabled());
    EXPECT_FALSE(window->SaveListBtn->isEnabled());
}

TEST_F(EditTableTest, DeleteKeyRemovesOneRowWhateverHasTheFocusAndTheKeyGoesOn)
{
    showRows(3, 2);
    DeleteKeyCounter focused;
    window->GetListBtn->installEventFilter(&focused);
    window->GetListBtn->setFocus();

    // The button ignores the key, which then goes up to its parents.
    pressDelete(Qt::ShiftModifier);
    // Shift+Delete with the list button focused: the filter sees the key once and row 2 is still
    // deleted, which leaves rec1 and rec3.
    EXPECT_EQ(column(ColFileName), recNames({1, 3}));
    EXPECT_EQ(focused.presses, 1);

    window->sgrid->setFocus();
    // Row 2 is still selected and now holds rec3.krd, so Ctrl+Delete on the grid removes it.
    pressDelete(Qt::ControlModifier);
    EXPECT_EQ(column(ColFileName), recNames({1}));
}

TEST_F(EditTableTest, DeleteKeyDoesNothingWithoutRowsDuringAnUploadOrInADialog)
{
    window->show();
    // With only the header row, Delete removes nothing.
    pressDelete();
    EXPECT_EQ(window->table().rowCount(), 1);

    showRows(2, 1);
    window->SetTransferState();
    // The header plus two rows stay, because transfer state blocks deletion.
    pressDelete();
    EXPECT_EQ(window->table().rowCount(), 3);

    window->SetIdleState();
    QMessageBox box(window.get());
    box.open();
    // The key goes to the open message box's window, and the table keeps all three rows.
    QTest::keyClick(box.windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(window->table().rowCount(), 3);
}

TEST_F(EditTableTest, CtrlUpAndDownMoveTheRecordingAndKeepNumbersAndCodesInPlace)
{
    showRows(5, 3);
    // A copy of the table as it stood, for comparing cells row by row after the moves.
    const RecordingTable before = window->table();
    watchClicks();

    QTest::keyClick(window->sgrid, Qt::Key_Up, Qt::ControlModifier);
    // Ctrl+Up on row 3 swaps rec3.krd with rec2.krd, and the selection follows to row 2.
    EXPECT_EQ(column(ColFileName), recNames({1, 3, 2, 4, 5}));
    EXPECT_EQ(window->sgrid->row(), 2);
    for (int row = 1; row <= 5; ++row) {
        // Number and code cells belong to the row, not to the recording, so each row keeps its
        // own.
        EXPECT_EQ(window->table().cell(row, ColNumber), before.cell(row, ColNumber));
        EXPECT_EQ(window->table().cell(row, ColCode), before.cell(row, ColCode));
    }
    // Every other column went along with the recording.
    EXPECT_EQ(
        std::vector(window->table().row(2).begin() + ColFileName, window->table().row(2).end()),
        std::vector(before.row(3).begin() + ColFileName, before.row(3).end()));

    // Extra modifiers do not stop a move: Ctrl+Shift+Down takes rec3 from row 2 to row 3, and
    // Ctrl+Down then takes it to row 4.
    QTest::keyClick(window->sgrid, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(window->sgrid, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(column(ColFileName), recNames({1, 2, 4, 3, 5}));
    EXPECT_EQ(window->sgrid->row(), 4);

    // The click of each move finds the moved recording selected.
    EXPECT_EQ(clickedNames, recNames({3, 3, 3}));
    // Three moves raise three clicks, each with rec3.krd selected, and none of them refreshes.
    EXPECT_TRUE(refreshes.empty());
}

TEST_F(EditTableTest, CtrlUpAndDownAtTheEndsChangeNothing)
{
    struct Case {
        int rows;
        int selected;
        Qt::Key key;
    };
    // Up at the top, Down at the bottom, and either key with a single row: the names, the
    // selection and the click count all stay as they were.
    for (const Case &c : {Case{5, 1, Qt::Key_Up}, Case{5, 5, Qt::Key_Down}, Case{1, 1, Qt::Key_Up},
                          Case{1, 1, Qt::Key_Down}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, row " << c.selected);
        window = std::make_unique<TFmain>(&prompts);
        showRows(c.rows, c.selected);
        const QStringList names = column(ColFileName);
        QSignalSpy clicks(window->sgrid, &RecordingGrid::gridClick);

        QTest::keyClick(window->sgrid, c.key, Qt::ControlModifier);
        EXPECT_EQ(column(ColFileName), names);
        EXPECT_EQ(window->sgrid->row(), c.selected);
        EXPECT_EQ(clicks.count(), 0);
    }
}

TEST_F(EditTableTest, PlainUpAndDownOnlyMoveTheSelection)
{
    showRows(5, 3);
    watchClicks();
    // The selection goes from 3 to 2, then 1, then back to 2, raising a click each time without
    // reordering anything.
    QTest::keyClick(window->sgrid, Qt::Key_Up);
    QTest::keyClick(window->sgrid, Qt::Key_Up);
    QTest::keyClick(window->sgrid, Qt::Key_Down);
    EXPECT_EQ(column(ColFileName), recNames({1, 2, 3, 4, 5}));
    EXPECT_EQ(window->sgrid->row(), 2);
    EXPECT_EQ(clickedNames, recNames({2, 1, 2}));
}

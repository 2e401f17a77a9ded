/*
 * Drives a shown RecordingGrid over a RecordingTable with synthetic mouse and key events and
 * counts gridClick signals with a QSignalSpy. Grid row r is model row r - 1, because table row 0
 * has no model row, and row 0 from row() means nothing is selected. The fixture fills the table
 * first and then calls rowsChanged, or cellsChanged after in-place edits, so the grid picks up the
 * new data. The checks cover which inputs select a row and signal, tooltip data, shrinking tables,
 * Ctrl scrolling and column fitting under a scroll bar.
 */
#include "table/recording_grid.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// The grid's click is what a playing preview follows: it must come exactly
// when the user or the program picks a row, and never otherwise.
class RecordingGridTest : public testing::Test
{
protected:
    // Row 0 is reserved, so n recordings need n + 1 rows. rowsChanged has to follow the table
    // edit, or the grid keeps its old row count.
    void show(int recordings, int height = 200)
    {
        table.setRowCount(recordings + 1);
        for (int row = 1; row <= recordings; ++row)
            table.setCell(row, ColFileName, QStringLiteral("rec%1.krd").arg(row));
        grid.rowsChanged();
        grid.resize(300, height);
        grid.show();
    }

    QPoint centreOf(int row) const
    {
        // The centre of the file-name cell; grid row r maps to model row r - 1.
        return grid.visualRect(grid.model()->index(row - 1, ColFileName)).center();
    }

    void click(Qt::MouseButton button, QPoint at)
    {
        // Mouse events go to the viewport, since an item view takes its clicks there and not on
        // the frame.
        QTest::mouseClick(grid.viewport(), button, Qt::NoModifier, at);
    }

    RecordingTable table;
    RecordingGrid grid{table};
    // The spy counts from construction onward, so tests clear it after a setant setRow call to
    // drop the click that call itself emits.
    QSignalSpy clicks{&grid, &RecordingGrid::gridClick};
};

// A second left click on the row that is already selected still emits once more, so a preview can
// be restarted.
TEST_F(RecordingGridTest, ALeftClickOnARowSelectsItAndClicksOnceAlsoOnTheSelectedRow)
{
    show(3);
    click(Qt::LeftButton, centreOf(2));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(clicks.count(), 1);

    click(Qt::LeftButton, centreOf(2));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(RecordingGridTest, OtherButtonsAndTheEmptyAreaLeaveTheSelectionAlone)
{
    show(3);
    grid.setRow(1);
    clicks.clear();
    click(Qt::RightButton, centreOf(3));
    click(Qt::MiddleButton, centreOf(2));
    // At height 200 with three rows, this point lies in the empty area under the last row, so no
    // row is hit.
    click(Qt::LeftButton, QPoint(20, 190));
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(clicks.count(), 0);
}

// Down and PageDown each change the row and emit once. With three rows, PageDown from row 2 stops
// at row 3.
TEST_F(RecordingGridTest, KeyboardMovesOfTheRowClick)
{
    show(3);
    grid.setRow(1);
    clicks.clear();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(clicks.count(), 1);

    QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(clicks.count(), 2);

    // Nowhere to go, or only across the row: no click.
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(clicks.count(), 2);
}

// Letters and digits typed search nothing: the selection, and a preview
// that follows it, stay.
TEST_F(RecordingGridTest, TypedLettersAndDigitsLeaveTheSelection)
{
    show(3);
    for (int row = 1; row <= 3; ++row)
        table.setCell(row, ColNumber, QString::number(row));
    // cellsChanged, not rowsChanged, tells the grid that cells of existing rows were edited.
    grid.cellsChanged();
    grid.setRow(1);
    clicks.clear();
    // "3" and "rec3" match a number cell and a file name, so keyboard search, if it were active,
    // would move the selection.
    for (const char *typed : {"3", "2", "r", "rec3"}) {
        QTest::keyClicks(&grid, QString::fromLatin1(typed));
        EXPECT_EQ(grid.row(), 1) << typed;
    }
    EXPECT_EQ(clicks.count(), 0);
}

// A file name that may end in "…" on screen tells its whole path in a tooltip.
TEST_F(RecordingGridTest, TheFileNamesTooltipIsTheWholePath)
{
    show(2);
    table.setCell(2, ColPath, QStringLiteral("/music/a very long folder/rec2.krd"));
    const QAbstractItemModel &model = *grid.model();
    EXPECT_EQ(model.data(model.index(1, ColFileName), Qt::ToolTipRole).toString(),
              "/music/a very long folder/rec2.krd");
    // Columns other than the file name give no tooltip at all, an invalid QVariant rather than
    // empty text.
    EXPECT_FALSE(model.data(model.index(1, ColSize), Qt::ToolTipRole).isValid());
}

TEST_F(RecordingGridTest, SetRowClicksOnlyWhenTheRowChanges)
{
    show(3);
    grid.setRow(2);
    // Repeating the same row emits nothing; only the first call changes the row.
    grid.setRow(2);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(RecordingGridTest, RemovedRowsMoveTheSelectionWithoutAClick)
{
    show(5);
    grid.setRow(5);
    clicks.clear();
    // Three table rows leave two recordings, so selected row 5 is clamped to the last one, row 2.
    // With only row 0 left the selection becomes 0. Neither clamp emits gridClick.
    table.setRowCount(3);
    grid.rowsChanged();
    EXPECT_EQ(grid.row(), 2);

    table.setRowCount(1);
    grid.rowsChanged();
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(RecordingGridTest, CtrlUpAndDownScrollByOneRowAndLeaveTheSelection)
{
    // Ten rows fit in the viewport, so 40 rows force a vertical scroll bar. Its value counts whole
    // rows, as the values 2 and 1 below show.
    show(40, 10 * RecordingGrid::kRowHeight);
    grid.setRow(1);
    clicks.clear();
    QScrollBar *rows = grid.verticalScrollBar();

    QTest::keyClick(&grid, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(rows->value(), 2);
    QTest::keyClick(&grid, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(rows->value(), 1);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(RecordingGridTest, UnderAScrollBarTheFileNamesGiveWayAndTheLastColumnStaysWhole)
{
    ColumnWidths widths = startupColumnWidths();
    // The grid is sized to exactly the sum of the startup widths. With 100 rows the scroll bar
    // takes space that only the file-name column gives up, so ColTypeName keeps its width and ends
    // flush with the viewport's right edge. processEvents lets the scroll bar's visibility and the
    // column widths settle before they are read.
    grid.setColumnWidths(widths);
    for (const int recordings : {3, 100}) {
        show(recordings);
        grid.resize(gridWidthOf(widths), 200);
        QCoreApplication::processEvents();
        SCOPED_TRACE(recordings);
        EXPECT_EQ(grid.verticalScrollBar()->isVisible(), recordings == 100);
        EXPECT_EQ(grid.columnWidth(ColTypeName), widths[ColTypeName]);
        EXPECT_EQ(grid.columnViewportPosition(ColTypeName) + grid.columnWidth(ColTypeName),
                  grid.viewport()->width());
    }
}

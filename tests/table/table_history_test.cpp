/*
 * Exercises TableHistory, an undo/redo store of TableSnapshot states filled by record(before,
 * after) calls. undo and redo return the snapshot to go back to, rows and selected row alike.
 * Helpers build snapshots from file names and replay a list of states into a history with a given
 * depth. The checks cover step order, redo being dropped by a new change, which differences count
 * as a step, and the depth limit.
 */
#include "table/table_history.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A table whose recording rows hold these file names, the row selected.
TableSnapshot tableOf(const QStringList &names, int selected = 1)
{
    TableSnapshot snapshot;
    // The header row comes first, so recording rows start at 1, which is also where namesOf starts
    // reading.
    writeHeaderRow(snapshot.rows);
    for (const QString &name : names) {
        const int row = snapshot.rows.rowCount();
        snapshot.rows.setRowCount(row + 1);
        snapshot.rows.setCell(row, ColFileName, name);
        // Path and enabled are filled too, so snapshots also carry the hidden columns that the
        // step checks below change.
        snapshot.rows.setCell(row, ColPath, QStringLiteral("/r/") + name);
        snapshot.rows.setCell(row, ColEnabled, QStringLiteral("1"));
    }
    snapshot.selectedRow = selected;
    return snapshot;
}

QStringList namesOf(const TableSnapshot &snapshot)
{
    QStringList names;
    for (int row = 1; row < snapshot.rows.rowCount(); ++row)
        names << snapshot.rows.cell(row, ColFileName);
    return names;
}

// The history of a table that went through the given states, one change each.
TableHistory historyOf(const std::vector<TableSnapshot> &states,
                       size_t depth = TableHistory::kDepth)
{
    // Each consecutive pair becomes one record call, so n states make n - 1 steps, unless the
    // depth keeps fewer.
    TableHistory history(depth);
    for (size_t i = 1; i < states.size(); ++i)
        history.record(states[i - 1], states[i]);
    return history;
}

} // namespace

TEST(TableHistory, UndoGoesBackChangeByChangeAndRedoForwardAgain)
{
    const std::vector<TableSnapshot> states{tableOf({}, 0), tableOf({"a"}, 1),
                                            tableOf({"a", "b"}, 2), tableOf({"b", "a"}, 1)};
    TableHistory history = historyOf(states);
    EXPECT_FALSE(history.canRedo());

    // Undo walks back through states 2, 1 and 0, restoring each selected row too. Redo then walks
    // forward through 1 to 3.
    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(history.canUndo());
        const TableSnapshot &back = history.undo();
        EXPECT_EQ(namesOf(back), namesOf(states[i]));
        EXPECT_EQ(back.selectedRow, states[i].selectedRow);
    }
    EXPECT_FALSE(history.canUndo());

    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(history.canRedo());
        const TableSnapshot &forward = history.redo();
        EXPECT_EQ(namesOf(forward), namesOf(states[i]));
        EXPECT_EQ(forward.selectedRow, states[i].selectedRow);
    }
    EXPECT_FALSE(history.canRedo());
    EXPECT_TRUE(history.canUndo());
}

TEST(TableHistory, ANewChangeForgetsWhatCouldBeRedone)
{
    TableHistory history = historyOf({tableOf({}), tableOf({"a"}), tableOf({"a", "b"})});
    history.undo();
    ASSERT_TRUE(history.canRedo());

    // After one undo the table holds {a}. Recording {a} to {c} drops the redo toward {a, b}, and
    // undo now leads back through {a} to the empty table.
    history.record(tableOf({"a"}), tableOf({"c"}));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(namesOf(history.undo()), QStringList{"a"});
    EXPECT_EQ(namesOf(history.undo()), QStringList{});
    EXPECT_FALSE(history.canUndo());
}

// Any cell counts, the hidden ones too; the selection alone does not.
TEST(TableHistory, OnlyAChangeOfTheRowsIsAStep)
{
    TableHistory history = historyOf({tableOf({}), tableOf({"a"}), tableOf({"a", "b"})});
    history.undo();

    // Only the selection differs here, so the call records nothing and the pending redo survives.
    history.record(tableOf({"a"}, 1), tableOf({"a"}, 0));
    EXPECT_TRUE(history.canRedo()) << "an unchanged table forgot the redo";

    // A change in any single column, shown or not, is enough to record a step.
    for (const int column : {ColPath, ColTypeNumber, ColEnabled}) {
        TableHistory one;
        TableSnapshot after = tableOf({"a"});
        after.rows.setCell(1, column, QStringLiteral("x"));
        one.record(tableOf({"a"}), after);
        EXPECT_TRUE(one.canUndo()) << "column " << column;
    }
}

TEST(TableHistory, KeepsTheLatestStepsUpToItsDepth)
{
    std::vector<TableSnapshot> states{tableOf({})};
    for (const QString &name : QStringList{"a", "b", "c", "d", "e"})
        states.push_back(tableOf({name}));
    // Five changes with a depth of 3 keep only the last three, so undo stops at the {b} state and
    // the two oldest steps are gone.
    TableHistory history = historyOf(states, 3);

    QStringList undone;
    while (history.canUndo())
        undone << namesOf(history.undo());
    EXPECT_EQ(undone, (QStringList{"d", "c", "b"}));

    // Back at the oldest kept state, every step can be redone.
    int redone = 0;
    while (history.canRedo()) {
        history.redo();
        ++redone;
    }
    EXPECT_EQ(redone, 3);
}

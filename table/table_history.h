#pragma once

#include "table/recording_table.h"

#include <cstddef>
#include <deque>

// The rows of the table at one moment, with the row selected then.
struct TableSnapshot {
    RecordingTable rows;
    int selectedRow = 0;
};

// Undo and redo of the table's changes. Each step keeps the table as it was
// before a change and as the change left it; beyond `depth` steps the oldest
// is forgotten.
class TableHistory
{
public:
    static constexpr size_t kDepth = 100;

    explicit TableHistory(size_t depth = kDepth) : depth_(depth) {}

    // Keeps the change from `before` to `after` as the next step to undo and
    // forgets the steps that could be redone. A change that left the rows as
    // they were is no step.
    void record(TableSnapshot before, TableSnapshot after);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }

    // The table to go back to, and the one to go forward to again: only while
    // canUndo() and canRedo().
    const TableSnapshot &undo();
    const TableSnapshot &redo();

private:
    struct Step {
        TableSnapshot before;
        TableSnapshot after;
    };

    size_t depth_;
    std::deque<Step> steps_;
    size_t done_ = 0; // steps_[0, done_) can be undone, the rest redone
};

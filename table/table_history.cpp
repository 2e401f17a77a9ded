/*
 * Keeps undo steps as whole before-and-after snapshots in a deque, with done_ dividing the steps
 * to undo from those to redo; record drops the redo side before appending, then trims the oldest
 * step past depth_.
 */
#include "table/table_history.h"

#include <utility>

namespace {

bool sameRows(const RecordingTable &a, const RecordingTable &b)
{
    if (a.rowCount() != b.rowCount())
        return false;
    for (int row = 0; row < a.rowCount(); ++row)
        if (a.row(row) != b.row(row))
            return false;
    return true;
}

} // namespace

void TableHistory::record(TableSnapshot before, TableSnapshot after)
{
    if (sameRows(before.rows, after.rows))
        return;
    steps_.resize(done_);
    steps_.push_back({std::move(before), std::move(after)});
    if (steps_.size() > depth_)
        steps_.pop_front();
    done_ = steps_.size();
}

const TableSnapshot &TableHistory::undo()
{
    return steps_[--done_].before;
}

const TableSnapshot &TableHistory::redo()
{
    return steps_[done_++].after;
}

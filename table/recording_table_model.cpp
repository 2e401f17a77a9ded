/*
 * Presents a RecordingTable to views without its header row: model row r reads table row r + 1,
 * and table row 0 gives the column headers. Nothing is copied, so reload or cellsChanged must
 * follow a change for views to show it.
 */
#include "table/recording_table_model.h"

RecordingTableModel::RecordingTableModel(const RecordingTable &table, QObject *parent)
    : QAbstractTableModel(parent),
      table_(table)
{}

int RecordingTableModel::rowCount(const QModelIndex &parent) const
{
    // A table of only the header row gives 0 rows.
    return parent.isValid() ? 0 : table_.rowCount() - 1;
}

int RecordingTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant RecordingTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row() + 1;
    if (role == Qt::DisplayRole)
        return table_.cell(row, index.column());
    // The name may be cut short on screen; the whole path tells which file it is.
    if (role == Qt::ToolTipRole && index.column() == ColFileName)
        return table_.cell(row, ColPath);
    return {};
}

QVariant RecordingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return table_.cell(0, section);
}

void RecordingTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

void RecordingTableModel::cellsChanged()
{
    // Skipped when there are no rows, where index(0, 0) would be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

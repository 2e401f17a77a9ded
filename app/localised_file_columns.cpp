/*
 * Wraps the file dialog's model in a proxy that rewrites only the displayed file sizes and
 * modification dates in the default QLocale's format, passing everything else through unchanged.
 */
#include "app/localised_file_columns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// QFileSystemModel's columns.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

class LocalisedFileColumns final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Other roles keep the source model's values, and without a file system model underneath
        // nothing is rewritten.
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        // Folders keep the source model's size text.
        if (index.column() == kSizeColumn && !files->isDir(file))
            return QLocale().formattedDataSize(files->size(file));
        if (index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

void localiseFileColumns(QFileDialog &dialog)
{
    dialog.setProxyModel(new LocalisedFileColumns(&dialog));
}

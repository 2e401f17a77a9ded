/*
 * Wraps another Prompts so that a file dialog with a non-empty place opens in the folder last
 * chosen there and, when it offers several filters, with the filter last chosen. placed() reads
 * both from ProgramSettings under keys built from the place. It drops a folder that is no longer a
 * directory and a filter the dialog no longer lists. Each dialog method writes the chosen folder
 * back through remember() once the wrapped prompts return something non-empty.
 */
#include "app/remembering_prompts.h"

#include "app/program_settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString folderKeyOf(const Prompts::FileDialog &dialog)
{
    return QStringLiteral("folders/") + dialog.place;
}

QString filterKeyOf(const Prompts::FileDialog &dialog)
{
    return QStringLiteral("filters/") + dialog.place;
}

} // namespace

bool RememberingPrompts::openFiles(const FileDialog &dialog, const AcceptStep &accept)
{
    // The folder is stored before accept runs, so it is kept even when accept throws; an empty
    // selection leaves the stored folder as it was.
    return shown_.openFiles(placed(dialog), [&](const QStringList &files) {
        if (!files.isEmpty())
            remember(dialog, folderOf(files.first()));
        accept(files);
    });
}

QString RememberingPrompts::openFile(const FileDialog &dialog)
{
    QString file = shown_.openFile(placed(dialog));
    if (!file.isEmpty())
        remember(dialog, folderOf(file));
    return file;
}

QString RememberingPrompts::saveFile(const FileDialog &dialog)
{
    QString file = shown_.saveFile(placed(dialog));
    if (!file.isEmpty())
        remember(dialog, folderOf(file));
    return file;
}

QString RememberingPrompts::chooseFolder(const FileDialog &dialog)
{
    QString folder = shown_.chooseFolder(placed(dialog));
    if (!folder.isEmpty())
        remember(dialog, folder);
    return folder;
}

// A folder that has gone since is no place to open in, and a filter the
// dialog no longer offers none to choose. Only a dialog with a choice of
// filters has one to remember.
Prompts::FileDialog RememberingPrompts::placed(const FileDialog &dialog)
{
    FileDialog shown = dialog;
    if (dialog.place.isEmpty())
        return shown;
    const ProgramSettings settings;
    const QString folder = settings.value(folderKeyOf(dialog)).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        shown.folder = folder;
    // Qt separates filter choices with ";;", so "Sounds (*.wav);;All (*)" gives two, while a
    // single filter gives one and is not remembered.
    const QStringList filters = dialog.filter.split(QStringLiteral(";;"));
    if (filters.size() < 2)
        return shown;
    const QString filter = settings.value(filterKeyOf(dialog)).toString();
    if (filters.contains(filter))
        shown.selectedFilter = filter;
    // Stores each filter the user picks and still calls the caller's own callback; dialog is
    // captured by value because the callback runs after this function has returned.
    shown.filterChosen = [dialog](const QString &chosen) {
        ProgramSettings().setValue(filterKeyOf(dialog), chosen);
        if (dialog.filterChosen)
            dialog.filterChosen(chosen);
    };
    return shown;
}

void RememberingPrompts::remember(const FileDialog &dialog, const QString &folder)
{
    if (!dialog.place.isEmpty())
        ProgramSettings().setValue(folderKeyOf(dialog), folder);
}

QString RememberingPrompts::folderOf(const QString &file)
{
    // For a file /home/u/a/../b/x.wav this gives /home/u/b.
    return QDir::cleanPath(QFileInfo(file).absolutePath());
}

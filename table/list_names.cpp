/*
 * Maps between recording paths and the names a list file holds. listEntriesOf writes a bare file
 * name for a recording in the list's own folder and a full path otherwise; findListedFile and
 * forEachListedFile resolve the names read back against the list's folder. When a name does not
 * match a file exactly, they fall back to a Windows-like match that ignores case and trailing
 * blanks and dots.
 */
#include "table/list_names.h"

#include "table/list_file.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

QString withoutTrailingBlanksAndDots(QString name)
{
    // Windows drops trailing blanks and dots from a file name, so "a.wav. " names a.wav there.
    while (name.endsWith(u' ') || name.endsWith(u'.'))
        name.chop(1);
    return name;
}

std::optional<QString> foundAsWindowsWould(const QString &path)
{
    const QFileInfo info(path);
    const QString wanted = withoutTrailingBlanksAndDots(info.fileName());
    // A name made only of blanks and dots names nothing.
    if (wanted.isEmpty())
        return std::nullopt;
    const QDir folder = info.dir();
    QStringList matches;
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            matches << entry;
    // Two entries that differ only in case, possible on a case-sensitive file system, leave the
    // name unresolved rather than one being picked.
    if (matches.size() != 1)
        return std::nullopt;
    return folder.filePath(matches.front());
}

} // namespace

QStringList listEntriesOf(const RecordingTable &table, const QString &listPath)
{
    const QString listFolder = QFileInfo(listPath).absolutePath();
    QStringList entries;
    // Row 0 is the header, so the recordings start at row 1.
    for (int row = 1; row < table.rowCount(); ++row) {
        const QFileInfo recording(table.cell(row, ColPath));
        // A line's leading blanks are skipped on reading: such a name goes
        // with its folder in front.
        const bool bare =
            recording.absolutePath() == listFolder && !recording.fileName().startsWith(u' ');
        entries << (bare ? recording.fileName() : recording.absoluteFilePath());
    }
    return entries;
}

QString findListedFile(const QString &name, const QString &listFolder)
{
    QString path = QFileInfo(name).isAbsolute() ? name : QDir(listFolder).filePath(name);
    if (QFileInfo(path).isFile())
        return path;
    // When no single match is found, the joined path comes back as is, and the caller meets the
    // missing file under its listed name.
    return foundAsWindowsWould(path).value_or(path);
}

void forEachListedFile(ListFile &list, const std::function<bool(const QString &path)> &add)
{
    const QString folder = list.folder();
    while (const std::optional<QString> name = list.nextName())
        if (!add(findListedFile(*name, folder)))
            return;
}

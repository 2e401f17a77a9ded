#pragma once

#include "table/recording_table.h"

#include <QString>
#include <QStringList>

#include <functional>

class ListFile;

// What a saved list holds for each recording of the table, for a list file
// at listPath: the bare name of a recording in the list's folder, the full
// path of any other, so that the list always loads back.
QStringList listEntriesOf(const RecordingTable &table, const QString &listPath);

// The file a listed name stands for. A name without a folder lies in the
// list's folder. When no file is there as written, the name is tried once
// as Windows would have matched it: trailing blanks and dots dropped and the
// case of the file name ignored within its folder, if exactly one file
// matches. Otherwise the path as written, for the caller to report.
QString findListedFile(const QString &name, const QString &listFolder);

// Hands the file of each name the list holds to add, in order, until add
// returns false or the list ends.
void forEachListedFile(ListFile &list, const std::function<bool(const QString &path)> &add);

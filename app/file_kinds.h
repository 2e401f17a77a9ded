#pragma once

#include <QString>

// What a file dropped on the window is taken for, by its name: a recording,
// a list of recordings, or a sound to import. Anything else is offered to
// the sound reader, which says so when it is no sound either.
enum class AddedFileKind { Recording, List, Sound };

AddedFileKind droppedFileKindOf(const QString &path);

// Whether a name ends as the sound files the add dialog offers.
bool hasSoundSuffix(const QString &path);

// The add dialog's filters: every file it takes, then recordings, then sounds.
QString addDialogFilters();

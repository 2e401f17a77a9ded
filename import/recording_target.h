#pragma once

#include <QString>

// Where the recording of a sound file goes: NAME.krd in folder, or beside
// the sound file when folder is empty.
QString recordingTargetOf(const QString &soundPath, const QString &folder = {});

// Whether two paths name one file (through links too, where it exists).
bool sameFile(const QString &a, const QString &b);

#pragma once

#include <QString>

// Where the recording of a sound file goes: NAME.krd in folder, or beside
// the sound file when folder is empty.
QString recordingTargetOf(const QString &soundPath, const QString &folder = {});

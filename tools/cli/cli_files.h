#pragma once

#include "core/same_file.h"

#include <QString>

// True when path is a readable recording file the table would take.
bool isRecordingFile(const QString &path);

#pragma once

#include "import/sound_encoding.h"

#include <QString>
#include <QStringList>

#include <vector>

// The recordings a newcomer tries the program with: two tones and a sweep,
// each in every encoding.
struct DemoRecording {
    QString fileName;
    Encoding encoding;
    std::vector<int16_t> signal;
};

std::vector<DemoRecording> demoRecordings();

// The list file beside them that names them all, for "Добавить список".
inline constexpr char kDemoListName[] = "demo-list.txt";

// Writes every demo recording and the list into folder, which is made if
// missing. Returns the recordings' paths; throws OperationError when the
// folder cannot be made or a file cannot be written.
QStringList writeDemoRecordings(const QString &folder);

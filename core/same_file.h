#pragma once

#include <QString>

// True when both paths name one existing file, through links too.
bool sameFile(const QString &a, const QString &b);

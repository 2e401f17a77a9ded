#pragma once

#include <QString>

// Text for the user, in UTF-8, one line per call.
void printOut(const QString &text);
void printError(const QString &text);

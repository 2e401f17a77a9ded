#pragma once

#include <QString>

// Text for the user, in UTF-8 (UTF-16 to a Windows console), one line per call.
void printOut(const QString &text);
void printError(const QString &text);

// Text on the standard output without ending the line, as a progress bar
// that redraws itself after a '\r'.
void printOutInPlace(const QString &text);

// Whether the standard output is a terminal the user watches.
bool outputIsTerminal();

#pragma once

#include <optional>

// The window program's command line: --help and --version print and end
// the program, and a mistake is named and ends it with a usage status, as
// soundloader-cli does. Each returns the status to end with, or nothing
// when the window is to open.

// Before the QApplication, whose making needs a display: help and version.
// A word unknown here may be one of Qt's own options (-platform, -style...),
// which only the QApplication knows; it is left to commandLineEnd().
std::optional<int> earlyCommandLineEnd(int argc, char **argv);

// With the QApplication made and Qt's options taken out of its arguments.
std::optional<int> commandLineEnd();

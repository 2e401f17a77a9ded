#pragma once

#include <QString>

// The system's own words for a Windows error code (GetLastError()), in the
// language Windows speaks, without the full stop that would end the
// program's sentence they go into; its number when the system has none.
// Windows only.
QString windowsErrorText(unsigned long error);

#pragma once

#include <QString>

// The system's own words for a Windows error code (GetLastError()), in the
// language Windows speaks; its number when the system has none. Windows only.
QString windowsErrorText(unsigned long error);

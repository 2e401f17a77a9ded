/*
 * Formats a Windows error code with FormatMessageW into a fixed buffer, trimming whitespace and a
 * closing full stop.
 */
#include "core/windows_error.h"

#include <iterator>

#include <windows.h>

QString windowsErrorText(unsigned long error)
{
    wchar_t text[512];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, DWORD(std::size(text)), nullptr);
    // Zero length means no system text, so the number stands in.
    if (length == 0)
        return QStringLiteral("ошибка %1").arg(error);
    QString words = QString::fromWCharArray(text, qsizetype(length)).trimmed();
    if (words.endsWith(u'.'))
        words.chop(1);
    return words;
}

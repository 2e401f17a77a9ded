#include "tools/common/console_output.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// UTF-8 into terminals, pipes and files; a Windows console, whose code page
// is seldom UTF-8, takes the text as UTF-16.
void write(std::FILE *stream, const QString &text)
{
#ifdef _WIN32
    const HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode;
    if (GetConsoleMode(console, &mode)) {
        std::fflush(stream);
        DWORD written;
        WriteConsoleW(console, text.utf16(), DWORD(text.size()), &written, nullptr);
        return;
    }
#endif
    std::fputs(text.toUtf8().constData(), stream);
}

} // namespace

void printOut(const QString &text)
{
    write(stdout, text + u'\n');
    std::fflush(stdout);
}

void printError(const QString &text)
{
    write(stderr, text + u'\n');
}

void printOutInPlace(const QString &text)
{
    write(stdout, text);
    std::fflush(stdout);
}

bool outputIsTerminal()
{
#ifdef _WIN32
    DWORD mode;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))), &mode) != 0;
#else
    return isatty(fileno(stdout)) != 0;
#endif
}

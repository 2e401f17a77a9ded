#include "tools/common/console_output.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// The console a stream writes to; null when it goes to a pipe or a file.
HANDLE consoleOf(std::FILE *stream)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode;
    return GetConsoleMode(handle, &mode) ? handle : nullptr;
}
#endif

// UTF-8 into terminals, pipes and files; a Windows console, whose code page
// is seldom UTF-8, takes the text as UTF-16.
void write(std::FILE *stream, const QString &text)
{
#ifdef _WIN32
    if (const HANDLE console = consoleOf(stream)) {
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
    return consoleOf(stdout) != nullptr;
#else
    return isatty(fileno(stdout)) != 0;
#endif
}

#include "app/parent_console.h"

#include <cstdio>

#include <windows.h>

namespace {

bool borrowed = false;

} // namespace

void borrowParentConsole()
{
    // Text sent to a file or a pipe has its way already.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE)
        return;
    borrowed = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    // The streams of a window program lead nowhere: writing to them is not
    // safe until they are opened again.
    const char *target = borrowed ? "CONOUT$" : "NUL";
    std::freopen(target, "w", stdout);
    std::freopen(target, "w", stderr);
}

// A window left on the console would be ended with it, and by its Ctrl+C.
void returnParentConsole()
{
    if (borrowed)
        FreeConsole();
    borrowed = false;
}

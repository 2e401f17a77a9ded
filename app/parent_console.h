#pragma once

// The console the program was started from, for the text its command line
// prints. A window program on Windows has none of its own: it borrows its
// parent's, if there is one, until it returns it; with none the text goes
// nowhere, safely. Elsewhere the terminal is there already, and both do
// nothing.
void borrowParentConsole();
void returnParentConsole();

#pragma once

// Turns a descriptor's O_NONBLOCK on or off, keeping its other status
// flags; false when the descriptor refuses.
bool setNonBlocking(int fd, bool nonBlocking);

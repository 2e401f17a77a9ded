/*
 * Reads the status flags, then writes them back with only O_NONBLOCK changed.
 */
#include "link/descriptor_flags.h"

#include <fcntl.h>

bool setNonBlocking(int fd, bool nonBlocking)
{
    const int status = fcntl(fd, F_GETFL);
    return status >= 0
           && fcntl(fd, F_SETFL, nonBlocking ? status | O_NONBLOCK : status & ~O_NONBLOCK) == 0;
}

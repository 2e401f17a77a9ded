# Cross-compiles for 64-bit Windows with Debian's MinGW-w64, posix threads.
# Qt's own cross build records this file's path in the toolchain file it
# installs, so scripts/windows/deps copies it into Qt's folder and builds Qt
# with that copy; the program is then configured with Qt's qt.toolchain.cmake,
# which loads it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

# Libraries, headers and CMake packages come from the MinGW sysroot and the
# prefixes given in CMAKE_FIND_ROOT_PATH; programs (Qt's host tools among
# them) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

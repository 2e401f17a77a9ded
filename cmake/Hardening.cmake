# The hardening that Debian's own packages are built with (dpkg-buildflags
# with hardening=+all): fortified libc calls, stack protector, a read-only
# relocation table bound at start-up. Left out of the instrumented builds,
# whose sanitizers replace the fortified calls with their own; glibc
# fortifies only optimised code.
# MinGW's linker marks Windows programs for address randomisation and
# non-executable data by itself; the rest would bring in one more runtime
# library to ship.
set(SOUNDLOADER_HARDENED OFF)
if(NOT WIN32 AND NOT SOUNDLOADER_SANITIZE AND NOT SOUNDLOADER_TSAN AND NOT SOUNDLOADER_FUZZ)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(SOUNDLOADER_HARDENED ON)
  endif()
endif()

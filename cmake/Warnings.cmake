# Every target of the project compiles with the same warnings and, when asked,
# with the sanitizers; third-party headers come in as system headers.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)

# In the normal build a warning stops the build. The instrumented builds
# compile the same code and leave it to the normal one: their sanitizers make
# the compilers warn of paths that no build without them has.
if(SOUNDLOADER_WERROR AND NOT (SOUNDLOADER_SANITIZE OR SOUNDLOADER_TSAN OR SOUNDLOADER_FUZZ))
  add_compile_options(-Werror)
endif()

if(SOUNDLOADER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

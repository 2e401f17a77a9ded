# Every compile goes through ccache when it is there, so that a clean clone
# on a machine that built the same sources before rebuilds little. Paths
# under the source folder are hashed relative to the build folder and the
# build folder itself is left out of the hash, so that two clones in
# different folders share one cache (~/.cache/ccache, bounded below).
find_program(SOUNDLOADER_CCACHE ccache)
option(SOUNDLOADER_COMPILER_CACHE "Compile through ccache when it is installed" ON)
if(SOUNDLOADER_COMPILER_CACHE AND SOUNDLOADER_CCACHE)
  set(compiler_cache
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_MAXSIZE=8G ${SOUNDLOADER_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${compiler_cache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${compiler_cache})
endif()

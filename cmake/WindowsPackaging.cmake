# The Windows programs as one folder that runs wherever it is unpacked:
# "cmake --install <build> --prefix <folder>" fills it with the programs, the
# sound file module, the Qt, FFmpeg and MinGW libraries they load, Qt's
# plugins and Russian translations, and the licences.
# scripts/windows/build makes the zip and the installer from it.
set_target_properties(soundloader PROPERTIES WIN32_EXECUTABLE ON)

# The program's icon, from the same drawing as on Linux, and its version in
# the file's properties.
set(soundloader_icon ${CMAKE_BINARY_DIR}/soundloader.ico)
add_custom_command(
  OUTPUT ${soundloader_icon}
  COMMAND rsvg-convert -w 256 -h 256 ${PROJECT_SOURCE_DIR}/packaging/soundloader.svg
          -o ${CMAKE_BINARY_DIR}/soundloader-256.png
  COMMAND convert ${CMAKE_BINARY_DIR}/soundloader-256.png
          -define icon:auto-resize=256,64,48,32,16 ${soundloader_icon}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/soundloader.svg
  COMMENT "Drawing the program's icon")
add_custom_target(soundloader_icon DEPENDS ${soundloader_icon})
configure_file(packaging/windows/soundloader.rc.in ${CMAKE_BINARY_DIR}/soundloader.rc @ONLY)
target_sources(soundloader PRIVATE ${CMAKE_BINARY_DIR}/soundloader.rc)
add_dependencies(soundloader soundloader_icon)

install(TARGETS soundloader soundloader-cli RUNTIME DESTINATION .)
install(TARGETS soundloader-ffmpeg LIBRARY DESTINATION .)

# Qt's libraries and the plugins the window needs: the platform and the
# Windows style. qt.conf tells Qt where they are.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
        DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION plugins/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION plugins/styles)
install(FILES packaging/windows/qt.conf DESTINATION .)
find_file(qtbase_russian qtbase_ru.qm PATHS /usr/share/qt6/translations NO_CACHE NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${qtbase_russian} DESTINATION translations)

# FFmpeg's libraries, from the folder its pkg-config files name.
file(GLOB ffmpeg_libraries ${FFMPEG_libavcodec_PREFIX}/bin/*.dll)
install(FILES ${ffmpeg_libraries} DESTINATION .)

# The compiler's runtime.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE ${runtime_path})
    message(FATAL_ERROR "The compiler does not know where ${runtime} is")
  endif()
  install(FILES ${runtime_path} DESTINATION .)
endforeach()

# Our licence and those of what the folder carries, which their builds
# left beside them.
install(FILES LICENSE DESTINATION licenses RENAME soundloader-MIT.txt)
file(GLOB library_licenses ${QT6_INSTALL_PREFIX}/licenses/*.txt
     ${FFMPEG_libavcodec_PREFIX}/licenses/*.txt)
install(FILES ${library_licenses} packaging/windows/README.txt DESTINATION licenses)

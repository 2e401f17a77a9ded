# Installation under a prefix and a Debian package (cpack -G DEB).
include(GNUInstallDirs)
# The folders an install makes are rwxr-xr-x whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(soundloader_programs soundloader soundloader-cli soundloader-sim)
install(TARGETS ${soundloader_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound file module in a private folder, named by the programs that
# open it relative to themselves.
set(SOUNDLOADER_MODULE_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/soundloader)
install(TARGETS soundloader-ffmpeg LIBRARY DESTINATION ${SOUNDLOADER_MODULE_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(RELATIVE_PATH module_from_programs /${CMAKE_INSTALL_BINDIR} /${SOUNDLOADER_MODULE_DIR})
set_target_properties(soundloader soundloader-cli
                      PROPERTIES INSTALL_RPATH "\$ORIGIN/${module_from_programs}")
install(FILES packaging/soundloader.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/soundloader.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/invalid.soundloader.soundloader.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/completion/soundloader-cli packaging/completion/soundloader-sim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian wants its documents compressed with the highest level and without a
# name or time stamp in the header, so that two builds give the same bytes.
set(soundloader_gzipped)
function(soundloader_gzip source destination)
  get_filename_component(name "${source}" NAME)
  set(copy "${CMAKE_BINARY_DIR}/gzipped/${name}")
  add_custom_command(OUTPUT "${copy}.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/${source}" "${copy}"
    COMMAND gzip -9nf "${copy}"
    DEPENDS "${CMAKE_SOURCE_DIR}/${source}" VERBATIM)
  install(FILES "${copy}.gz" DESTINATION "${destination}")
  set(soundloader_gzipped ${soundloader_gzipped} "${copy}.gz" PARENT_SCOPE)
endfunction()

soundloader_gzip(packaging/debian/changelog ${CMAKE_INSTALL_DOCDIR})
foreach(program ${soundloader_programs})
  soundloader_gzip(packaging/man/${program}.1 ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${soundloader_gzipped})

# A stripped install (cpack, or cmake --install --strip) also drops the
# sections that only name the compiler, as Debian's own packages do.
set(soundloader_binaries ${SOUNDLOADER_MODULE_DIR}/libsoundloader-ffmpeg.so)
foreach(program ${soundloader_programs})
  list(APPEND soundloader_binaries ${CMAKE_INSTALL_BINDIR}/${program})
endforeach()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(binary ${soundloader_binaries})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${binary}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME soundloader)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Soundloader developers <dev@soundloader.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "recording loader for electronic sound imitators")
file(READ packaging/debian/description CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps its debugging symbols; the package goes without them.
set(CPACK_STRIP_FILES TRUE)
include(CPack)

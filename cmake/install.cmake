# Desktop installation: the program and its browser and export modules under lib/tarvix, its architecture-independent files
# (the skin) under share/tarvix, where the program looks when there is no skin beside it; Leaflet is Debian's own
# (libjs-leaflet), found at run time in /usr/share/javascript/leaflet. A launcher and the command-line tools in bin,
# and the desktop's view of the program: a desktop entry that opens transport-stream recordings, the icon in the
# hicolor theme and the software centres' description.
set(TARVIX_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tarvix)
install(TARGETS tarvix RUNTIME DESTINATION ${TARVIX_LIBDIR})
install(TARGETS tarvix_browser tarvix_export_module LIBRARY DESTINATION ${TARVIX_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/skin/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvix/skin
        PATTERN "*.svg" EXCLUDE PATTERN ".keep" EXCLUDE)

file(RELATIVE_PATH TARVIX_LAUNCHER_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${TARVIX_LIBDIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/tarvix-launcher.in ${CMAKE_BINARY_DIR}/tarvix-launcher @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/tarvix-launcher DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tarvix)

# Manual pages and the change log are installed compressed, as Debian does (gzip -9n: no name, no time stamp).
set(TARVIX_COMPRESSED_DOCS)
function(tarvix_install_compressed source destination)
  get_filename_component(name ${source} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${source} > ${compressed}
    DEPENDS ${source} VERBATIM)
  set(TARVIX_COMPRESSED_DOCS ${TARVIX_COMPRESSED_DOCS} ${compressed} PARENT_SCOPE)
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()
tarvix_install_compressed(${CMAKE_SOURCE_DIR}/packaging/tarvix.1 ${CMAKE_INSTALL_MANDIR}/man1)
tarvix_install_compressed(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The command-line tools that users run on their own, each with its manual page; a tool that is not part of this
# build is left out.
set(TARVIX_PROVIDED_BINARIES "    <binary>tarvix</binary>")
set(TARVIX_INSTALLED_TOOLS)
foreach(tool tarvix-telemetry tarvix-export tarvix-trips tarvix-verify)
  if(TARGET ${tool})
    list(APPEND TARVIX_INSTALLED_TOOLS ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(EXISTS ${CMAKE_SOURCE_DIR}/packaging/${tool}.1)
      tarvix_install_compressed(${CMAKE_SOURCE_DIR}/packaging/${tool}.1 ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
    string(APPEND TARVIX_PROVIDED_BINARIES "\n    <binary>${tool}</binary>")
  endif()
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${TARVIX_COMPRESSED_DOCS})

# The entry names the launcher by its installed path (known only when installing, as --prefix may change it), so it
# works whether or not that bin folder is on the desktop's PATH. A package is staged with DESTDIR, so the path is
# the one on the user's machine.
install(CODE "
  set(TARVIX_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tarvix\")
  configure_file(\"${CMAKE_SOURCE_DIR}/cmake/tarvix.desktop.in\" \"${CMAKE_BINARY_DIR}/tarvix.desktop\" @ONLY)
")
install(FILES ${CMAKE_BINARY_DIR}/tarvix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/tarvix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/tarvix-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tarvix.png)
endforeach()

# The home page only when the maker has set a real one: software centres show it as the program's own.
if(TARVIX_HOMEPAGE MATCHES "^https?://(www\\.)?example\\.(com|org|net)(/|$)")
  set(TARVIX_HOMEPAGE_IS_PLACEHOLDER ON)
  set(TARVIX_METAINFO_URL "")
else()
  set(TARVIX_HOMEPAGE_IS_PLACEHOLDER OFF)
  set(TARVIX_METAINFO_URL "  <url type=\"homepage\">${TARVIX_HOMEPAGE}</url>\n")
endif()
# The day this version was released; changes with the project's version.
set(TARVIX_RELEASE_DATE 2026-12-14)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tarvix.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${TARVIX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${TARVIX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

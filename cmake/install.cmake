# Desktop installation: program and skin folder together under lib/tarvix (the program finds its skin beside
# itself), a launcher in bin, and a desktop entry that opens transport-stream recordings.
set(TARVIX_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tarvix)
install(TARGETS tarvix RUNTIME DESTINATION ${TARVIX_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/skin/ DESTINATION ${TARVIX_LIBDIR}/skin
        PATTERN "*.svg" EXCLUDE PATTERN ".keep" EXCLUDE)
# Leaflet for the keyless map, beside the program as in the build folder (the copy made there, links resolved).
install(DIRECTORY ${CMAKE_BINARY_DIR}/leaflet/ DESTINATION ${TARVIX_LIBDIR}/leaflet)

file(RELATIVE_PATH TARVIX_LAUNCHER_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${TARVIX_LIBDIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/tarvix-launcher.in ${CMAKE_BINARY_DIR}/tarvix-launcher @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/tarvix-launcher DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tarvix)

# The entry names the launcher by its installed path (known only when installing, as --prefix may change it), so it
# works whether or not that bin folder is on the desktop's PATH.
install(CODE "
  set(TARVIX_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tarvix\")
  configure_file(\"${CMAKE_SOURCE_DIR}/cmake/tarvix.desktop.in\" \"${CMAKE_BINARY_DIR}/tarvix.desktop\" @ONLY)
")
install(FILES ${CMAKE_BINARY_DIR}/tarvix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

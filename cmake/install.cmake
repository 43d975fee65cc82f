# Desktop installation: program and skin folder together under lib/tarvix, a launcher in bin,
# and a desktop entry that opens transport-stream recordings.
set(TARVIX_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tarvix)
install(TARGETS tarvix RUNTIME DESTINATION ${TARVIX_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/skin/ DESTINATION ${TARVIX_LIBDIR}/skin
        PATTERN "*.svg" EXCLUDE PATTERN ".keep" EXCLUDE)
configure_file(${CMAKE_SOURCE_DIR}/cmake/tarvix-launcher.in ${CMAKE_BINARY_DIR}/tarvix-launcher @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/tarvix-launcher DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tarvix)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/tarvix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

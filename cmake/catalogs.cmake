# The message catalogs: po/LANG.po compiled (msgfmt, which also checks that each translation keeps its text's
# placeholders) into <build>/locale/LANG/LC_MESSAGES/tarvix.mo beside the program, and installed under
# share/locale, where the program looks once installed.
find_program(TARVIX_MSGFMT msgfmt REQUIRED)
file(GLOB TARVIX_CATALOG_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(TARVIX_CATALOGS)
foreach(source ${TARVIX_CATALOG_SOURCES})
  get_filename_component(language ${source} NAME_WE)
  set(catalog ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/tarvix.mo)
  add_custom_command(OUTPUT ${catalog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES
    COMMAND ${TARVIX_MSGFMT} --check --output-file=${catalog} ${source}
    DEPENDS ${source} VERBATIM)
  list(APPEND TARVIX_CATALOGS ${catalog})
  install(FILES ${catalog} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
add_custom_target(catalogs ALL DEPENDS ${TARVIX_CATALOGS})
add_dependencies(tarvix catalogs)

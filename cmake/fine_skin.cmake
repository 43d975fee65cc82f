# The skin rendered from its SVG sources at twice the size, for screens of two device pixels to a pixel
# (GDK_SCALE=2): <build>/skin@2x beside skin/, installed beside it under share/tarvix. Without rsvg-convert and
# ImageMagick the build leaves it out and such screens show the 1x images enlarged.
find_program(TARVIX_RSVG_CONVERT rsvg-convert)
find_program(TARVIX_IMAGEMAGICK_CONVERT convert)
if(TARVIX_RSVG_CONVERT AND TARVIX_IMAGEMAGICK_CONVERT)
  file(GLOB_RECURSE TARVIX_SKIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/skin/*.svg)
  set(TARVIX_FINE_SKIN ${CMAKE_BINARY_DIR}/skin@2x)
  add_custom_command(OUTPUT ${TARVIX_FINE_SKIN}/rendered
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TARVIX_FINE_SKIN}
    COMMAND ${CMAKE_SOURCE_DIR}/tools/render-skin.sh --scale 2 --into ${TARVIX_FINE_SKIN}
    COMMAND ${CMAKE_COMMAND} -E touch ${TARVIX_FINE_SKIN}/rendered
    DEPENDS ${TARVIX_SKIN_SOURCES} ${CMAKE_SOURCE_DIR}/tools/render-skin.sh
    COMMENT "Rendering the skin at twice its size" VERBATIM)
  add_custom_target(fine_skin ALL DEPENDS ${TARVIX_FINE_SKIN}/rendered)
  add_dependencies(tarvix fine_skin)
  install(DIRECTORY ${TARVIX_FINE_SKIN}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvix/skin@2x PATTERN "rendered" EXCLUDE)
else()
  message(STATUS "rsvg-convert or ImageMagick missing: no skin for screens of two device pixels to a pixel")
endif()

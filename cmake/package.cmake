# The Debian package (./build.sh package, or cpack in the build folder): everything the install rules put under
# /usr, with Depends worked out from the binaries' libraries plus what the program loads at run time.
set(TARVIX_PACKAGE_MAINTAINER "Tarvix developers <tarvix@example.com>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvix)
set(CPACK_PACKAGE_VENDOR "Tarvix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dashcam recording viewer for front and rear cameras")
# Staged with DESTDIR, so that install rules that write a path (the desktop entry's) see /usr, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TARVIX_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(NOT TARVIX_HOMEPAGE_IS_PLACEHOLDER)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TARVIX_HOMEPAGE})
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarvix plays the recordings of a two-channel (front and rear) car camera
from its memory card: both channels side by side and in step, with the
vehicle's position, speed and G-sensor values, a G-sensor graph and a map.
It saves snapshots, copies recordings to the desktop and edits the
camera's settings file on the card.
.
The package also holds tarvix-telemetry, which prints a recording's
position, speed and G-sensor samples as CSV or GPX, and tarvix-export,
which makes an evidence clip of both cameras with the time, speed and
position burned in.")
# Loaded at run time, so no library link names them: the media library's demultiplexer, decoders and video output
# plug-ins, and a font for the Korean texts. The binaries' own libraries are added when the package is made
# (cmake/package-depends.cmake): CPack's own dpkg-shlibdeps step probes every file of the package, hundreds of skin
# images included, with a process or two each, which takes minutes on a busy machine. libvlc-bin keeps the media
# library's plug-in cache (plugins.dat) up to date through its trigger: without the cache every start of a player
# loads all ~370 plug-ins and their libraries, about 50 MB and 60-120 ms before the window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "vlc-plugin-base, vlc-plugin-video-output, libvlc-bin, fonts-nanum, libjs-leaflet")
# Read by cpack, which sees only CPACK_ variables: the file that lists the binaries whose libraries go into Depends.
set(TARVIX_PACKAGE_BINARIES "$<TARGET_FILE:tarvix>;$<TARGET_FILE:tarvix_browser>;$<TARGET_FILE:tarvix_export_module>")
foreach(tool IN LISTS TARVIX_INSTALLED_TOOLS)
  string(APPEND TARVIX_PACKAGE_BINARIES ";$<TARGET_FILE:${tool}>")
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/package-binaries.cmake
     CONTENT "set(TARVIX_PACKAGE_BINARIES \"${TARVIX_PACKAGE_BINARIES}\")\n")
set(CPACK_TARVIX_BINARIES_FILE ${CMAKE_BINARY_DIR}/package-binaries.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/package-depends.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package-strip.cmake)
# The format button hands the card to this disk utility; the safe-removal button asks udisks.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-disk-utility")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udisks2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)

# Everything the package holds that the build makes; cpack itself builds nothing.
add_custom_target(package_contents DEPENDS compressed_docs)
add_dependencies(package_contents tarvix ${TARVIX_INSTALLED_TOOLS})

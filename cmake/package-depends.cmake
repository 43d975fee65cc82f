# Read by cpack before it makes the package: adds the shared libraries of the shipped binaries, as dpkg-shlibdeps
# names their Debian packages, to Depends.
include(${CPACK_TARVIX_BINARIES_FILE})
set(work ${CPACK_PACKAGE_DIRECTORY}/shlibdeps)
# dpkg-shlibdeps works in a source package's folder: a control file naming one binary package is all it reads.
file(WRITE ${work}/debian/control "Source: tarvix\n\nPackage: tarvix\nArchitecture: any\n")
set(arguments -O)
foreach(binary IN LISTS TARVIX_PACKAGE_BINARIES)
  list(APPEND arguments -e ${binary})
endforeach()
execute_process(COMMAND dpkg-shlibdeps ${arguments} WORKING_DIRECTORY ${work}
                OUTPUT_VARIABLE substitutions ERROR_VARIABLE problems RESULT_VARIABLE failed)
if(failed OR NOT substitutions MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps (package dpkg-dev) could not list the libraries:\n${problems}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")

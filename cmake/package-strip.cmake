# Run by cpack on the staged files before it packs them: the binaries lose the compilers' notes (.comment), which
# Debian's own packaging strips too and which only tell which compiler built them.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/tarvix/*")
foreach(file IN LISTS staged)
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND objcopy --remove-section=.comment ${file} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "objcopy could not strip ${file}")
    endif()
  endif()
endforeach()

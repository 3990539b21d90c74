# The release package, Pixtape-<version>-win64.zip: the program and its read-me at the
# top of the archive, so that unpacking it gives a folder the program keeps its settings
# in. `cpack` in the Windows build makes it (scripts/package.sh from Linux); the version
# is the project's.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(pxpackage_system win64)
else()
  set(pxpackage_system win32)
endif()

# Windows line ends: older Notepads show a file without them as one line.
configure_file(${PROJECT_SOURCE_DIR}/docs/README.txt.in ${CMAKE_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(TARGETS Pxtape RUNTIME DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Pixtape)
set(CPACK_PACKAGE_VENDOR Pixtape)
set(CPACK_PACKAGE_FILE_NAME Pixtape-${PROJECT_VERSION}-${pxpackage_system})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)

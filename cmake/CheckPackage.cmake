# ctest's package.contents: makes the release package from the Windows build and checks
# that it holds exactly the program and its read-me, the program being the one built and
# carrying the project's version, the read-me with Windows line ends.
#   cmake -DWIN_DIR=<Windows build> -DOUT_DIR=<scratch folder> -DVERSION=<x.y.z>
#         -P CheckPackage.cmake
cmake_minimum_required(VERSION 3.20)
foreach(variable IN ITEMS WIN_DIR OUT_DIR VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckPackage.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR}/unpacked)
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${WIN_DIR}/CPackConfig.cmake
                        -B ${OUT_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${output}")
endif()

set(zip ${OUT_DIR}/Pixtape-${VERSION}-win64.zip)
if(NOT EXISTS ${zip})
  file(GLOB made ${OUT_DIR}/*.zip)
  message(FATAL_ERROR "no ${zip}; cpack made: ${made}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip}
                RESULT_VARIABLE status OUTPUT_VARIABLE listing)
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" entries "${listing}")
list(SORT entries)
if(NOT status EQUAL 0 OR NOT entries STREQUAL "Pxtape.exe;README.txt")
  message(FATAL_ERROR "the package holds [${entries}] instead of [Pxtape.exe;README.txt]")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip}
                WORKING_DIRECTORY ${OUT_DIR}/unpacked RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the package cannot be unpacked")
endif()

file(SHA256 ${OUT_DIR}/unpacked/Pxtape.exe packed)
file(SHA256 ${WIN_DIR}/app/Pxtape.exe built)
if(NOT packed STREQUAL built)
  message(FATAL_ERROR "the package's Pxtape.exe is not ${WIN_DIR}/app/Pxtape.exe")
endif()

# A file's bytes as hexadecimal pairs, each followed by "-": a search for "0d-0a-" then
# finds whole bytes only.
function(read_bytes path out)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "(..)" "\\1-" bytes "${hex}")
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

# The version resource's text "3, 0, 1, 0" (UTF-16) for project version 3.0.1: a
# version changed in one place only shows here.
string(REPLACE "." ", " text "${VERSION}, 0")
string(HEX "${text}" hex)
string(REGEX REPLACE "(..)" "\\1-00-" wide "${hex}")
read_bytes(${OUT_DIR}/unpacked/Pxtape.exe image)
string(FIND "${image}" "${wide}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "Pxtape.exe's version resource does not say \"${text}\"")
endif()

read_bytes(${OUT_DIR}/unpacked/README.txt readme)
string(REGEX MATCHALL "0a-" line_feeds "${readme}")
string(REGEX MATCHALL "0d-0a-" line_ends "${readme}")
list(LENGTH line_feeds feeds)
list(LENGTH line_ends crlfs)
if(feeds EQUAL 0 OR NOT feeds EQUAL crlfs)
  message(FATAL_ERROR "README.txt has ${feeds} line feeds, ${crlfs} of them after a CR")
endif()
message(STATUS "${zip}: Pxtape.exe (version ${text}) and README.txt")

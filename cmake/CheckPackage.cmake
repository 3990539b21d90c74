# ctest's package.contents: makes the release package from the Windows build and checks
# that it holds exactly the program and its read-me, the program being the one built,
# carrying the project's version, stripped (no symbol table, no debug sections) and at
# most 400 KB, the read-me with Windows line ends.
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

# The small download: symbols and debug sections would more than double the program.
set(exe ${OUT_DIR}/unpacked/Pxtape.exe)
file(SIZE ${exe} size)
# 400 KB read the stricter way, as 400,000 bytes.
set(limit 400000)
if(size GREATER limit)
  message(FATAL_ERROR "Pxtape.exe has ${size} bytes, more than 400 KB (${limit} bytes); "
                      "a size map: link it with -Wl,-Map,FILE")
endif()

# A little-endian number of `length` bytes at `offset` in the file.
function(read_number path offset length out)
  file(READ ${path} hex OFFSET ${offset} LIMIT ${length} HEX)
  string(REGEX MATCHALL ".." bytes "${hex}")
  list(REVERSE bytes)
  list(JOIN bytes "" hex)
  math(EXPR value "0x0${hex}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

read_number(${exe} 60 4 pe)
file(READ ${exe} signature OFFSET ${pe} LIMIT 4 HEX)
if(NOT signature STREQUAL "50450000")
  message(FATAL_ERROR "Pxtape.exe is no PE image")
endif()
math(EXPR coff "${pe} + 4")
math(EXPR field "${coff} + 2")
read_number(${exe} ${field} 2 section_count)
math(EXPR field "${coff} + 8")
read_number(${exe} ${field} 4 symbol_table)
math(EXPR field "${coff} + 12")
read_number(${exe} ${field} 4 symbol_count)
math(EXPR field "${coff} + 16")
read_number(${exe} ${field} 2 optional_size)
if(NOT symbol_table EQUAL 0 OR NOT symbol_count EQUAL 0)
  message(FATAL_ERROR "Pxtape.exe is not stripped: a symbol table of ${symbol_count} symbols")
endif()
# Debug sections are named .debug_*, or by a long name in the symbol table's string table
# ("/4"), which a stripped image no longer has.
math(EXPR last "${section_count} - 1")
foreach(i RANGE ${last})
  math(EXPR header "${coff} + 20 + ${optional_size} + 40 * ${i}")
  file(READ ${exe} name OFFSET ${header} LIMIT 8 HEX)
  if(name MATCHES "^2e6465627567" OR name MATCHES "^2f")
    message(FATAL_ERROR "Pxtape.exe is not stripped: section ${i} is a debug section")
  endif()
endforeach()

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
message(STATUS "${zip}: Pxtape.exe (version ${text}, ${size} bytes, stripped) and README.txt")

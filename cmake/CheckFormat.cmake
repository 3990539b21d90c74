# cmake -DCLANG_FORMAT=<program> -DSOURCE_DIR=<tree> -P CheckFormat.cmake
# Fails, naming each file, when a C++ source is not laid out as .clang-format says.
# Fix with: clang-format -i <file>...
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "no clang-format (Debian package clang-format); scripts/setup.sh installs it")
endif()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
     ${SOURCE_DIR}/framework/*.cpp ${SOURCE_DIR}/framework/*.h
     ${SOURCE_DIR}/measure/*.cpp ${SOURCE_DIR}/measure/*.h
     ${SOURCE_DIR}/res/*.h
     ${SOURCE_DIR}/settings/*.cpp ${SOURCE_DIR}/settings/*.h
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
     ${SOURCE_DIR}/ui/*.cpp ${SOURCE_DIR}/ui/*.h)
list(SORT sources)
set(unformatted)
foreach(source IN LISTS sources)
  execute_process(
    COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${source}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    list(APPEND unformatted ${source})
  endif()
endforeach()
list(LENGTH sources checked)
if(unformatted)
  list(JOIN unformatted "\n  " shown)
  message(FATAL_ERROR "not laid out as .clang-format says:\n  ${shown}\n"
                      "fix with: clang-format -i <file>...")
endif()
message(STATUS "${checked} sources laid out as .clang-format says")

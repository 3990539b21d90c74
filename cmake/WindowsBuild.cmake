# The Windows build inside the native one: the native configuration cross-builds the
# program and the end-to-end driver into ${CMAKE_BINARY_DIR}/win with mingw-w64, and
# registers the end-to-end tests, which run the driver under Wine on a private X
# display (scripts/display.sh).
include(ExternalProject)

set(PXTAPE_MINGW_TOOLCHAIN ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake)
find_program(PXTAPE_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT PXTAPE_MINGW_CXX)
  message(STATUS "Windows build skipped: no x86_64-w64-mingw32-g++-posix "
                 "(Debian package g++-mingw-w64-x86-64); scripts/setup.sh installs it")
  return()
endif()

set(PXTAPE_WIN_DIR ${CMAKE_BINARY_DIR}/win)
ExternalProject_Add(pixtape_win
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PXTAPE_WIN_DIR}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PXTAPE_MINGW_TOOLCHAIN}
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_CONFIGURE ON
  USES_TERMINAL_BUILD ON
)

# The same Windows build once more with clang and lld (cmake/clang-mingw-w64-x86_64.cmake)
# into ${CMAKE_BINARY_DIR}/win-clang, warnings as errors in both: code that only one
# compiler takes fails the build at once. Only the mingw-w64 build is tested under Wine.
find_program(PXTAPE_CLANG clang++)
find_program(PXTAPE_LLD ld.lld)
if(PXTAPE_CLANG AND PXTAPE_LLD)
  set(PXTAPE_WIN_CLANG_DIR ${CMAKE_BINARY_DIR}/win-clang)
  ExternalProject_Add(pixtape_win_clang
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${PXTAPE_WIN_CLANG_DIR}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/clang-mingw-w64-x86_64.cmake
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_CONFIGURE ON
    USES_TERMINAL_BUILD ON
  )
else()
  message(STATUS "Windows build with clang skipped: no clang++ or ld.lld "
                 "(Debian packages clang, lld); scripts/setup.sh installs them")
endif()

# The unit tests read the program's PE header (tests/unit/pe_image_test.cpp).
if(TARGET pximage)
  target_compile_definitions(pximage PRIVATE PXTAPE_EXE="${PXTAPE_WIN_DIR}/app/Pxtape.exe")
  if(PXTAPE_WIN_CLANG_DIR)
    target_compile_definitions(pximage PRIVATE
      PXTAPE_CLANG_EXE="${PXTAPE_WIN_CLANG_DIR}/app/Pxtape.exe")
  endif()
endif()

# The compiled resources checked against the layouts the program relies on
# (res/tools/rescheck.py), through the Windows build's own target.
add_test(NAME res.check
         COMMAND ${CMAKE_COMMAND} --build ${PXTAPE_WIN_DIR} --target pxres_check)
# The release package (cmake/Package.cmake), made from the Windows build and read back.
add_test(NAME package.contents
         COMMAND ${CMAKE_COMMAND} -DWIN_DIR=${PXTAPE_WIN_DIR}
                 -DOUT_DIR=${CMAKE_BINARY_DIR}/package-check -DVERSION=${PROJECT_VERSION}
                 -P ${PROJECT_SOURCE_DIR}/cmake/CheckPackage.cmake)
# Both work in the Windows build's tree: one at a time.
set_tests_properties(res.check PROPERTIES
  TIMEOUT 120 LABELS resources RESOURCE_LOCK pixtape_win_tree)
set_tests_properties(package.contents PROPERTIES
  TIMEOUT 120 LABELS package RESOURCE_LOCK pixtape_win_tree)

# ---------------------------------------------------------------------------
# End-to-end tests

find_program(PXTAPE_WINE64 wine64 HINTS /usr/lib/wine)
find_program(PXTAPE_XVFB Xvfb)
find_program(PXTAPE_OPENBOX openbox)
if(NOT PXTAPE_WINE64 OR NOT PXTAPE_XVFB OR NOT PXTAPE_OPENBOX)
  message(STATUS "End-to-end tests skipped: they need wine64, Xvfb and openbox; "
                 "scripts/setup.sh installs them")
  return()
endif()

set(e2e_dir ${CMAKE_BINARY_DIR}/e2e)
set(e2e_display ${PROJECT_SOURCE_DIR}/scripts/display.sh)
set(e2e_driver ${PXTAPE_WIN_DIR}/tests/e2e/pxtape_e2e.exe)
# The driver takes a Windows path; Wine maps the Unix root to drive Z:.
string(REPLACE "/" "\\" e2e_program "Z:${PXTAPE_WIN_DIR}/app/Pxtape.exe")

# The environments the suites run in, each a display of its own with its own Wine prefix,
# fixture and lock, so that suites of different environments may run beside each other.
# A suite runs in the first environment whose prefix (e2e_<name>_suites) its name begins
# with; the ordinary one, last, takes the rest. e2e_<name>_options are display.sh's.
set(e2e_environments two_monitors left_monitor high_dpi wine_fonts display)
set(e2e_two_monitors_suites TwoMonitors)
set(e2e_two_monitors_options --monitors 1280x1024,1024x768)
# The same monitors with the right one primary: the left one at negative coordinates.
set(e2e_left_monitor_suites LeftMonitor)
set(e2e_left_monitor_options --monitors 1280x1024,1024x768 --primary 2)
set(e2e_high_dpi_suites HighDpi)
set(e2e_high_dpi_options --logpixels 144)
# Wine's own fonts, with Windows' metrics, where the others have the system's stand-ins.
set(e2e_wine_fonts_suites WineFonts)
set(e2e_wine_fonts_options --wine-fonts)

# One ctest entry per test suite, found in the sources. A suite whose name, after the
# prefix of its environment, begins with "Japanese" runs under a Japanese locale, from
# which Wine takes the UI language that the program (started by the driver) inherits;
# every other suite under English, but for the "SplitLocale" suites below.
file(GLOB e2e_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/e2e/*_test.cpp)
set(e2e_suites)
foreach(source IN LISTS e2e_sources)
  file(STRINGS ${source} declarations REGEX "^(TEST|TEST_F|TEST_P)\\(")
  foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE "^TEST(_F|_P)?\\( *([A-Za-z0-9_]+).*" "\\2" suite "${declaration}")
    list(APPEND e2e_suites ${suite})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES e2e_suites)

foreach(name IN LISTS e2e_environments)
  set(suite_prefix "${e2e_${name}_suites}")
  set(options ${e2e_${name}_options})
  # The ordinary environment keeps the names it always had.
  if(name STREQUAL "display")
    set(test_prefix e2e)
    set(fixture e2e_display)
    set(work ${e2e_dir})
  else()
    set(test_prefix e2e.${name})
    set(fixture e2e_display_${name})
    set(work ${e2e_dir}/${name})
  endif()
  set(state ${work}/display.env)

  set(suites)
  foreach(suite IN LISTS e2e_suites)
    if(suite_prefix STREQUAL "" OR suite MATCHES "^${suite_prefix}")
      list(APPEND suites ${suite})
    endif()
  endforeach()
  if(suites)
    list(REMOVE_ITEM e2e_suites ${suites})
  else()
    continue()
  endif()

  add_test(NAME ${test_prefix}.display.start
           COMMAND bash ${e2e_display} start ${state} ${work}/prefix ${options})
  add_test(NAME ${test_prefix}.display.stop COMMAND bash ${e2e_display} stop ${state})
  # Labelled with the suites: `ctest -LE e2e` then starts no display at all.
  set_tests_properties(${test_prefix}.display.start PROPERTIES
    FIXTURES_SETUP ${fixture} RESOURCE_LOCK ${fixture} TIMEOUT 600 LABELS e2e)
  set_tests_properties(${test_prefix}.display.stop PROPERTIES
    FIXTURES_CLEANUP ${fixture} RESOURCE_LOCK ${fixture} TIMEOUT 120 LABELS e2e)

  foreach(suite IN LISTS suites)
    add_test(NAME e2e.${suite}
             COMMAND bash ${e2e_display} run ${state} --
                     ${PXTAPE_WINE64} ${e2e_driver} "--pxtape=${e2e_program}"
                     "--gtest_filter=${suite}.*:*/${suite}.*")
    set(unprefixed ${suite})
    if(suite_prefix)
      string(REGEX REPLACE "^${suite_prefix}" "" unprefixed ${suite})
    endif()
    if(unprefixed MATCHES "^Japanese")
      set(locale ja_JP.UTF-8)
    else()
      set(locale C.UTF-8)
    endif()
    set_tests_properties(e2e.${suite} PROPERTIES
      FIXTURES_REQUIRED ${fixture}
      RESOURCE_LOCK ${fixture}
      ENVIRONMENT "LANG=${locale};LC_ALL=${locale}"
      TIMEOUT 300
      LABELS e2e)
    # A suite whose name, after the prefix of its environment, begins with "SplitLocale"
    # runs with the Japanese UI language of LANG over the Western code page of LC_CTYPE,
    # as on an English Windows whose display language is Japanese.
    if(unprefixed MATCHES "^SplitLocale")
      set_tests_properties(e2e.${suite} PROPERTIES
        ENVIRONMENT "LANG=ja_JP.UTF-8;LC_CTYPE=C.UTF-8"
        ENVIRONMENT_MODIFICATION "LC_ALL=unset:")
    endif()
  endforeach()
endforeach()

# The unit tests once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a tree of their own (${CMAKE_BINARY_DIR}/sanitized).
# One ctest entry configures and builds that tree and runs the tests in it, so the
# work happens beside the end-to-end tests rather than before them. A finding stops
# the tests (no recovery) and fails the entry, and so does a leak.

set(PXTAPE_SANITIZER_FLAGS
    "-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer")
set(sanitized_dir ${CMAKE_BINARY_DIR}/sanitized)

add_test(NAME unit.sanitized
         COMMAND ${CMAKE_CTEST_COMMAND}
                 --build-and-test ${PROJECT_SOURCE_DIR} ${sanitized_dir}
                 --build-generator ${CMAKE_GENERATOR}
                 --build-makeprogram ${CMAKE_MAKE_PROGRAM}
                 --build-noclean
                 --build-target pxunit
                 --build-options
                   -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
                   -DCMAKE_BUILD_TYPE=Debug
                   "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g"
                   "-DCMAKE_CXX_FLAGS=${PXTAPE_SANITIZER_FLAGS}"
                   "-DCMAKE_EXE_LINKER_FLAGS=${PXTAPE_SANITIZER_FLAGS}"
                   -DPXTAPE_WINDOWS_BUILD=OFF
                   -DPXTAPE_SANITIZED_UNIT_TESTS=OFF
                 --test-command ${sanitized_dir}/tests/unit/pxunit --gtest_brief=1)
set_tests_properties(unit.sanitized PROPERTIES
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1"
  TIMEOUT 1800
  LABELS sanitized)

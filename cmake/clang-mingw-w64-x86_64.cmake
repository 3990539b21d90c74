# The same cross build with Debian's clang and lld: the same target, with the mingw-w64
# headers and libraries as the sysroot and the C++ library, start-up files and runtime
# of the mingw-w64 GCC that the first build uses (cmake/mingw-w64-x86_64.cmake). Clang 14
# does not find that GCC's folder by itself (Debian names it 12-posix, which clang does
# not read as a version), so GCC is asked where it is.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${triplet})
set(CMAKE_CXX_COMPILER_TARGET ${triplet})
set(CMAKE_RC_COMPILER ${triplet}-windres)

execute_process(COMMAND ${triplet}-g++-posix -print-libgcc-file-name
                OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${libgcc}")
  message(FATAL_ERROR "${triplet}-g++-posix does not say where its libgcc is")
endif()
get_filename_component(gcc_dir ${libgcc} DIRECTORY)

set(CMAKE_SYSROOT /usr/${triplet})
set(cxx_include ${gcc_dir}/include/c++)
set(CMAKE_CXX_FLAGS_INIT "-stdlib++-isystem ${cxx_include} -stdlib++-isystem ${cxx_include}/${triplet} -stdlib++-isystem ${cxx_include}/backward")
# -B: crtbegin.o and crtend.o; the posix thread model's libstdc++ needs winpthread, which
# lld finds wherever it stands on the line.
set(link_flags "-fuse-ld=lld -B${gcc_dir} -L${gcc_dir} -lpthread")
set(CMAKE_EXE_LINKER_FLAGS_INIT ${link_flags})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${link_flags})
set(CMAKE_MODULE_LINKER_FLAGS_INIT ${link_flags})

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Compiles the Windows sources with clang for the mingw-w64 target, to keep
# them free of what only GCC accepts. Clang has no C++ library of its own
# for this target here, so it takes the one of the GCC cross toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_RC_COMPILER ${triple}-windres)

file(GLOB gcc_cxx_headers /usr/lib/gcc/${triple}/*-posix/include/c++)
list(GET gcc_cxx_headers 0 gcc_cxx_headers)
set(CMAKE_CXX_FLAGS_INIT "-isystem ${gcc_cxx_headers} -isystem ${gcc_cxx_headers}/${triple}")

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Only compiling is checked: linking would need clang to find the GCC
# toolchain's runtime.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

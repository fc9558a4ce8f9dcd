# Cross-builds 64-bit Windows binaries on Debian with the MinGW-w64 toolchain
# (g++-mingw-w64-x86-64-posix). The posix thread model gives std::mutex and std::thread.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVO_MINGW_PREFIX}-windres)

# Headers and libraries come from the toolchain's own tree and the prefixes the build names
# (CMAKE_PREFIX_PATH); programs (cmake helpers, code generators) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KORVO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

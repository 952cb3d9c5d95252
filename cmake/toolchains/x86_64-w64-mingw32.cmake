# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads):
#   cmake -S . -B DIR --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake -DBGI_WINDOWS_DEPS=PREFIX
# (scripts/build-windows.sh does this, with the libraries built first).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(BGI_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

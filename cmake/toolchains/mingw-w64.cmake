# What both Windows toolchains share (included by x86_64-w64-mingw32.cmake and
# i686-w64-mingw32.cmake, which set BGI_MINGW_TRIPLE first): Debian's MinGW-w64 cross
# compilers of the posix threads variant, the libraries built for the target
# (BGI_WINDOWS_DEPS: FreeType, libpng; scripts/build-windows.sh makes them), and Wine to
# run the programs built (tests, discovery of test cases).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${BGI_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BGI_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BGI_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${BGI_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${BGI_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# The target's libraries: MinGW's own, then those built for it (BGI_WINDOWS_DEPS, given
# on the command line: the prefixes, a list, of FreeType, libpng and GoogleTest built
# for Windows).
# Static libraries are preferred, so programs need no DLL of them.
set(CMAKE_FIND_ROOT_PATH /usr/${BGI_MINGW_TRIPLE} ${BGI_WINDOWS_DEPS})
set(CMAKE_FIND_LIBRARY_SUFFIXES .a .dll.a .lib)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config looks only at the target's modules. (The test projects CMake builds while
# it checks the compilers read this file too, in the same process: they get the prefix
# passed on, so that they do not reset the environment.)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BGI_WINDOWS_DEPS)
if(BGI_WINDOWS_DEPS)
  set(bgi_pkg_config_dirs)
  foreach(prefix IN LISTS BGI_WINDOWS_DEPS)
    list(APPEND bgi_pkg_config_dirs "${prefix}/lib/pkgconfig")
  endforeach()
  list(APPEND bgi_pkg_config_dirs "/usr/${BGI_MINGW_TRIPLE}/lib/pkgconfig")
  string(JOIN ":" bgi_pkg_config_dirs ${bgi_pkg_config_dirs})
  set(ENV{PKG_CONFIG_LIBDIR} "${bgi_pkg_config_dirs}")
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# Programs and the DLL carry the C++ runtime, libgcc and winpthreads inside, so they run
# with no MinGW DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Programs built run under Wine: its prefix sits in the build folder unless WINEPREFIX
# names another (scripts/build-windows.sh sets it).
# 64-bit programs run under wine64 itself; 32-bit ones need Wine's 32-bit loader (wine32).
if(BGI_MINGW_TRIPLE MATCHES "^x86_64")
  find_program(BGI_WINE NAMES wine64 PATHS /usr/lib/wine REQUIRED)
else()
  find_program(BGI_WINE NAMES wine PATHS /usr/lib/wine REQUIRED)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${BGI_WINE})

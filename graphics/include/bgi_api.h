// BGI_API marks each operation of graphics.h, conio.h and dos.h: the library's only
// exported symbols. The shared library is built with hidden visibility, so on ELF
// (GCC and Clang) BGI_API gives these operations default visibility. On Windows it is
// to export them from the DLL that builds them (BGI_BUILD) and import them into the
// programs that use it; a program that links the static library defines BGI_STATIC
// (the static targets of the build and of its CMake package do it for it).
#pragma once

#ifndef BGI_API
#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(BGI_STATIC)
#define BGI_API
#elif defined(BGI_BUILD)
#define BGI_API __declspec(dllexport)
#else
#define BGI_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define BGI_API __attribute__((visibility("default")))
#else
#define BGI_API
#endif
#endif

// The record of a test program: what reaches the program, one line each, written to
// the file that its one argument names and flushed at once, for the test to read as it
// grows.
#pragma once

#include <cstdio>

namespace record {

inline std::FILE*& file() {
  static std::FILE* f = nullptr;
  return f;
}

// Opens the record the program's argument names; false, having said why on stderr,
// when there is no such argument or the file cannot be written.
inline bool open(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s RECORD-FILE\n", argv[0]);
    return false;
  }
  file() = std::fopen(argv[1], "w");
  if (file() == nullptr) std::perror(argv[1]);
  return file() != nullptr;
}

// One line: `format` with up to three numbers.
inline void note(const char* format, int a = 0, int b = 0, int c = 0) {
  std::fprintf(file(), format, a, b, c);
  std::fputc('\n', file());
  std::fflush(file());
}

}  // namespace record

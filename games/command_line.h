// What a game answers on its command line before it opens its window: --help (how to
// play, in short) and --version; any other argument is a usage error (status 2).
// Without arguments the game starts as always.
#pragma once

#include <cstdio>
#include <cstring>

#include "graphics.h"

namespace games {

// Returns -1 when the game is to start, else the status to end with.
inline int answer_command_line(int argc, char** argv, const char* name, const char* help) {
  if (argc < 2) return -1;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("Usage: %s [--help | --version]\n%s", name, help);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (Chalk) %s\n", name, BGI_VERSION);
    return 0;
  }
  std::fprintf(stderr, "%s: takes no argument '%s' (try %s --help)\n", name, argv[1], name);
  return 2;
}

}  // namespace games

// chalk record: not yet written.
#include <cstdio>

#include "commands.h"

int command_record(int, char**) {
  std::fputs("chalk record: not in this build\n", stderr);
  return 2;
}

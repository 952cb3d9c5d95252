// The handler at the program's end on Linux (see program_end.h): glibc's on_exit.
#include <stdlib.h>

#include "port/program_end.h"

namespace plat::port {
namespace {
void (*registered)(int) = nullptr;
void trampoline(int status, void*) { registered(status); }
}  // namespace

bool when_program_ends(void (*handler)(int status)) {
  registered = handler;
  return ::on_exit(trampoline, nullptr) == 0;
}

}  // namespace plat::port

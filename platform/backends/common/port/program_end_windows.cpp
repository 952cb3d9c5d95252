// The handler at the program's end on Windows (see program_end.h): the C runtime's exit
// handlers get no status, so none is registered; the process's exit code tells it.
#include "port/program_end.h"

namespace plat::port {

bool when_program_ends(void (*)(int status)) { return false; }

}  // namespace plat::port

// A handler that runs when the program ends, however it ends through the C library
// (a return from main, exit, the library's own ends), given the exit status.
// program_end_posix.cpp uses glibc's on_exit. Windows' C runtime hands its handlers no
// status, so there program_end_windows.cpp registers nothing (when_program_ends returns
// false) and the status is the process's exit code alone.
#pragma once

namespace plat::port {

// Registers the handler; false where the system cannot tell handlers the status.
bool when_program_ends(void (*handler)(int status));

}  // namespace plat::port

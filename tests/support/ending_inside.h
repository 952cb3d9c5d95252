// A test whose waiting call ended the program would end with status 0 too, which looks
// like a pass: while a case runs, the program's end is a failure (a line on stderr and
// status 97). A case that should end the program runs it in a child of its own
// (EXPECT_EXIT) and says so there with case_ends().
#pragma once

#include <cstdio>
#include <cstdlib>

namespace support {

namespace ending_inside_detail {
inline bool running = false;
inline void ended() {
  if (!running) return;
  std::fputs("the program ended inside the case\n", stderr);
  std::_Exit(97);
}
}  // namespace ending_inside_detail

// From here until case_ends(), the program's end fails the case; false when the exit
// handler that says so cannot be registered.
inline bool case_begins() {
  static const bool registered = std::atexit(ending_inside_detail::ended) == 0;
  ending_inside_detail::running = true;
  return registered;
}
inline void case_ends() { ending_inside_detail::running = false; }

}  // namespace support

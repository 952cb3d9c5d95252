// Rules that every backend and the platform above it share: the frame that the window
// system draws around a window's client area, and the statuses a program ends with.
// Nothing here depends on anything else, so the platform's own interface can name them.
#pragma once

namespace plat {

// The frame around the client area: 4 pixels on each side and a 19-pixel caption. A
// window's outer size is its client size plus these.
inline constexpr int frame_width = 8;
inline constexpr int frame_height = 27;

// How a program of the library ends, whichever layer ends it.
enum ExitStatus : int {
  exit_closed = 0,          // the window was closed (the program's own status otherwise)
  exit_no_window = 1,       // no window can be shown: no display, or none was ever opened
  exit_bad_setting = 2,     // a BGI_* setting or a line of the script is malformed
  exit_script_used_up = 3,  // the headless script ended while the program waited for input
};

}  // namespace plat

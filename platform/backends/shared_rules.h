// Rules that every backend and the platform above it share: the frame that the window
// system draws around a window's client area, the largest side of a screen or a client
// area, the statuses a program ends with, and the keys that the key messages name.
// Nothing here depends on anything else, so the platform's own interface can name them.
#pragma once

namespace plat {

// The frame around the client area: 4 pixels on each side and a 19-pixel caption. A
// window's outer size is its client size plus these.
inline constexpr int frame_width = 8;
inline constexpr int frame_height = 27;

// The largest side, in pixels, of a screen (the headless BGI_SCREEN) and of a window's
// client area (what a window is opened or resized to); sizes beyond are taken as this.
inline constexpr int largest_side = 16384;

// How a program of the library ends, whichever layer ends it.
enum ExitStatus : int {
  exit_closed = 0,          // the window was closed (the program's own status otherwise)
  exit_no_window = 1,       // no window can be shown: no display, or none was ever opened
  exit_display_lost = 1,    // the display went away under the open window
  exit_bad_setting = 2,     // a BGI_* setting or a line of the script is malformed
  exit_script_used_up = 3,  // the headless script ended while the program waited for input
  // A headless snapshot or reply line cannot be written: like a bad setting, what the
  // run was asked to produce cannot be had, so it has the same status.
  exit_cannot_write = exit_bad_setting,
  exit_out_of_memory = 4,   // the window system ran out of memory (its surface, its script)
};

// Keys that carry no character; a key press with a character uses `Key::none` unless
// the backend knows the key's identity. `center` is the keypad's 5 without Num Lock.
// Key messages carry these as their key code (the window system's virtual keys).
enum class Key : int {
  none = 0,
  escape, enter, tab, backspace, space,
  left, right, up, down, home, end, page_up, page_down, insert, del,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  shift, ctrl, alt,
  other,
  center,
  // Letters and digits, where the backend knows which key gave the character (their
  // characters come as for any key), and the mouse buttons, whose state the keyboard's
  // state includes.
  letter_a,
  letter_z = letter_a + 25,
  digit_0,
  digit_9 = digit_0 + 9,
  left_button,
  right_button,
  middle_button,
};

}  // namespace plat

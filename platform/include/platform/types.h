// Basic types of the platform layer: rectangles, colour references, messages and the
// handles of windows, device contexts and drawing objects.
#pragma once

#include <cstdint>

namespace plat {

// A rectangle: columns left..right-1, rows top..bottom-1 (right and bottom exclusive).
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
  int x = 0, y = 0;
};

// A run of columns left..left + length - 1 of one row (length 0: none).
struct Span {
  int left = 0, length = 0;
};

// Boxes and points of figures whose coordinates come from sums such as x + radius, so
// they may lie anywhere within twice the int range; the rasterizer clips them to the
// target before any per-pixel work.
struct WideRect {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};
struct WidePoint {
  std::int64_t x = 0, y = 0;
};

// What the start and end points of an arc or a pie are: points that its rays go
// through, or pixels of the figure itself (the rasterizer's arc and pie tell the rule).
enum class ArcEnds { rays, pixels };

// A colour reference: either a direct colour, 0x00RRGGBB, or a palette-index colour
// (top byte 1, entry number in the low 16 bits) that means the colour of that entry
// of the palette selected into the device context it is used on.
using Colour = std::uint32_t;
constexpr Colour rgb(unsigned r, unsigned g, unsigned b) {
  return ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr Colour palette_index(unsigned entry) { return 0x01000000u | (entry & 0xFFFFu); }
constexpr bool is_palette_index(Colour c) { return (c >> 24) == 1; }

class Window;
class Dc;
class Object;
class Bitmap;
class Brush;
class Pen;
class Palette;
class Font;

// Message numbers. Each is the window system's message of the same meaning.
namespace msg {
enum : unsigned {
  null = 0,
  create,           // the window has been made
  destroy,          // the window is being destroyed
  size,             // lparam: client width (low 16 bits) and height (high 16 bits)
  paint,            // (part of) the client area needs repainting
  close,            // the close box was pressed
  quit,             // wparam: the exit code given to post_quit_message
  set_focus,        // the window got the keyboard focus
  kill_focus,       // the window lost the keyboard focus
  palette_changed,  // wparam: the window whose palette realisation changed the system palette
  key_down,         // wparam: key code (Key, shared_rules.h); lparam: character 0..255 or -1
  key_up,           // wparam: key code
  character,        // wparam: character code 0..255 (made by translate_message)
  timer,            // wparam: timer id
  mouse_move,       // lparam: x (low 16 bits), y (high 16 bits); wparam: button flags
  left_button_down,
  left_button_up,
  right_button_down,
  right_button_up,
  middle_button_down,
  middle_button_up,
  user = 0x400,  // first number free for programs
};
}  // namespace msg

// Button state flags in the wparam of mouse messages.
inline constexpr unsigned mk_left = 0x1, mk_right = 0x2, mk_middle = 0x10;

struct Message {
  Window* window = nullptr;
  unsigned id = msg::null;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
  std::int64_t time_us = 0;
};

// Packs and unpacks the (x, y) and (width, height) pairs of message arguments.
constexpr std::intptr_t make_lparam(int low, int high) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                                    ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}
constexpr unsigned low_word(std::intptr_t v) { return static_cast<unsigned>(v) & 0xFFFFu; }
constexpr unsigned high_word(std::intptr_t v) { return (static_cast<unsigned>(v) >> 16) & 0xFFFFu; }

using WindowProc = std::intptr_t (*)(Window* window, unsigned message, std::uintptr_t wparam,
                                     std::intptr_t lparam);

// How platform calls report failure, all of them alike: a call that fails returns its
// failure value (false, nullptr, 0, or the invalid_ value its declaration names) and
// records why in last_error(); a call that succeeds leaves last_error() as it was. A
// null or destroyed window is invalid_window, any other null or unusable handle
// invalid_handle, any other value the call cannot take invalid_argument; the image file
// calls add file_not_found, bad_format and write_fault for their files. Answers that
// are no failure record nothing: is_window's false, get_message's false for the quit
// request, peek_message finding nothing, translate_message with no character to post,
// set_pixel's and get_pixel's invalid_colour for a point outside the bitmap, a null
// window for dispatch_message. One record comes from no failed call: an input event dropped
// because the input queue is full records queue_full during the get or peek that took
// it from the backend. Nothing is printed for a failure: stderr gets only the warning
// that no installed font could be found, and the backends' messages when a setting
// is bad, there is no display, or the window system's own memory runs out (its start,
// the window surface, the script), after which the program ends. Any other call that
// runs out of memory fails with out_of_memory, having made nothing.
//
// Error codes of last_error(); 0 means no error.
enum class Error : unsigned {
  none = 0,
  invalid_argument = 87,
  file_not_found = 2,  // a file to read cannot be opened
  bad_format = 11,     // a file's content is not what the call reads
  write_fault = 29,    // a file cannot be written
  invalid_window = 1400,
  class_already_exists = 1410,
  class_not_found = 1411,
  invalid_handle = 6,
  out_of_memory = 8,
  too_many_timers = 1405,
  queue_full = 1816,
};

// The last error that a platform operation of this thread recorded.
Error last_error();
void set_last_error(Error e);

}  // namespace plat

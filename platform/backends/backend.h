// The backend interface: the only place where pixels leave the program and where
// input, window events and time come from. Everything above it (windows, the message
// queue, timers, device contexts, the rasterizer) is written once for all backends.
//
// A backend includes nothing of the platform above it. It hands input and window
// events up through an EventSink, and it owns the window surface that the window's
// device context draws into.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "shared_rules.h"

namespace plat::backend {

// A 32-bit pixel buffer: pixels 0x00RRGGBB, top-down rows, `stride` pixels per row.
struct Surface {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// A rectangle of surface pixels: columns left..right-1, rows top..bottom-1.
struct Area {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Keys that carry no character: Key, in shared_rules.h (the messages carry it too).
using Key = plat::Key;

enum class Button : int { left = 0, right = 1, middle = 2 };

struct Event {
  // The window the event concerns (its number, as open_window was given it): for keys
  // the window that has the focus.
  int window = 0;
  enum class Kind {
    key_down,      // key, character (0..255, or -1 for a key with no character)
    key_up,        // key
    pointer_move,  // x, y in window client coordinates (may lie outside the client area)
    button_down,   // x, y, button
    button_up,     // x, y, button
    resized,       // width, height: the new client size (0 by 0 when minimised)
    exposed,       // the whole client area needs repainting
    close_box,     // the user asked to close the window
    focus_in,
    focus_out,
  };
  Kind kind{};
  int x = 0, y = 0;
  int width = 0, height = 0;
  Key key = Key::none;
  int character = -1;
  Button button = Button::left;
};

class EventSink {
 public:
  virtual void backend_event(const Event& event) = 0;

 protected:
  ~EventSink() = default;
};

// Time never passes backwards; `no_deadline` means "wait until an event comes".
inline constexpr std::int64_t no_deadline = INT64_MAX;

class Backend {
 public:
  virtual ~Backend() = default;

  // The receiver of all events; set once by the platform before anything else.
  virtual void set_sink(EventSink* sink) = 0;

  // The screen size in pixels (the desktop mode of the display).
  virtual void screen_size(int& width, int& height) = 0;

  // A program may have several windows open at once; each has a number, which the
  // platform gives it when it opens it (no two open windows share one) and which names
  // it in every call and event after.
  //
  // Opens and shows the window with a client area of the given size, its outer top
  // left corner at (left, top) of the screen (or maximised, filling the desktop).
  // Reports the client size it really got; false (nothing opened) when the backend
  // cannot show another window.
  virtual bool open_window(int window, const char* title, int left, int top, int width, int height,
                           bool maximised, int& client_width, int& client_height) = 0;
  virtual void close_window(int window) = 0;

  // The window surface as it is now (empty while minimised, or for no open window).
  virtual Surface surface(int window) = 0;

  // Shows the given areas of the window surface on the screen.
  virtual void present(int window, std::span<const Area> areas) = 0;

  // Tells the backend which bitmap the window was last repainted from.
  virtual void repainted_from(int window, const Surface& source) {
    (void)window;
    (void)source;
  }

  // The window the program works with now (its current window). A backend whose input
  // has no user to aim it (the headless script) sends input there by default.
  virtual void activate(int window) { (void)window; }

  // The clock, in microseconds from the backend's start.
  virtual std::int64_t now_us() = 0;

  // Hands up what is pending without letting time pass.
  virtual void poll() = 0;

  // Sleeps until at least one event has been handed up or the clock reaches
  // `deadline_us`, whichever comes first.
  virtual void wait(std::int64_t deadline_us) = 0;

  // The program polled and found nothing to retrieve.
  virtual void idle() = 0;

  // Plays a square wave of `hz` hertz on the sound device until the next tone or
  // silence (0 or less is silence). A backend without sound plays nothing.
  virtual void tone(int hz) { (void)hz; }
  virtual void silence() {}
};

// The table of backends, made from those this build has: `BGI_BACKEND` picks one by
// name; the first is the default.
struct Entry {
  const char* name;
  std::unique_ptr<Backend> (*make)();
  // Its start waits on a window system long enough (tens of milliseconds) for the
  // platform to do work of its own on a second thread meanwhile.
  bool slow_start = false;
};
std::span<const Entry> table();

// The entry that BGI_BACKEND names (the table's first when unset). A name that this
// build lacks is a bad setting.
const Entry& selected();
// Its backend, made.
std::unique_ptr<Backend> make_selected();

// Each backend's maker, defined by the backend's own part of the build: those of the
// backends this build has (backend_list.h, which the build makes from the list of
// backends, backends.cmake). A backend that is a module defines it inside its module,
// and in its own static library for the tests of its parts.
#define BGI_BACKEND(name, slow_start) std::unique_ptr<Backend> make_##name();
#define BGI_BACKEND_MODULE(name, slow_start) std::unique_ptr<Backend> make_##name();
#include "backend_list.h"
#undef BGI_BACKEND
#undef BGI_BACKEND_MODULE

// Loads the module of the backend `name` (backend-NAME.so) and makes its backend; a
// module that cannot be loaded is a bad setting (module_posix.cpp, on POSIX systems).
std::unique_ptr<Backend> load_module(const char* name);

// A bad setting: one clear line on stderr, exit status exit_bad_setting.
[[noreturn]] void bad_setting(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The window system itself has run out of memory (its start, the window surface, the
// script): "out of memory: " and what it was making on stderr, exit status
// exit_out_of_memory.
[[noreturn]] void out_of_memory(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Code page 1252, the single-byte characters of every key and string. The five bytes
// that the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// Unicode characters of the same value when read, and no Unicode character is written
// as one of them.
char32_t cp1252_to_unicode(unsigned char byte);
std::optional<int> cp1252_from_unicode(char32_t c);

// Decodes one UTF-8 character at the front of `text` and removes it; nullopt (and
// nothing removed) when the bytes there are no well-formed UTF-8 (overlong forms and
// surrogates included).
std::optional<char32_t> next_utf8(std::string_view& text);

}  // namespace plat::backend

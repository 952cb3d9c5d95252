// The SDL backend: a real window on the desktop, its window surface as the pixels the
// platform draws into, the desktop's keyboard and mouse, the real clock, and tones
// through SDL's audio (tone.h).
//
// SDL is used through its plain window surface (no renderer): with framebuffer
// acceleration off, presenting a rectangle takes X11's shared-memory path, which costs
// a fraction of a millisecond instead of a trip through OpenGL on a CPU rasterizer.
#include "backend.h"
#include "tone.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace plat::backend {
namespace {

// SDL's video drivers for a desktop display, with the variable that names it.
constexpr std::pair<const char*, const char*> display_drivers[] = {
    {"x11", "DISPLAY"},
    {"wayland", "WAYLAND_DISPLAY"},
};
// SDL's video drivers that show nothing on any screen.
constexpr const char* displayless_drivers[] = {"offscreen", "dummy", "evdev"};

[[noreturn]] void no_display(const char* why) {
  std::fprintf(stderr, "no display (%s): set BGI_BACKEND=headless to run without one\n", why);
  std::exit(exit_no_window);
}

// How long open_window lets the window manager settle a maximised window's size.
constexpr int settle_limit_ms = 500;
constexpr int settle_step_ms = 10;

// The last part of a wait that is slept exactly rather than in SDL's event wait.
constexpr std::int64_t exact_tail_us = 2000;

// The code page 1252 byte of a printable character, or -1 when the page cannot hold
// it (control characters included: they never come as text).
int to_cp1252(char32_t c) {
  if (c < 0x20 || c == 0x7F) return -1;
  return cp1252_from_unicode(c).value_or(-1);
}

Key key_of(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE: return Key::escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::enter;
    case SDLK_TAB: return Key::tab;
    case SDLK_BACKSPACE: return Key::backspace;
    case SDLK_SPACE: return Key::space;
    case SDLK_LEFT: return Key::left;
    case SDLK_RIGHT: return Key::right;
    case SDLK_UP: return Key::up;
    case SDLK_DOWN: return Key::down;
    case SDLK_HOME: return Key::home;
    case SDLK_END: return Key::end;
    case SDLK_PAGEUP: return Key::page_up;
    case SDLK_PAGEDOWN: return Key::page_down;
    case SDLK_INSERT: return Key::insert;
    case SDLK_DELETE: return Key::del;
    case SDLK_F1: return Key::f1;
    case SDLK_F2: return Key::f2;
    case SDLK_F3: return Key::f3;
    case SDLK_F4: return Key::f4;
    case SDLK_F5: return Key::f5;
    case SDLK_F6: return Key::f6;
    case SDLK_F7: return Key::f7;
    case SDLK_F8: return Key::f8;
    case SDLK_F9: return Key::f9;
    case SDLK_F10: return Key::f10;
    case SDLK_F11: return Key::f11;
    case SDLK_F12: return Key::f12;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::ctrl;
    case SDLK_LALT:
    case SDLK_RALT: return Key::alt;
    default: return Key::other;
  }
}

// The keypad without Num Lock: its digit keys move like the keys they share, and its 5
// is the centre key. (With Num Lock they give digits, as text.)
Key keypad_key(SDL_Keycode sym, Key otherwise) {
  switch (sym) {
    case SDLK_KP_1:
      return Key::end;
    case SDLK_KP_2:
      return Key::down;
    case SDLK_KP_3:
      return Key::page_down;
    case SDLK_KP_4:
      return Key::left;
    case SDLK_KP_5:
      return Key::center;
    case SDLK_KP_6:
      return Key::right;
    case SDLK_KP_7:
      return Key::home;
    case SDLK_KP_8:
      return Key::up;
    case SDLK_KP_9:
      return Key::page_up;
    case SDLK_KP_0:
      return Key::insert;
    case SDLK_KP_PERIOD:
      return Key::del;
    default:
      return otherwise;
  }
}

// Xlib's error handler. SDL keeps the handler it finds at start and puts it back just
// before it closes its X connections, which flushes what it still had queued: a
// request naming the window just destroyed then fails, and Xlib's default handler
// would end the program from inside its exit (status 1, and SDL torn down twice).
// While SDL shuts down an X error can only be ignored; before, the default stands.
XErrorHandler g_default_x_handler = nullptr;
bool g_x_shutting_down = false;
int x_error(Display* display, XErrorEvent* error) {
  if (g_x_shutting_down || g_default_x_handler == nullptr) return 0;
  return g_default_x_handler(display, error);
}

class SdlBackend final : public Backend {
 public:
  SdlBackend() : start_(std::chrono::steady_clock::now()) {}

  ~SdlBackend() override {
    g_x_shutting_down = true;
    tone_.close();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  void set_sink(EventSink* sink) override { sink_ = sink; }

  void screen_size(int& width, int& height) override {
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (display < 0) display = 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
      width = mode.w;
      height = mode.h;
    } else {
      width = height = 0;
    }
  }

  void open_window(const char* title, int left, int top, int width, int height, bool maximised,
                   int& client_width, int& client_height) override {
    if (window_) close_window();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (maximised) flags |= SDL_WINDOW_MAXIMIZED;
    window_ = SDL_CreateWindow(title, left, top, std::max(width, 1), std::max(height, 1), flags);
    if (!window_) {
      std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
      std::exit(exit_no_window);
    }
    window_id_ = SDL_GetWindowID(window_);
    SDL_ShowWindow(window_);
    if (maximised) SDL_MaximizeWindow(window_);
    SDL_StartTextInput();
    settle(maximised, width, height);
    minimised_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    current_size(client_width, client_height);
    reported_width_ = client_width;
    reported_height_ = client_height;
  }

  void close_window() override {
    if (!window_) return;
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    window_id_ = 0;
    surface_width_ = surface_height_ = 0;
    minimised_ = false;
  }

  Surface surface() override {
    if (!window_ || minimised_) return {};
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || s->w <= 0 || s->h <= 0) return {};
    if (s->format->format != SDL_PIXELFORMAT_XRGB8888) {
      std::fprintf(stderr,
                   "the window surface is %s; the SDL backend draws 32-bit XRGB8888 "
                   "(a display of depth 24)\n",
                   SDL_GetPixelFormatName(s->format->format));
      std::exit(exit_no_window);
    }
    surface_width_ = s->w;
    surface_height_ = s->h;
    return {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
  }

  void present(std::span<const Area> areas) override {
    if (!window_ || minimised_ || areas.empty()) return;
    rects_.clear();
    for (const Area& a : areas) {
      const int l = std::max(a.left, 0), t = std::max(a.top, 0);
      const int r = std::min(a.right, surface_width_), b = std::min(a.bottom, surface_height_);
      if (r > l && b > t) rects_.push_back(SDL_Rect{l, t, r - l, b - t});
    }
    if (rects_.empty()) return;
    // Fails harmlessly when a resize has just made the surface stale: the platform
    // repaints the whole client into the new one.
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }

  std::int64_t now_us() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now() - start_)
        .count();
  }

  void poll() override { drain(); }

  // SDL's event wait counts whole milliseconds (and its own clock in truncated ones),
  // so a wait to the deadline rounded up would end up to a millisecond late, by an
  // amount that rotates with the phase of each deadline: frame intervals would
  // alternate instead of keeping the tick. So SDL's wait covers all but the last one
  // or two milliseconds, rounded down, and the rest is an exact sleep to the deadline
  // (an event that comes in it is handed up right after, at most 2 ms late). It never
  // returns before the deadline unless an event was handed up, and never spins.
  void wait(std::int64_t deadline_us) override {
    for (;;) {
      const std::int64_t now = now_us();
      if (now >= deadline_us) {
        drain();
        return;
      }
      SDL_Event event;
      int got;
      if (deadline_us == no_deadline) {
        got = SDL_WaitEvent(&event);
      } else if (deadline_us - now < exact_tail_us) {
        std::this_thread::sleep_until(start_ + std::chrono::microseconds(deadline_us));
        continue;
      } else {
        const std::int64_t ms = (deadline_us - now) / 1000 - 1;
        got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::int64_t>(ms, INT_MAX)));
      }
      bool handed = got && handle(event);
      handed = drain() || handed;
      if (handed) return;
      // Without a deadline SDL only returns empty on an error; do not spin on it.
      if (!got && deadline_us == no_deadline) SDL_Delay(10);
    }
  }

  void idle() override {}

  void tone(int hz) override { tone_.play(hz); }
  void silence() override { tone_.play(0); }

 private:
  void emit(const Event& event) {
    if (sink_) sink_->backend_event(event);
  }

  // Hands up everything SDL has pending; true when anything reached the sink.
  bool drain() {
    bool handed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handed = handle(event) || handed;
    return handed;
  }

  void current_size(int& width, int& height) {
    if (minimised_) {
      width = height = 0;
    } else {
      SDL_GetWindowSize(window_, &width, &height);
    }
  }

  // Lets the window manager map the window and, when maximised, settle its size: the
  // wait ends once the size has left the requested one and held still for a step
  // (SDL marks the window maximised as soon as it asks, before the window manager has
  // acted). Bounded, since a desktop without a window manager maximises nothing.
  void settle(bool maximised, int width, int height) {
    SDL_PumpEvents();
    if (!maximised) return;
    int last_w = -1, last_h = -1;
    for (int waited = 0; waited < settle_limit_ms; waited += settle_step_ms) {
      SDL_PumpEvents();
      int w, h;
      SDL_GetWindowSize(window_, &w, &h);
      const bool is_maximised = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
      if (is_maximised && (w != width || h != height) && w == last_w && h == last_h) return;
      last_w = w;
      last_h = h;
      SDL_Delay(settle_step_ms);
    }
  }

  // Reports the client size when it differs from the last size reported.
  bool report_size() {
    int w, h;
    current_size(w, h);
    if (w == reported_width_ && h == reported_height_) return false;
    reported_width_ = w;
    reported_height_ = h;
    Event e;
    e.kind = Event::Kind::resized;
    e.width = w;
    e.height = h;
    emit(e);
    return true;
  }

  bool simple(Event::Kind kind) {
    Event e;
    e.kind = kind;
    emit(e);
    return true;
  }

  bool ours(Uint32 window_id) const { return window_ && window_id == window_id_; }

  // Keyboard events carry the keyboard focus, which is unset when the desktop gives
  // input to a window that never received focus; there is only one window.
  bool ours_or_unfocused(Uint32 window_id) const {
    return window_ && (window_id == window_id_ || window_id == 0);
  }

  bool handle(const SDL_Event& sdl) {
    switch (sdl.type) {
      case SDL_QUIT:
        return window_ && simple(Event::Kind::close_box);
      case SDL_WINDOWEVENT:
        if (!ours(sdl.window.windowID)) return false;
        return window_event(sdl.window);
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!ours_or_unfocused(sdl.key.windowID)) return false;
        return key_event(sdl.key);
      case SDL_TEXTINPUT:
        if (!ours_or_unfocused(sdl.text.windowID)) return false;
        return text_event(sdl.text.text);
      case SDL_MOUSEMOTION: {
        if (!ours(sdl.motion.windowID)) return false;
        Event e;
        e.kind = Event::Kind::pointer_move;
        e.x = sdl.motion.x;
        e.y = sdl.motion.y;
        unclamp(e.x, e.y);
        emit(e);
        return true;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        return button_event(sdl.button);
      default:
        return false;
    }
  }

  bool window_event(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        return report_size();
      case SDL_WINDOWEVENT_MINIMIZED:
        minimised_ = true;
        return report_size();
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        minimised_ = false;
        return report_size();
      case SDL_WINDOWEVENT_EXPOSED:
        return simple(Event::Kind::exposed);
      case SDL_WINDOWEVENT_CLOSE:
        return simple(Event::Kind::close_box);
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        return simple(Event::Kind::focus_in);
      case SDL_WINDOWEVENT_FOCUS_LOST:
        return simple(Event::Kind::focus_out);
      default:
        return false;
    }
  }

  bool key_event(const SDL_KeyboardEvent& k) {
    Event e;
    e.key = key_of(k.keysym.sym);
    if ((k.keysym.mod & KMOD_NUM) == 0) e.key = keypad_key(k.keysym.sym, e.key);
    if (k.type == SDL_KEYUP) {
      e.kind = Event::Kind::key_up;
      emit(e);
      return true;
    }
    e.kind = Event::Kind::key_down;
    ctrl_letter_ = 0;
    const SDL_Keycode sym = k.keysym.sym;
    if (sym == SDLK_ESCAPE) {
      e.character = 27;
    } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
      e.character = 13;
    } else if (sym == SDLK_BACKSPACE) {
      e.character = 8;
    } else if (sym == SDLK_TAB) {
      e.character = 9;
    } else if ((k.keysym.mod & KMOD_CTRL) && sym >= SDLK_a && sym <= SDLK_z) {
      e.character = static_cast<int>(sym - SDLK_a) + 1;
      ctrl_letter_ = static_cast<char32_t>(sym);
    }
    emit(e);
    return true;
  }

  bool text_event(const char* text) {
    bool handed = false;
    std::string_view rest(text);
    while (!rest.empty()) {
      // A malformed byte is skipped on its own.
      const std::optional<char32_t> decoded = next_utf8(rest);
      if (!decoded) {
        rest.remove_prefix(1);
        continue;
      }
      const char32_t c = *decoded;
      // A letter typed with Ctrl held already gave its character at key-down.
      if (ctrl_letter_ != 0 && (c == ctrl_letter_ || c == ctrl_letter_ - 'a' + 'A')) {
        ctrl_letter_ = 0;
        continue;
      }
      const int character = to_cp1252(c);
      if (character < 0) continue;
      Event e;
      e.kind = Event::Kind::key_down;
      e.character = character;
      emit(e);
      handed = true;
    }
    return handed;
  }

  bool button_event(const SDL_MouseButtonEvent& b) {
    if (!window_) return false;
    Event e;
    e.kind = b.type == SDL_MOUSEBUTTONDOWN ? Event::Kind::button_down : Event::Kind::button_up;
    switch (b.button) {
      case SDL_BUTTON_LEFT: e.button = Button::left; break;
      case SDL_BUTTON_RIGHT: e.button = Button::right; break;
      case SDL_BUTTON_MIDDLE: e.button = Button::middle; break;
      default: return false;
    }
    if (b.windowID == window_id_) {
      e.x = b.x;
      e.y = b.y;
      unclamp(e.x, e.y);
    } else if (b.windowID == 0) {
      // The pointer had left the window (SDL gives up the window's mouse focus then):
      // the event happened outside the client area, wherever SDL's position says.
      e.x = b.x;
      e.y = b.y;
      if (!real_pointer(e.x, e.y)) e.x = e.y = -1;
    } else {
      return false;
    }
    emit(e);
    return true;
  }

  // Where the pointer really is now, in client coordinates; true when that lies
  // outside the client area (and then x, y are set to it).
  bool real_pointer(int& x, int& y) {
    int gx, gy, wx, wy, w, h;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window_, &wx, &wy);
    SDL_GetWindowSize(window_, &w, &h);
    const int rx = gx - wx, ry = gy - wy;
    if (rx >= 0 && ry >= 0 && rx < w && ry < h) return false;
    x = rx;
    y = ry;
    return true;
  }

  // While a button is held outside the window (and as a grab ends) SDL keeps
  // reporting the pointer, moved onto the window's border. For a position on the
  // border, where the pointer really is decides: outside, that real position is
  // reported, for the platform to drop as it drops everything outside.
  void unclamp(int& x, int& y) {
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    if (x > 0 && y > 0 && x < w - 1 && y < h - 1) return;
    real_pointer(x, y);
  }

  EventSink* sink_ = nullptr;
  SDL_Window* window_ = nullptr;
  Uint32 window_id_ = 0;
  bool minimised_ = false;
  int reported_width_ = 0, reported_height_ = 0;
  int surface_width_ = 0, surface_height_ = 0;
  char32_t ctrl_letter_ = 0;  // the letter of the last key-down with Ctrl held
  std::vector<SDL_Rect> rects_;
  SquareTone tone_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

std::unique_ptr<Backend> make_sdl() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (!SDL_getenv("SDL_VIDEODRIVER")) {
    // Only the drivers of a display that is there: SDL would otherwise fall back to
    // its off-screen driver (a window nobody sees, and waits that never end), after
    // the Wayland client library has complained on stderr.
    std::string drivers;
    for (const auto& [driver, variable] : display_drivers) {
      const char* value = SDL_getenv(variable);
      if (value && *value) drivers += (drivers.empty() ? "" : ",") + std::string(driver);
    }
    if (drivers.empty()) no_display("neither DISPLAY nor WAYLAND_DISPLAY is set");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  g_default_x_handler = XSetErrorHandler(x_error);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) no_display(SDL_GetError());
  const char* driver = SDL_GetCurrentVideoDriver();
  for (const char* d : displayless_drivers)
    if (!driver || std::strcmp(driver, d) == 0) {
      SDL_Quit();
      no_display("SDL's video driver has no screen");
    }
  return std::make_unique<SdlBackend>();
}

}  // namespace plat::backend

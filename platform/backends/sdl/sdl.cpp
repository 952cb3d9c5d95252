// The SDL backend: a real window on the desktop, its window surface as the pixels the
// platform draws into, the desktop's keyboard and mouse, the real clock, and tones
// through SDL's audio (tone.h). At a scale above 1 (scale.h) the program draws into a
// surface of the backend's own, and presenting copies each area into the window
// surface, every pixel as N by N; pointer positions come back divided by N. The
// Print Screen key saves the program's surface as a PNG (screenshot.h) and never
// reaches the program.
//
// SDL is used through its plain window surface (no renderer): with framebuffer
// acceleration off, presenting a rectangle takes X11's shared-memory path, which costs
// a fraction of a millisecond instead of a trip through OpenGL on a CPU rasterizer.
//
// On X11 the backend sleeps on the X connection itself (see wait) and lets polls that
// come while the connection is silent go without pumping SDL's events (see poll):
// each pump costs several system calls, and a game polls a few times a frame.
#include "backend.h"
#include "reported_size.h"
#include "scale.h"
#include "screenshot.h"
#include "surface_copy.h"
#include "tone.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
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

// While the program polls and the X connection stays silent, SDL's events are still
// pumped at least this often: SDL does some work of its own in a pump (a focus loss it
// holds back for a moment, text from an input method that talks over D-Bus).
constexpr std::int64_t pump_interval_us = 2000;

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
    default: break;
  }
  // Letters and digits name their keys (their characters come as text).
  if (sym >= SDLK_a && sym <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::letter_a) + static_cast<int>(sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::digit_0) + static_cast<int>(sym - SDLK_0));
  return Key::other;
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

// Xlib's handler of a lost connection (the X server ended or went out of reach). Xlib
// calls exit() once a handler returns, and the exit handlers then shut SDL down, which
// talks to the lost server again: Xlib's own handler reports a second time, or the
// shutdown hangs. So this one says it once and ends the program at once (_exit), with
// the program's C streams flushed.
int x_connection_lost(Display* display) {
  const char* name = display ? DisplayString(display) : nullptr;
  std::fprintf(stderr, "the display went away: %s\n", name && *name ? name : "(unnamed)");
  std::fflush(nullptr);
  ::_exit(exit_display_lost);
}

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(ScaleSetting setting)
      : setting_(setting), start_(std::chrono::steady_clock::now()) {
    none_.scale = setting.automatic ? 1 : setting.factor;
  }

  ~SdlBackend() override {
    g_x_shutting_down = true;
    tone_.close();
    for (const auto& w : windows_) SDL_DestroyWindow(w->window);
    SDL_Quit();
  }

  void set_sink(EventSink* sink) override { sink_ = sink; }

  void screen_size(int& width, int& height) override {
    quiet_ = false;
    int display = w_->window ? SDL_GetWindowDisplayIndex(w_->window) : 0;
    if (display < 0) display = 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
      width = mode.w / w_->scale;
      height = mode.h / w_->scale;
    } else {
      width = height = 0;
    }
  }

  bool open_window(int window, const char* title, int left, int top, int width, int height,
                   bool maximised, int& client_width, int& client_height) override {
    quiet_ = false;
    close_window(window);
    windows_.push_back(std::make_unique<Win>());
    w_ = windows_.back().get();
    w_->number = window;
    w_->scale = none_.scale;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (setting_.automatic) {
      SDL_Rect usable;
      w_->scale = SDL_GetDisplayUsableBounds(0, &usable) == 0
                      ? auto_scale(usable.w, usable.h, width, height)
                      : 1;
    }
    // Sizes and positions beyond any screen, kept from overflowing when scaled.
    constexpr int far = 1 << 20;
    width = std::min(width, far);
    height = std::min(height, far);
    left = std::clamp(left, -far, far);
    top = std::clamp(top, -far, far);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (maximised) flags |= SDL_WINDOW_MAXIMIZED;
    w_->window = SDL_CreateWindow(title, left * w_->scale, top * w_->scale, width * w_->scale,
                                  height * w_->scale, flags);
    if (!w_->window) {
      std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
      std::exit(exit_no_window);
    }
    w_->id = SDL_GetWindowID(w_->window);
    find_x_connection();
    SDL_ShowWindow(w_->window);
    if (maximised) SDL_MaximizeWindow(w_->window);
    SDL_StartTextInput();
    settle(maximised, width * w_->scale, height * w_->scale);
    w_->minimised = (SDL_GetWindowFlags(w_->window) & SDL_WINDOW_MINIMIZED) != 0;
    current_size(client_width, client_height);
    if (w_->scale > 1) {
      window_surface();  // a window surface the copy cannot fill ends the program here
      size_own_surface(client_width, client_height);
    }
    w_->reported.set(client_width, client_height);
    return true;
  }

  // The window goes with all it held; text input stops with the last one.
  void close_window(int window) override {
    quiet_ = false;
    select(window);
    if (!w_->window) return;
    SDL_DestroyWindow(w_->window);
    std::erase_if(windows_, [&](const std::unique_ptr<Win>& w) { return w.get() == w_; });
    w_ = &none_;
    if (windows_.empty()) SDL_StopTextInput();
  }

  // The surface the program draws into: at scale 1 the window surface itself, above
  // it the backend's own.
  Surface surface(int window) override {
    select(window);
    if (!w_->window || w_->minimised) return {};
    if (w_->scale > 1) {
      if (w_->own_width <= 0 || w_->own_height <= 0) return {};
      return {w_->own.data(), w_->own_width, w_->own_height, w_->own_width};
    }
    const Surface s = window_surface();
    // A new window surface (after a resize) was made with a round trip to the X
    // server, which may have read events that the next poll must pump.
    if (s.pixels != w_->surface_pixels || s.width != w_->surface_width ||
        s.height != w_->surface_height)
      quiet_ = false;
    w_->surface_pixels = s.pixels;
    w_->surface_width = s.width;
    w_->surface_height = s.height;
    return s;
  }

  void present(int window, std::span<const Area> areas) override {
    select(window);
    if (!w_->window || w_->minimised || areas.empty()) return;
    // Presenting waits for the X server, reading whatever it sent meanwhile; the
    // backend stays quiet only when none of that was an event.
    const bool was_quiet = quiet_;
    quiet_ = false;
    const Surface shown = w_->scale > 1 ? window_surface() : Surface{};
    const int width = w_->scale > 1 ? w_->own_width : w_->surface_width;
    const int height = w_->scale > 1 ? w_->own_height : w_->surface_height;
    rects_.clear();
    for (const Area& a : areas) {
      const int l = std::max(a.left, 0), t = std::max(a.top, 0);
      const int r = std::min(a.right, width), b = std::min(a.bottom, height);
      if (r <= l || b <= t) continue;
      if (w_->scale > 1) {
        if (!shown.pixels) return;
        scale_area(own_surface(), shown, w_->scale, Area{l, t, r, b});
      }
      rects_.push_back(
          SDL_Rect{l * w_->scale, t * w_->scale, (r - l) * w_->scale, (b - t) * w_->scale});
    }
    if (rects_.empty()) return;
    // Fails harmlessly when a resize has just made the surface stale: the platform
    // repaints the whole client into the new one.
    SDL_UpdateWindowSurfaceRects(w_->window, rects_.data(), static_cast<int>(rects_.size()));
    quiet_ = was_quiet && x_display_ && XEventsQueued(x_display_, QueuedAfterReading) == 0;
  }

  std::int64_t now_us() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now() - start_)
        .count();
  }

  // Without a pump when nothing can be pending: SDL's events were pumped and all handed
  // up, nothing has talked to the X server since, the connection has nothing to read,
  // and the last pump is recent.
  void poll() override {
    if (quiet_ && x_fd_ >= 0 && now_us() - pumped_us_ < pump_interval_us && !x_readable(0)) return;
    drain();
  }

  void wait(std::int64_t deadline_us) override {
    if (x_fd_ >= 0)
      wait_on_x(deadline_us);
    else
      wait_in_sdl(deadline_us);
  }

  void idle() override {}

  void tone(int hz) override { tone_.play(hz); }
  void silence() override { tone_.play(0); }

 private:
  // On X11: SDL's events are pumped (unless the backend is quiet and pumped them
  // lately), and when none is for the program the wait sleeps on the X connection until
  // it has something to read or the deadline comes; ppoll sleeps to the microsecond, so
  // the deadline is kept without a separate exact sleep. Nothing else reads the
  // connection between the pump and the sleep, so an event cannot lie unseen in Xlib's
  // queue while the wait sleeps. A wait that reaches its deadline ends with a pump, as
  // SDL's own does. It never spins: a wake with nothing for the program sleeps again.
  void wait_on_x(std::int64_t deadline_us) {
    for (;;) {
      const bool stale = now_us() - pumped_us_ >= pump_interval_us;
      if ((!quiet_ || stale) && drain()) return;
      const std::int64_t now = now_us();
      if (now >= deadline_us) return;
      XFlush(x_display_);
      if (XQLength(x_display_) > 0) {  // never sleep over an event Xlib holds already
        quiet_ = false;
        continue;
      }
      const int ready = x_readable(deadline_us == no_deadline ? -1 : deadline_us - now);
      if (ready < 0) {
        // The connection cannot be waited on (not a lost server: Xlib reports that
        // at the next pump); SDL's own wait takes over for good.
        x_fd_ = -1;
        wait_in_sdl(deadline_us);
        return;
      }
      if (ready > 0) quiet_ = false;
    }
  }

  // SDL's event wait counts whole milliseconds (and its own clock in truncated ones),
  // so a wait to the deadline rounded up would end up to a millisecond late, by an
  // amount that rotates with the phase of each deadline: frame intervals would
  // alternate instead of keeping the tick. So SDL's wait covers all but the last one
  // or two milliseconds, rounded down, and the rest is an exact sleep to the deadline
  // (an event that comes in it is handed up right after, at most 2 ms late). It never
  // returns before the deadline unless an event was handed up, and never spins.
  void wait_in_sdl(std::int64_t deadline_us) {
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

  // Whether the X connection has something to read within `timeout_us` (negative:
  // no limit): 1 when it has (or has closed), 0 when the time ran out or a signal
  // came, -1 when it cannot be polled.
  int x_readable(std::int64_t timeout_us) const {
    pollfd p{x_fd_, POLLIN, 0};
    timespec limit{};
    if (timeout_us > 0) {
      limit.tv_sec = static_cast<time_t>(timeout_us / 1'000'000);
      limit.tv_nsec = static_cast<long>(timeout_us % 1'000'000) * 1000;
    }
    const int n = ::ppoll(&p, 1, timeout_us < 0 ? nullptr : &limit, nullptr);
    if (n < 0) return errno == EINTR ? 0 : -1;
    if (n > 0 && (p.revents & POLLNVAL)) return -1;
    return n > 0 ? 1 : 0;
  }

  // The X connection of SDL's video driver, when that is X11.
  void find_x_connection() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w_->window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display != nullptr) {
      x_display_ = info.info.x11.display;
      x_fd_ = ConnectionNumber(x_display_);
    }
  }

  // Hands an event up as the selected window's.
  void emit(const Event& event) {
    Event e = event;
    e.window = w_->number;
    if (sink_) sink_->backend_event(e);
  }

  // Pumps SDL's events once and hands up everything SDL then has; true when anything
  // reached the sink. A pump reads the X connection until nothing is left, so the
  // backend is quiet afterwards unless handing an event up talked to the X server.
  bool drain() {
    SDL_PumpEvents();
    pumped_us_ = now_us();
    quiet_ = true;
    bool handed = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      handed = handle(event) || handed;
    return handed;
  }

  // The client size that the program sees: the window's in whole scaled pixels.
  void current_size(int& width, int& height) {
    if (w_->minimised) {
      width = height = 0;
    } else {
      SDL_GetWindowSize(w_->window, &width, &height);
      width /= w_->scale;
      height /= w_->scale;
    }
  }

  // SDL's window surface, which must be 32-bit XRGB8888; empty when SDL has none.
  Surface window_surface() {
    SDL_Surface* s = SDL_GetWindowSurface(w_->window);
    if (!s || s->w <= 0 || s->h <= 0) return {};
    if (s->format->format != SDL_PIXELFORMAT_XRGB8888) {
      std::fprintf(stderr,
                   "the window surface is %s; the SDL backend draws 32-bit XRGB8888 "
                   "(a display of depth 24)\n",
                   SDL_GetPixelFormatName(s->format->format));
      std::exit(exit_no_window);
    }
    return {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
  }

  Surface own_surface() { return {w_->own.data(), w_->own_width, w_->own_height, w_->own_width}; }

  // Gives the own surface a new size, keeping the pixels that fit (the rest black).
  void size_own_surface(int width, int height) {
    if (width == w_->own_width && height == w_->own_height) return;
    std::vector<std::uint32_t> fresh(static_cast<std::size_t>(std::max(width, 0)) *
                                     static_cast<std::size_t>(std::max(height, 0)));
    copy_what_fits(own_surface(), Surface{fresh.data(), width, height, width});
    w_->own = std::move(fresh);
    w_->own_width = width;
    w_->own_height = height;
  }

  // Above scale 1, after the window changed size or was uncovered: the window surface
  // is new (or its pixels lost), so the whole own surface is shown again, and the strip
  // beyond the last whole scaled pixel is black.
  void show_whole_window() {
    if (w_->scale == 1 || !w_->window || w_->minimised) return;
    quiet_ = false;
    int w, h;
    current_size(w, h);
    size_own_surface(w, h);
    const Surface shown = window_surface();
    if (!shown.pixels) return;
    scale_area(own_surface(), shown, w_->scale, Area{0, 0, w_->own_width, w_->own_height});
    const int covered_width = std::min(w_->own_width * w_->scale, shown.width);
    const int covered_height = std::min(w_->own_height * w_->scale, shown.height);
    for (int y = 0; y < shown.height; ++y) {
      std::uint32_t* row = shown.pixels + static_cast<std::ptrdiff_t>(y) * shown.stride;
      if (y >= covered_height)
        std::fill_n(row, shown.width, 0u);
      else
        std::fill(row + covered_width, row + shown.width, 0u);
    }
    SDL_UpdateWindowSurface(w_->window);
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
      SDL_GetWindowSize(w_->window, &w, &h);
      const bool is_maximised = (SDL_GetWindowFlags(w_->window) & SDL_WINDOW_MAXIMIZED) != 0;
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
    const std::optional<Event> resized = w_->reported.change(w, h);
    if (resized) emit(*resized);
    return resized.has_value();
  }

  bool simple(Event::Kind kind) {
    Event e;
    e.kind = kind;
    emit(e);
    return true;
  }

  // Whether an event is for one of the program's windows, which it selects.
  bool ours(Uint32 window_id) { return window_id != 0 && select_sdl(window_id); }

  // Keyboard events carry the keyboard focus, which is unset when the desktop gives
  // input to a window that never received focus: the window with SDL's focus has the
  // key then, else the one opened last.
  bool ours_or_unfocused(Uint32 window_id) {
    if (window_id != 0) return select_sdl(window_id);
    SDL_Window* focused = SDL_GetKeyboardFocus();
    if (focused != nullptr && select_sdl(SDL_GetWindowID(focused))) return true;
    w_ = windows_.empty() ? &none_ : windows_.back().get();
    return w_->window != nullptr;
  }

  bool handle(const SDL_Event& sdl) {
    switch (sdl.type) {
      case SDL_QUIT:
        // A quit request of the desktop's (not a window's close box): the first window's.
        w_ = windows_.empty() ? &none_ : windows_.front().get();
        return w_->window && simple(Event::Kind::close_box);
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
        mouse_window_ = w_->number;
        Event e;
        e.kind = Event::Kind::pointer_move;
        e.x = sdl.motion.x;
        e.y = sdl.motion.y;
        unclamp(e.x, e.y);
        to_client(e.x, e.y);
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
        show_whole_window();
        return report_size();
      case SDL_WINDOWEVENT_MINIMIZED:
        w_->minimised = true;
        return report_size();
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        w_->minimised = false;
        show_whole_window();
        return report_size();
      case SDL_WINDOWEVENT_EXPOSED:
        show_whole_window();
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
    // The screenshot key is the desktop's, not the program's: neither its press nor
    // its release reaches the program, and holding it down saves one picture.
    if (k.keysym.sym == SDLK_PRINTSCREEN) {
      if (k.type == SDL_KEYDOWN && !k.repeat) save_screenshot(surface(w_->number));
      return false;
    }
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
    // A button outside every window (SDL gives up the mouse focus when the pointer
    // leaves) belongs to the window the pointer was last in (else the one opened last).
    if (b.windowID != 0) {
      if (!select_sdl(b.windowID)) return false;
      mouse_window_ = w_->number;
    } else {
      select(mouse_window_);
      if (!w_->window && !windows_.empty()) w_ = windows_.back().get();
    }
    if (!w_->window) return false;
    Event e;
    e.kind = b.type == SDL_MOUSEBUTTONDOWN ? Event::Kind::button_down : Event::Kind::button_up;
    switch (b.button) {
      case SDL_BUTTON_LEFT: e.button = Button::left; break;
      case SDL_BUTTON_RIGHT: e.button = Button::right; break;
      case SDL_BUTTON_MIDDLE: e.button = Button::middle; break;
      default: return false;
    }
    if (b.windowID == w_->id) {
      e.x = b.x;
      e.y = b.y;
      unclamp(e.x, e.y);
      to_client(e.x, e.y);
    } else if (b.windowID == 0) {
      // The pointer had left the window (SDL gives up the window's mouse focus then):
      // the event happened outside the client area, wherever SDL's position says.
      e.x = b.x;
      e.y = b.y;
      if (!real_pointer(e.x, e.y)) e.x = e.y = -1;
      to_client(e.x, e.y);
    } else {
      return false;
    }
    emit(e);
    return true;
  }

  // Where the pointer really is now, in client coordinates; true when that lies
  // outside the client area (and then x, y are set to it).
  bool real_pointer(int& x, int& y) {
    quiet_ = false;  // SDL asks the X server where the pointer is
    int gx, gy, wx, wy, w, h;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(w_->window, &wx, &wy);
    SDL_GetWindowSize(w_->window, &w, &h);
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
    SDL_GetWindowSize(w_->window, &w, &h);
    if (x > 0 && y > 0 && x < w - 1 && y < h - 1) return;
    real_pointer(x, y);
  }

  // A position in the window, in the program's client coordinates.
  void to_client(int& x, int& y) const {
    x = divide_down(x, w_->scale);
    y = divide_down(y, w_->scale);
  }

  // One window of the program: the SDL window and its number, its state, and above
  // scale 1 the surface the program draws into, own_width by own_height.
  struct Win {
    int number = 0;
    SDL_Window* window = nullptr;
    Uint32 id = 0;
    int scale = 1;  // the window's factor, chosen when it opened
    bool minimised = false;
    ReportedSize reported;
    int surface_width = 0, surface_height = 0;
    const std::uint32_t* surface_pixels = nullptr;
    std::vector<std::uint32_t> own;
    int own_width = 0, own_height = 0;
  };

  // The window that a call or an event concerns (none_, without a window, for one not
  // open), chosen at the start of each call of the interface and of each event.
  void select(int number) {
    w_ = &none_;
    for (const auto& w : windows_)
      if (w->number == number) w_ = w.get();
  }
  bool select_sdl(Uint32 id) {
    w_ = &none_;
    for (const auto& w : windows_)
      if (w->id == id) w_ = w.get();
    return w_->window != nullptr;
  }

  ScaleSetting setting_;
  EventSink* sink_ = nullptr;
  std::vector<std::unique_ptr<Win>> windows_;  // those open, in the order they opened
  Win none_;
  Win* w_ = &none_;
  int mouse_window_ = 0;  // the window the pointer was last in
  // On X11, the connection of SDL's video driver (x_fd_ -1: none, or not usable).
  Display* x_display_ = nullptr;
  int x_fd_ = -1;
  // True while nothing can be pending: SDL's events were pumped, and nothing has talked
  // to the X server since (which could have read events into Xlib's queue).
  bool quiet_ = false;
  std::int64_t pumped_us_ = 0;  // when SDL's events were last pumped
  char32_t ctrl_letter_ = 0;  // the letter of the last key-down with Ctrl held
  std::vector<SDL_Rect> rects_;
  SquareTone tone_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

std::unique_ptr<Backend> make_sdl() {
  const ScaleSetting scale = read_scale_setting();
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
      if (!value || !*value) continue;
      if (!drivers.empty()) drivers += ',';
      drivers += driver;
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
  // After SDL_Init, which opens the connection (and may set a handler of its own).
  if (std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(x_connection_lost);
  return std::make_unique<SdlBackend>(scale);
}

}  // namespace plat::backend

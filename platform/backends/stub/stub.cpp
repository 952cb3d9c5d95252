// The stub backend: the smallest backend that does everything backend.h asks, and the
// one to copy when adding a backend. Its window is held in memory (memory_window.h),
// its clock is the steady clock, and nothing comes in: no input, no window events but
// its own, no sound. A program run on it (BGI_BACKEND=stub, in a build with
// BGI_BACKEND_STUB=ON) draws into memory that nobody sees, and a wait for input never
// ends.
//
// Each function below says first what every backend must do there (the rules of
// backend.h and of platform/backends/README.md), then what the stub does. A backend of
// a window system replaces the stub's part with the window system's calls.
//
// The rules that hold throughout:
//   - A backend includes backend.h, common/ and its own dependencies, never anything
//     of the platform above it.
//   - Events go up through the sink only from inside poll, wait or idle (never from
//     another thread, a signal handler or a callback that runs at another time).
//   - Sizes are client sizes, in pixels of the surface; a side is 0..largest_side
//     (shared_rules.h); a window's outer size is its client size plus the frame
//     (frame_width, frame_height).
//   - A setting that is malformed ends the program through bad_setting (status 2); a
//     window system that runs out of memory ends it through out_of_memory (status 4).
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "backend.h"
#include "memory_window.h"

namespace plat::backend {
namespace {

// The screen that the stub says it has.
constexpr int stub_screen_width = 1920;
constexpr int stub_screen_height = 1080;

class StubBackend final : public Backend, private MemoryWindow::Owner {
 public:
  // Made once, by make_stub below, when the table's entry is chosen: connect to the
  // window system here, and read the backend's own settings (bad_setting for a
  // malformed one). A window system that cannot be reached ends the program with one
  // line on stderr and exit_no_window.
  // Stub: starts the clock.
  StubBackend() : start_(std::chrono::steady_clock::now()) {}

  // Keeps the receiver of every event; set once by the platform before anything else.
  // Stub: keeps it.
  void set_sink(EventSink* sink) override { sink_ = sink; }

  // The desktop's size in pixels (its mode, not the usable area): the platform centres
  // and maximises windows by it.
  // Stub: a fixed 1920 by 1080.
  void screen_size(int& width, int& height) override {
    width = stub_screen_width;
    height = stub_screen_height;
  }

  // Shows a window titled `title` (code page 1252) whose client area is width by height
  // (or, when `maximised`, fills the screen less the frame), black, with its outer top
  // left corner at (left, top) of the screen where the window system lets the backend
  // place it, and reports the client size really given in client_width and
  // client_height (the platform draws at that size; no `resized` follows for it).
  // Several windows may be open at once, each under the number `window` that the
  // platform gives it and that names it in the calls and events after (Event::window;
  // key events name the window with the focus). False when no other window can be
  // shown.
  // Stub: a black surface in memory; the title and the position mean nothing there.
  bool open_window(int window, const char* title, int left, int top, int width, int height,
                   bool maximised, int& client_width, int& client_height) override {
    (void)title;
    (void)left;
    (void)top;
    if (maximised) {
      width = stub_screen_width - frame_width;
      height = stub_screen_height - frame_height;
    }
    client_width = std::clamp(width, 1, largest_side);
    client_height = std::clamp(height, 1, largest_side);
    return windows_.open(window, client_width, client_height) != nullptr;
  }

  // Takes the window down and frees its surface; nothing more is handed up for it.
  // Stub: frees the memory.
  void close_window(int window) override { windows_.close(window); }

  // The window's pixels, 0x00RRGGBB, top-down, `stride` pixels a row, into which the
  // window's device context draws: an empty surface while minimised or with no window.
  // The pointer stays valid until the next resize, minimise or close.
  // Stub: the memory of the window.
  Surface surface(int window) override {
    const MemoryWindow* w = windows_.find(window);
    return w != nullptr ? w->surface() : Surface{};
  }

  // Makes these areas of the surface visible on the screen (a stroke should show
  // within a frame, 16 ms). The areas lie within the surface.
  // Stub: nobody sees the window; nothing to do.
  void present(int window, std::span<const Area> areas) override {
    (void)window;
    (void)areas;
  }

  // Told after each full repaint which bitmap (the page) the window was painted from.
  // Optional: a backend that can show the page itself may use it.
  // Stub: keeps it, as the memory window does for snapshots of the page.
  void repainted_from(int window, const Surface& source) override {
    if (MemoryWindow* w = windows_.find(window)) w->repainted_from(source);
  }

  // activate(window): the program's current window. Optional: a backend whose input
  // has no user to aim it sends it there.
  // Stub: the default.

  // A monotonic clock in microseconds from the backend's start: all time of the
  // program (timers, delays, double clicks) comes from it.
  // Stub: the steady clock.
  std::int64_t now_us() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

  // Hands up what is pending (input, window events), without letting time pass and
  // without waiting. The events (Event::Kind, backend.h): a key down with its Key (for
  // keys without a character) and the character it gives in code page 1252 (or -1),
  // then typed text as key downs of their own with no Key; key ups; pointer moves and
  // buttons in client coordinates (also outside the client area while a button is
  // held); `resized` when the client size changed (0 by 0 while minimised;
  // common/reported_size.h hands up only changes); `exposed` when the window lost what
  // it showed; `close_box`; `focus_in`, `focus_out`. Characters that the code page
  // lacks are dropped, as are control characters other than those of the named keys.
  // Nothing goes up while no window is open.
  // Stub: nothing ever is pending.
  void poll() override {}

  // Sleeps, never spinning, until at least one event has been handed up or the clock
  // reaches `deadline_us` (no_deadline: until an event comes).
  // Stub: no event ever comes, so it sleeps to the deadline, or for good.
  void wait(std::int64_t deadline_us) override {
    if (deadline_us == no_deadline) {
      for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    }
    const std::int64_t now = now_us();
    if (deadline_us > now)
      std::this_thread::sleep_for(std::chrono::microseconds(deadline_us - now));
  }

  // The program polled and found nothing to retrieve: a backend that must give its
  // window system a turn now and then (a browser tab) does so here.
  // Stub: nothing to yield to.
  void idle() override {}

  // tone(hz), silence(): a square wave of `hz` hertz until the next of these (0 or less
  // is silence). Optional: the default plays nothing.
  // Stub: the default.

 private:
  // ---- what the window held in memory asks (a backend of a window system has its
  // surface there instead, and hands up the window system's resizes and exposures)
  void window_event(const Event& event) override {
    if (sink_) sink_->backend_event(event);
  }
  [[noreturn]] void window_out_of_memory(int width, int height) override {
    out_of_memory("stub backend: a %d by %d window surface", width, height);
  }

  EventSink* sink_ = nullptr;
  std::chrono::steady_clock::time_point start_;
  MemoryWindows windows_{static_cast<MemoryWindow::Owner&>(*this)};
};

}  // namespace

// The backend's maker, which the table of backends calls (the name is the backend's in
// backends.cmake: make_<name>).
std::unique_ptr<Backend> make_stub() { return std::make_unique<StubBackend>(); }

}  // namespace plat::backend

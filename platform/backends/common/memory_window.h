// A window held in memory, for a backend that has no window system to hold one: its
// surface of 32-bit pixels, black when made, and what can happen to such a window (a
// script's window lines): a resize, which keeps what fits of the surface; minimising,
// which drops the surface, and restoring, which brings it back black at the size it
// had; an exposure, which blacks it for the platform to repaint. Each of these hands its
// event up (`resized`, 0 by 0 while minimised; `exposed`) through the window's owner.
// It also keeps the page that the window was last repainted from, for a snapshot of it.
// The headless backend's windows are such windows; so are the web backend's, each shown
// in its canvas. MemoryWindows holds a backend's windows by their numbers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "backend.h"

namespace plat::backend {

class MemoryWindow {
 public:
  // What the window asks of the backend that holds it.
  class Owner {
   public:
    // The window's `resized` or `exposed`, to be handed up.
    virtual void window_event(const Event& event) = 0;
    // The surface of window `window` is new (another size, or minimised: then empty) or
    // blacked by an exposure, and its event is about to go up: a backend that shows the
    // surface elsewhere shows it whole again here.
    virtual void window_surface_changed(int window, const Surface& surface, bool new_size) {
      (void)window;
      (void)surface;
      (void)new_size;
    }
    // There is no memory for a surface of width by height pixels: ends the program.
    [[noreturn]] virtual void window_out_of_memory(int width, int height) = 0;

   protected:
    ~Owner() = default;
  };

  explicit MemoryWindow(Owner& owner) : owner_(owner) {}

  // Opens the window with a black surface of width by height pixels (none when a side
  // is 0), under the number that its events carry.
  void open(int number, int width, int height);
  void close();

  int number() const { return number_; }

  bool is_open() const { return open_; }
  bool visible() const { return open_ && !minimised_; }
  // The surface; empty while closed, minimised or without pixels.
  Surface surface() const;

  // The page the window was last repainted from (not the window's own memory), or an
  // empty surface.
  void repainted_from(const Surface& source);
  const Surface& page() const { return page_; }

  // What can happen to the open window. Each is false, and changes nothing, when the
  // window is in no state for it (resize: closed; minimise, expose: not visible;
  // restore: not minimised); otherwise it hands its event up and is true.
  bool resize(int width, int height);
  bool minimise();
  bool restore();
  bool expose();

 private:
  struct FreePixels {
    void operator()(std::uint32_t* p) const { std::free(p); }
  };
  using Pixels = std::unique_ptr<std::uint32_t[], FreePixels>;

  Pixels black_pixels(int width, int height);
  void hand_up_size();

  Owner& owner_;
  int number_ = 0;
  // While minimised, width_ by height_ is the size to come back to.
  bool open_ = false, minimised_ = false;
  int width_ = 0, height_ = 0;
  Pixels pixels_;
  Surface page_;
};

// The windows of a backend that holds them in memory, by number, and the one the
// program works with now (activate: a script's input goes there unless it names
// another). At most `capacity` are open at once, in room made with the backend, so
// opening one allocates nothing but its surface; a window that closes gives back all
// it held.
class MemoryWindows {
 public:
  static constexpr int capacity = 16;

  explicit MemoryWindows(MemoryWindow::Owner& owner) : owner_(owner) {}

  // The window opened under `number`, or nullptr when `capacity` are open already.
  MemoryWindow* open(int number, int width, int height);
  void close(int number);
  // The open window of a number, or nullptr.
  MemoryWindow* find(int number);
  bool any_open() const;

  void activate(int number) { active_ = number; }
  int active() const { return active_; }

 private:
  MemoryWindow::Owner& owner_;
  std::optional<MemoryWindow> windows_[capacity];
  int active_ = 0;
};

}  // namespace plat::backend

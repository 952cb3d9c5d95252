// The client size that a backend with a real window last handed up, and the one step
// that hands up a new one. A window system tells of the window's size more often than
// the size changes (a move, a repaint, a restore to the size it had), and the platform
// is told only of changes: a `resized` goes up when the size differs from the last one
// it was told, 0 by 0 while minimised. The SDL and win32 backends report this way.
#pragma once

#include <optional>

#include "backend.h"

namespace plat::backend {

class ReportedSize {
 public:
  // The size that the platform knows now without an event (what open_window reports,
  // or 0 by 0 once the window is closed).
  void set(int width, int height) {
    width_ = width;
    height_ = height;
  }

  // The `resized` to hand up when width by height differs from the size last
  // reported, which it then becomes; nothing when it is the same.
  std::optional<Event> change(int width, int height) {
    if (width == width_ && height == height_) return std::nullopt;
    set(width, height);
    Event event;
    event.kind = Event::Kind::resized;
    event.width = width;
    event.height = height;
    return event;
  }

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0;
};

}  // namespace plat::backend

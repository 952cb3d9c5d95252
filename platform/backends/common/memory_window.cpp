// A window held in memory (see memory_window.h).
#include "memory_window.h"

#include <algorithm>

#include "surface_copy.h"

namespace plat::backend {

// A black buffer of width by height pixels (null when either is 0).
MemoryWindow::Pixels MemoryWindow::black_pixels(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // calloc: a large surface costs its zero pages only when drawn on.
  auto* p = static_cast<std::uint32_t*>(std::calloc(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height), sizeof(std::uint32_t)));
  if (!p) owner_.window_out_of_memory(width, height);
  return Pixels(p);
}

void MemoryWindow::open(int number, int width, int height) {
  number_ = number;
  pixels_ = black_pixels(width, height);
  width_ = width;
  height_ = height;
  open_ = true;
  minimised_ = false;
}

void MemoryWindow::close() {
  pixels_.reset();
  open_ = minimised_ = false;
  width_ = height_ = 0;
}

Surface MemoryWindow::surface() const {
  if (!visible() || !pixels_) return {};
  return Surface{pixels_.get(), width_, height_, width_};
}

void MemoryWindow::repainted_from(const Surface& source) {
  const bool empty = !source.pixels || source.width <= 0 || source.height <= 0;
  page_ = empty ? Surface{} : source;
}

void MemoryWindow::hand_up_size() {
  owner_.window_surface_changed(number_, surface(), true);
  Event event;
  event.window = number_;
  event.kind = Event::Kind::resized;
  event.width = minimised_ ? 0 : width_;
  event.height = minimised_ ? 0 : height_;
  owner_.window_event(event);
}

// The client becomes width by height, keeping what fits of the visible surface. A
// minimised window comes back at the new size, black.
bool MemoryWindow::resize(int width, int height) {
  if (!open_) return false;
  Pixels pixels = black_pixels(width, height);
  copy_what_fits(surface(), Surface{pixels.get(), width, height, width});
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  minimised_ = false;
  hand_up_size();
  return true;
}

bool MemoryWindow::minimise() {
  if (!visible()) return false;
  minimised_ = true;  // width_ and height_ keep the size to restore
  pixels_.reset();
  hand_up_size();
  return true;
}

bool MemoryWindow::restore() {
  if (!open_ || !minimised_) return false;
  minimised_ = false;
  pixels_ = black_pixels(width_, height_);
  hand_up_size();
  return true;
}

bool MemoryWindow::expose() {
  if (!visible()) return false;
  if (pixels_) std::fill_n(pixels_.get(), static_cast<std::size_t>(width_) * height_, 0u);
  owner_.window_surface_changed(number_, surface(), false);
  Event event;
  event.window = number_;
  event.kind = Event::Kind::exposed;
  owner_.window_event(event);
  return true;
}

MemoryWindow* MemoryWindows::open(int number, int width, int height) {
  close(number);
  for (std::optional<MemoryWindow>& w : windows_) {
    if (w) continue;
    w.emplace(owner_);
    w->open(number, width, height);
    return &*w;
  }
  return nullptr;
}

void MemoryWindows::close(int number) {
  for (std::optional<MemoryWindow>& w : windows_)
    if (w && w->number() == number) w.reset();
}

MemoryWindow* MemoryWindows::find(int number) {
  for (std::optional<MemoryWindow>& w : windows_)
    if (w && w->number() == number && w->is_open()) return &*w;
  return nullptr;
}

bool MemoryWindows::any_open() const {
  for (const std::optional<MemoryWindow>& w : windows_)
    if (w && w->is_open()) return true;
  return false;
}

}  // namespace plat::backend

// Window classes and windows: registration, creation, showing, painting flags,
// destruction and the default window procedure.
#include "platform/window.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "fonts/face_match.h"
#include "internal.h"

namespace plat {

namespace {

Error g_last_error = Error::none;

struct ClassRecord {
  std::string name;
  WindowClass wc;
};

std::vector<ClassRecord>& classes() {
  static std::vector<ClassRecord> list;
  return list;
}

// The windows a program has made; destroyed windows are kept (marked) so that a stale
// handle is recognised instead of touching freed memory. A destroyed window keeps only
// that mark and its few fields: its title and its lists of areas are given back.
std::vector<std::unique_ptr<Window>>& windows() {
  static std::vector<std::unique_ptr<Window>> list;
  return list;
}

bool live(Window* w) { return w != nullptr && !w->destroyed; }

bool fail(Error e) {
  set_last_error(e);
  return false;
}

// The client side of an outer side, worked out without overflow for any int and taken
// within 0..largest_side.
int client_side(int outer, int frame) {
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{outer} - frame, 0, largest_side));
}

// An outer edge of a window at `corner` whose client side is `side`, kept inside int.
int outer_edge(int corner, int side, int frame) {
  return static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{corner} + side + frame, INT_MIN, INT_MAX));
}

}  // namespace

Error last_error() { return g_last_error; }
void set_last_error(Error e) { g_last_error = e; }

backend::Backend* g_backend = nullptr;

backend::Backend& make_backend() {
  static std::unique_ptr<backend::Backend> instance = [] {
    try {
      const backend::Entry& entry = backend::selected();
      auto b = entry.make();
      // After a slow start, not during it: SDL's start reads Xlib's compose tables a
      // character at a time through stdio, whose every call takes a lock once the
      // process has had a second thread.
      prepare_faces_meanwhile(entry.slow_start);
      b->set_sink(&event_sink());
      return b;
    } catch (const std::bad_alloc&) {
      backend::out_of_memory("starting the window system");
    }
  }();
  g_backend = instance.get();
  return *instance;
}

const std::vector<std::unique_ptr<Window>>& made_windows() { return windows(); }

Window* window_of_number(int number) {
  if (number < 0 || static_cast<std::size_t>(number) >= windows().size()) return nullptr;
  Window* w = windows()[static_cast<std::size_t>(number)].get();
  return live(w) && w->shown ? w : nullptr;
}

bool register_class(const WindowClass& wc) {
  if (wc.class_name == nullptr || wc.proc == nullptr) return fail(Error::invalid_argument);
  for (const auto& c : classes())
    if (c.name == wc.class_name) return fail(Error::class_already_exists);
  try {
    classes().push_back({wc.class_name, wc});
  } catch (const std::bad_alloc&) {
    return fail(Error::out_of_memory);
  }
  return true;
}

Window* create_window(const char* class_name, const char* title, int x, int y, int width,
                      int height) {
  const ClassRecord* cls = nullptr;
  for (const auto& c : classes())
    if (class_name != nullptr && c.name == class_name) cls = &c;
  if (cls == nullptr) {
    set_last_error(Error::class_not_found);
    return nullptr;
  }
  the_backend();  // settings are read, and bad ones reported, before the window exists
  Window* w = nullptr;
  try {
    auto owned = std::make_unique<Window>();
    owned->class_name = cls->name;
    owned->title = title != nullptr ? title : "";
    if (!owned->dirty.allocate() || !owned->pending.allocate()) throw std::bad_alloc();
    owned->number = static_cast<int>(windows().size());
    windows().push_back(std::move(owned));
    w = windows().back().get();
  } catch (const std::bad_alloc&) {
    set_last_error(Error::out_of_memory);
    return nullptr;
  }
  w->proc = cls->wc.proc;
  w->x = x;
  w->y = y;
  w->client_width = client_side(width, frame_width);
  w->client_height = client_side(height, frame_height);
  // The window procedure may destroy the window while it is being made.
  send_message(w, msg::create, 0, 0);
  if (live(w)) send_message(w, msg::size, 0, make_lparam(w->client_width, w->client_height));
  if (!live(w)) {
    set_last_error(Error::invalid_window);
    return nullptr;
  }
  return w;
}

bool show_window(Window* w, Show how) {
  if (!live(w)) return fail(Error::invalid_window);
  if (!w->shown) {
    int cw = 0, ch = 0;
    if (!the_backend().open_window(w->number, w->title.c_str(), w->x, w->y, w->client_width,
                                   w->client_height, how == Show::maximised, cw, ch))
      return fail(Error::invalid_window);  // the backend shows no more windows
    w->shown = true;
    the_backend().activate(w->number);  // a new window is the one the program works with
    w->client_width = w->surface_width = cw;
    w->client_height = w->surface_height = ch;
    w->last_present_us = the_backend().now_us();
  }
  send_message(w, msg::size, 0, make_lparam(w->client_width, w->client_height));
  if (!live(w)) return true;
  invalidate_rect(w, nullptr);
  send_message(w, msg::set_focus, 0, 0);
  return true;
}

bool update_window(Window* w) {
  if (!live(w)) return fail(Error::invalid_window);
  if (w->update_pending) send_message(w, msg::paint, 0, 0);
  return true;
}

bool destroy_window(Window* w) {
  if (!live(w)) return fail(Error::invalid_window);
  send_message(w, msg::destroy, 0, 0);
  kill_timers_of(w);
  w->destroyed = true;
  w->update_pending = false;
  stop_showing_bitmap(w);
  if (w->shown) the_backend().close_window(w->number);
  w->repaint_source = nullptr;
  w->dirty.release();
  w->pending.release();
  std::string().swap(w->title);
  std::string().swap(w->class_name);
  return true;
}

bool is_window(Window* w) { return live(w); }

std::intptr_t send_message(Window* w, unsigned message, std::uintptr_t wparam,
                           std::intptr_t lparam) {
  if (!live(w) && message != msg::destroy) return fail(Error::invalid_window);
  return w->proc(w, message, wparam, lparam);
}

std::intptr_t default_window_proc(Window* w, unsigned message, std::uintptr_t wparam,
                                  std::intptr_t lparam) {
  (void)wparam;
  (void)lparam;
  switch (message) {
    case msg::close:
      destroy_window(w);
      return 0;
    case msg::paint:
      // Nobody painted: the region counts as painted all the same.
      validate_rect(w, nullptr);
      return 0;
    default:
      return 0;
  }
}

bool invalidate_rect(Window* w, const Rect* r) {
  if (!live(w)) return fail(Error::invalid_window);
  Rect area{0, 0, w->client_width, w->client_height};
  if (r != nullptr) {
    area.left = std::max(area.left, r->left);
    area.top = std::max(area.top, r->top);
    area.right = std::min(area.right, r->right);
    area.bottom = std::min(area.bottom, r->bottom);
  }
  if (area.left >= area.right || area.top >= area.bottom) return true;
  if (!w->update_pending) {
    w->update = area;
    w->update_pending = true;
  } else {
    w->update.left = std::min(w->update.left, area.left);
    w->update.top = std::min(w->update.top, area.top);
    w->update.right = std::max(w->update.right, area.right);
    w->update.bottom = std::max(w->update.bottom, area.bottom);
  }
  return true;
}

bool validate_rect(Window* w, const Rect* r) {
  if (!live(w)) return fail(Error::invalid_window);
  // The update region is one rectangle: validating part of it validates what it
  // covers only when it covers the whole.
  if (r == nullptr || (r->left <= w->update.left && r->top <= w->update.top &&
                       r->right >= w->update.right && r->bottom >= w->update.bottom))
    w->update_pending = false;
  return true;
}

bool get_client_rect(Window* w, Rect& r) {
  if (!live(w)) return fail(Error::invalid_window);
  r = Rect{0, 0, w->client_width, w->client_height};
  return true;
}

bool set_active_window(Window* w) {
  if (!live(w)) return fail(Error::invalid_window);
  if (w->shown) the_backend().activate(w->number);
  return true;
}

int get_system_metrics(SystemMetric metric) {
  int width = 0, height = 0;
  the_backend().screen_size(width, height);
  return metric == SystemMetric::screen_width ? width : height;
}

bool get_window_rect(Window* w, Rect& r) {
  if (!live(w)) return fail(Error::invalid_window);
  r = Rect{w->x, w->y, outer_edge(w->x, w->client_width, frame_width),
           outer_edge(w->y, w->client_height, frame_height)};
  return true;
}

}  // namespace plat

// The message queue: posted messages, the quit request, input from the backend, and
// the paint and timer flags, retrieved in that order.
#include <climits>

#include "internal.h"
#include "platform/window.h"
#include "window_manager/input_queue.h"
#include "window_manager/ring.h"

namespace plat {

namespace {

class Queue final : public backend::EventSink {
 public:
  Ring<Message, posted_queue_capacity> posted;
  InputQueue input;
  Ring<backend::Event, 256> window_events;
  bool quit_pending = false;
  int quit_code = 0;
  std::int64_t last_taken_us = 0;  // the time of the message last removed

  void backend_event(const backend::Event& e) override;
  bool retrieve(Message& m, bool remove);
  void deliver_window_events();

 private:
  // The pointer where the backend last reported it, in which window, inside the client
  // area or not.
  const Window* pointer_window_ = nullptr;
  int pointer_x_ = INT_MIN, pointer_y_ = INT_MIN;
  unsigned buttons_ = 0;

  bool retrieve_next(Message& m, bool remove);
  void queue_input(Window* w, unsigned id, std::uintptr_t wparam, std::intptr_t lparam);
  void move_pointer(Window* w, int x, int y);
};

Queue& queue() {
  static Queue q;
  return q;
}

bool inside(const Window* w, int x, int y) {
  return x >= 0 && y >= 0 && x < w->surface_width && y < w->surface_height;
}

// A full input queue makes room by dropping its oldest input (queue_full records it).
void Queue::queue_input(Window* w, unsigned id, std::uintptr_t wparam, std::intptr_t lparam) {
  if (!input.push(Message{w, id, wparam, lparam, the_backend().now_us()}))
    set_last_error(Error::queue_full);
}

void Queue::move_pointer(Window* w, int x, int y) {
  if (w == pointer_window_ && x == pointer_x_ && y == pointer_y_) return;
  pointer_window_ = w;
  pointer_x_ = x;
  pointer_y_ = y;
  if (!inside(w, x, y)) return;  // no capture: the window only sees its client area
  if (Message* last = input.last();
      last != nullptr && last->id == msg::mouse_move && last->window == w) {
    last->lparam = make_lparam(x, y);
    last->wparam = buttons_;
    return;
  }
  queue_input(w, msg::mouse_move, buttons_, make_lparam(x, y));
}

void Queue::backend_event(const backend::Event& e) {
  using K = backend::Event::Kind;
  key_state_event(e);
  Window* w = window_of_number(e.window);
  if (w == nullptr) return;
  switch (e.kind) {
    case K::key_down:
      queue_input(w, msg::key_down, static_cast<std::uintptr_t>(e.key), e.character);
      return;
    case K::key_up:
      queue_input(w, msg::key_up, static_cast<std::uintptr_t>(e.key), 0);
      return;
    case K::pointer_move:
      move_pointer(w, e.x, e.y);
      return;
    case K::button_down:
    case K::button_up: {
      // A button event at a point first moves the pointer there.
      move_pointer(w, e.x, e.y);
      const bool down = e.kind == K::button_down;
      unsigned id = 0, flag = 0;
      switch (e.button) {
        case backend::Button::left:
          id = down ? msg::left_button_down : msg::left_button_up;
          flag = mk_left;
          break;
        case backend::Button::right:
          id = down ? msg::right_button_down : msg::right_button_up;
          flag = mk_right;
          break;
        case backend::Button::middle:
          id = down ? msg::middle_button_down : msg::middle_button_up;
          flag = mk_middle;
          break;
      }
      buttons_ = down ? (buttons_ | flag) : (buttons_ & ~flag);
      if (inside(w, e.x, e.y)) queue_input(w, id, buttons_, make_lparam(e.x, e.y));
      return;
    }
    case K::resized:
      w->surface_width = e.width;
      w->surface_height = e.height;
      [[fallthrough]];
    case K::exposed:
      // The surface has lost what it showed: figures go into it again until a repaint.
      stop_showing_bitmap(w);
      window_events.push(e);
      return;
    case K::close_box:
    case K::focus_in:
    case K::focus_out:
      window_events.push(e);
      return;
  }
}

// Window events become messages sent straight to the window procedure.
void Queue::deliver_window_events() {
  using K = backend::Event::Kind;
  while (!window_events.empty()) {
    const backend::Event e = window_events.front();
    window_events.pop();
    Window* w = window_of_number(e.window);
    if (w == nullptr) continue;
    switch (e.kind) {
      case K::resized:
        w->client_width = e.width;
        w->client_height = e.height;
        w->dirty.clear();
        send_message(w, msg::size, 0, make_lparam(e.width, e.height));
        if (is_window(w)) invalidate_rect(w, nullptr);
        break;
      case K::exposed:
        invalidate_rect(w, nullptr);
        break;
      case K::close_box:
        send_message(w, msg::close, 0, 0);
        break;
      case K::focus_in:
        send_message(w, msg::set_focus, 0, 0);
        break;
      case K::focus_out:
        send_message(w, msg::kill_focus, 0, 0);
        break;
      default:
        break;
    }
  }
}

bool Queue::retrieve(Message& m, bool remove) {
  const bool found = retrieve_next(m, remove);
  if (found && remove) last_taken_us = m.time_us;
  return found;
}

bool Queue::retrieve_next(Message& m, bool remove) {
  if (!posted.empty()) {
    m = posted.front();
    if (remove) posted.pop();
    return true;
  }
  if (quit_pending) {
    m = Message{nullptr, msg::quit, static_cast<std::uintptr_t>(quit_code), 0,
                the_backend().now_us()};
    if (remove) quit_pending = false;
    return true;
  }
  if (!input.empty()) {
    m = input.front();
    if (remove) input.pop();
    return true;
  }
  // Paint stays pending until the window procedure validates the region; the windows
  // are painted in the order they were made.
  const auto& windows = made_windows();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    Window* w = windows[i].get();
    if (is_window(w) && w->update_pending) {
      m = Message{w, msg::paint, 0, 0, the_backend().now_us()};
      return true;
    }
  }
  return take_due_timer(m, remove);
}

// Each shown window, one after another.
template <typename F>
void each_shown_window(F&& f) {
  const auto& windows = made_windows();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    Window* w = windows[i].get();
    if (is_window(w) && w->shown) f(w);
  }
}

// What every get and peek does first: bring the windows' surfaces up to date (a
// snapshot taken while the backend polls sees everything drawn), hand up the backend's
// events, send the window events, and show what was drawn.
void start_retrieval(Queue& q) {
  each_shown_window([](Window* w) { bring_up_to_date(w); });
  the_backend().poll();
  q.deliver_window_events();
  each_shown_window([](Window* w) { present_window(w); });
}

}  // namespace

backend::EventSink& event_sink() { return queue(); }

bool get_message(Message& m) {
  Queue& q = queue();
  for (;;) {
    start_retrieval(q);
    if (q.retrieve(m, true)) return m.id != msg::quit;
    the_backend().wait(next_timer_due());
  }
}

bool peek_message(Message& m, Remove remove) {
  Queue& q = queue();
  start_retrieval(q);
  if (q.retrieve(m, remove == Remove::yes)) return true;
  the_backend().idle();
  return false;
}

bool translate_message(const Message& m) {
  if (m.id != msg::key_down || m.lparam < 0) return false;
  return post_message(m.window, msg::character, static_cast<std::uintptr_t>(m.lparam & 0xFF), 0);
}

std::intptr_t dispatch_message(const Message& m) {
  if (m.window == nullptr) return 0;  // a message of the program, for no window
  if (!is_window(m.window)) {
    set_last_error(Error::invalid_window);
    return 0;
  }
  return send_message(m.window, m.id, m.wparam, m.lparam);
}

bool post_message(Window* w, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (w != nullptr && !is_window(w)) {
    set_last_error(Error::invalid_window);
    return false;
  }
  if (!queue().posted.push(Message{w, message, wparam, lparam, the_backend().now_us()})) {
    set_last_error(Error::queue_full);
    return false;
  }
  return true;
}

void post_quit_message(int exit_code) {
  queue().quit_pending = true;
  queue().quit_code = exit_code;
}

std::int64_t get_message_time() { return queue().last_taken_us; }

std::int64_t now_us() { return the_backend().now_us(); }

}  // namespace plat

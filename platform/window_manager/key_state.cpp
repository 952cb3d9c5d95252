// The keyboard's state: which keys (and mouse buttons) are down now, and which were
// pressed since they were last asked about, kept from the backend's events as they
// arrive, before any of them is queued.
#include <array>

#include "internal.h"
#include "platform/window.h"

namespace plat {

namespace {

struct Held {
  bool down = false;
  bool pressed = false;
};

// By key code; the codes are small and contiguous.
std::array<Held, static_cast<int>(Key::middle_button) + 1>& held() {
  static std::array<Held, static_cast<int>(Key::middle_button) + 1> keys;
  return keys;
}

Held* find(Key key) {
  const int code = static_cast<int>(key);
  if (code <= 0 || code >= static_cast<int>(held().size())) return nullptr;
  return &held()[static_cast<std::size_t>(code)];
}

void set(Key key, bool down) {
  Held* h = find(key);
  if (h == nullptr) return;
  if (down) h->pressed = true;
  h->down = down;
}

Key button_key(backend::Button button) {
  switch (button) {
    case backend::Button::left:
      return Key::left_button;
    case backend::Button::right:
      return Key::right_button;
    case backend::Button::middle:
      return Key::middle_button;
  }
  return Key::none;
}

}  // namespace

void key_state_event(const backend::Event& e) {
  using K = backend::Event::Kind;
  switch (e.kind) {
    case K::key_down:
    case K::key_up:
      set(e.key, e.kind == K::key_down);
      return;
    case K::button_down:
    case K::button_up:
      set(button_key(e.button), e.kind == K::button_down);
      return;
    case K::focus_out:
      // The keys are let go where the program no longer sees them.
      for (Held& h : held()) h.down = false;
      return;
    default:
      return;
  }
}

KeyState get_async_key_state(Key key) {
  the_backend().poll();
  Held* h = find(key);
  if (h == nullptr) return KeyState{};
  const KeyState state{h->down, h->pressed};
  h->pressed = false;
  return state;
}

}  // namespace plat

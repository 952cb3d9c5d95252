// The input queue's bound: the oldest input gives way, a whole press at a time.
#include "window_manager/input_queue.h"

namespace plat {

namespace {

enum class Part { press, release, other };

Part part_of(unsigned id) {
  switch (id) {
    case msg::key_down:
    case msg::left_button_down:
    case msg::right_button_down:
    case msg::middle_button_down:
      return Part::press;
    case msg::key_up:
    case msg::left_button_up:
    case msg::right_button_up:
    case msg::middle_button_up:
      return Part::release;
    default:
      return Part::other;
  }
}

// The slot a press and its release share: the key code (0 for the keys that the backend
// names only by their character), or one of the three buttons after the keys; -1 for a
// pointer move or a key code beyond the slots.
int slot_of(const Message& m, int key_slots) {
  switch (m.id) {
    case msg::key_down:
    case msg::key_up:
      return m.wparam < static_cast<std::uintptr_t>(key_slots) ? static_cast<int>(m.wparam) : -1;
    case msg::left_button_down:
    case msg::left_button_up:
      return key_slots;
    case msg::right_button_down:
    case msg::right_button_up:
      return key_slots + 1;
    case msg::middle_button_down:
    case msg::middle_button_up:
      return key_slots + 2;
    default:
      return -1;
  }
}

}  // namespace

void InputQueue::settle() {
  while (!events_.empty()) {
    const Message& m = events_.front();
    const int slot = slot_of(m, key_slots);
    if (slot < 0 || part_of(m.id) != Part::release || !dropped_press_[slot]) return;
    dropped_press_[slot] = false;
    events_.pop();
  }
}

void InputQueue::drop_oldest() {
  const Message m = events_.front();
  events_.pop();
  const int slot = slot_of(m, key_slots);
  switch (part_of(m.id)) {
    case Part::press:
      // Its release goes with it, whether it is queued already or comes later.
      if (slot >= 0) dropped_press_[slot] = true;
      break;
    case Part::release:
      // The program has taken its press: it keeps the release, ahead of the rest.
      if (!releases_.full()) releases_.push(m);
      break;
    case Part::other:
      break;
  }
  settle();
}

bool InputQueue::push(const Message& m) {
  settle();
  const bool room = !events_.full();
  while (events_.full()) drop_oldest();
  events_.push(m);
  return room;
}

bool InputQueue::empty() {
  if (!releases_.empty()) return false;
  settle();
  return events_.empty();
}

Message& InputQueue::front() {
  if (!releases_.empty()) return releases_.front();
  settle();
  return events_.front();
}

void InputQueue::pop() {
  if (!releases_.empty()) {
    releases_.pop();
    return;
  }
  settle();
  const Message& m = events_.front();
  const int slot = slot_of(m, key_slots);
  // A press taken: the next release of its slot is its own.
  if (slot >= 0 && part_of(m.id) == Part::press) dropped_press_[slot] = false;
  events_.pop();
}

Message* InputQueue::last() { return events_.empty() ? nullptr : &events_.back(); }

}  // namespace plat

// Timers on the tick model: a period counts at least 10 ms, and a timer fires on the
// first tick (every 15625 us from the clock's start) at or after its period elapsed;
// or exact: a timer fires once its period has elapsed.
#include <algorithm>
#include <array>

#include "internal.h"
#include "platform/window.h"

namespace plat {

namespace {

struct Timer {
  Window* window = nullptr;
  unsigned id = 0;
  std::int64_t period_us = 0;
  std::int64_t due_us = 0;
  TimerPacing pacing = TimerPacing::ticks;
  bool active = false;
};

std::array<Timer, 16>& timers() {
  static std::array<Timer, 16> list;
  return list;
}

std::int64_t tick_at_or_after(std::int64_t t) {
  if (t <= 0) return 0;
  return (t + tick_us - 1) / tick_us * tick_us;
}

// When a timer of this pacing that starts counting at `start` fires next.
std::int64_t due_after(std::int64_t start, std::int64_t period, TimerPacing pacing) {
  return pacing == TimerPacing::exact ? start + period : tick_at_or_after(start + period);
}

}  // namespace

unsigned set_timer(Window* w, unsigned id, unsigned period_ms, TimerPacing pacing) {
  if (!is_window(w)) {
    set_last_error(Error::invalid_window);
    return 0;
  }
  const unsigned shortest = pacing == TimerPacing::exact ? 0 : timer_minimum_ms;
  const std::int64_t period =
      std::int64_t{std::clamp<unsigned>(period_ms, shortest, 0x7FFFFFFFu)} * 1000;
  Timer* slot = nullptr;
  for (Timer& t : timers())
    if (t.active && t.window == w && t.id == id) slot = &t;
  if (slot == nullptr)
    for (Timer& t : timers())
      if (!t.active) {
        slot = &t;
        break;
      }
  if (slot == nullptr) {
    set_last_error(Error::too_many_timers);
    return 0;
  }
  *slot = Timer{w, id, period, due_after(now_us(), period, pacing), pacing, true};
  return id != 0 ? id : 1;
}

bool kill_timer(Window* w, unsigned id) {
  for (Timer& t : timers())
    if (t.active && t.window == w && t.id == id) {
      t.active = false;
      return true;
    }
  set_last_error(Error::invalid_argument);
  return false;
}

void kill_timers_of(Window* w) {
  for (Timer& t : timers())
    if (t.window == w) t.active = false;
}

std::int64_t next_timer_due() {
  std::int64_t due = backend::no_deadline;
  for (const Timer& t : timers())
    if (t.active) due = std::min(due, t.due_us);
  return due;
}

bool take_due_timer(Message& m, bool remove) {
  const std::int64_t now = now_us();
  Timer* first = nullptr;
  for (Timer& t : timers())
    if (t.active && t.due_us <= now && (first == nullptr || t.due_us < first->due_us)) first = &t;
  if (first == nullptr) return false;
  m = Message{first->window, msg::timer, first->id, 0, now};
  // The timer goes on: its next message comes one period later (on a tick).
  if (remove) first->due_us = due_after(now, first->period_us, first->pacing);
  return true;
}

}  // namespace plat

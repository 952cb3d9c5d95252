// Waiting: delay, and the dispatching of the window's messages that every waiting and
// polling operation does (each message one at a time while a call waits, all that are
// queued while a call polls); once the window is gone, the program ends there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console.h"
#include "graphics.h"
#include "input.h"
#include "window.h"

namespace bgi {

namespace {

constexpr unsigned delaytimer = 1;

// Once the window is gone no message can come any more: the program ends here, with
// status 0 after the user closed the window.
[[noreturn]] void endprogram() { std::exit(plat::exit_closed); }

// Waiting or polling without a window would wait for ever: after the user closed it the
// program ends normally; with no window ever opened it is a fault of the program.
void endifclosed() {
  if (plat::is_window(lib.cur->window.window)) return;
  if (lib.cur->window.window == nullptr) {
    std::fflush(stdout);  // what the program wrote comes before the line, not over it
    std::fputs("graphics: no window is open (initgraph was not called or failed)\n", stderr);
    std::exit(plat::exit_no_window);
  }
  endprogram();
}

void dispatch(const plat::Message& m) {
  plat::translate_message(m);
  plat::dispatch_message(m);
}

}  // namespace

// Takes the next message, sleeping until there is one, and dispatches it. A wait that
// belongs to another window (a delay) goes on while the current window is one the
// program closed (a mouse handler's restorecrtmode) and others stay open: their
// messages still come.
void waitanddispatch() {
  if (!lib.cur->opening.closedbyprogram || !otherwindowopen(*lib.cur)) endifclosed();
  plat::Message m;
  if (!plat::get_message(m)) endprogram();
  dispatch(m);
}

// Dispatches every queued message and returns. Once the program has closed its window
// (or before the first window) there is nothing to dispatch: the mouse queries answer
// from what they know.
void dispatchqueued() {
  if (onconsole()) return;
  endifclosed();
  plat::Message m;
  while (plat::peek_message(m, plat::Remove::yes)) {
    if (m.id == plat::msg::quit) endprogram();
    dispatch(m);
  }
}

void timermessage() {
  plat::kill_timer(lib.cur->window.window, delaytimer);
  lib.cur->input.timerflag = 1;
}

}  // namespace bgi

using namespace bgi;

void delay(int ms) {
  if (onconsole()) return consoledelay(ms);
  // The delay belongs to the current window: its timer runs there, and it ends when
  // that window closes while another stays open.
  WindowSlot* const slot = lib.cur;
  slot->input.timerflag = 0;
  endifclosed();
  // A negative period would wrap to the platform's longest timer (about 24 days). The
  // classic screen's delay lasts its milliseconds; this library's own window's ends on
  // a tick of the 64 Hz clock.
  const plat::TimerPacing pacing =
      classicscreen() ? plat::TimerPacing::exact : plat::TimerPacing::ticks;
  const std::int64_t end = plat::now_us() + std::int64_t{ms < 0 ? 0 : ms} * 1000;
  plat::Window* timed = slot->window.window;
  plat::set_timer(timed, delaytimer, ms < 0 ? 0u : static_cast<unsigned>(ms), pacing);
  while (slot->input.timerflag == 0) {
    waitanddispatch();
    // A mouse handler that ran meanwhile may have closed the window (the delay goes on
    // on the console, as it would have begun there, when no other window is open) or
    // opened it again (whose timer now counts the rest: the old window's went with it).
    const std::int64_t left_ms = (end - plat::now_us() + 999) / 1000;
    if (!slotopen(*slot) && otherwindowopen(*slot)) return;
    if (slot->opening.closedbyprogram)
      return consoledelay(left_ms > 0 ? static_cast<int>(left_ms) : 0);
    if (slot->window.window != timed && slot->input.timerflag == 0) {
      timed = slot->window.window;
      plat::set_timer(timed, delaytimer, left_ms > 0 ? static_cast<unsigned>(left_ms) : 0u,
                      slot->opening.profile == Profile::classic ? plat::TimerPacing::exact
                                                                : plat::TimerPacing::ticks);
    }
  }
}

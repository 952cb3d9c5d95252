// Waiting: delay, and the dispatching of the window's messages that every waiting and
// polling operation does (each message one at a time while a call waits, all that are
// queued while a call polls); once the window is gone, the program ends there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console.h"
#include "graphics.h"
#include "input.h"

namespace bgi {

namespace {

constexpr unsigned delaytimer = 1;

// Once the window is gone no message can come any more: the program ends here, with
// status 0 after the user closed the window.
[[noreturn]] void endprogram() { std::exit(plat::exit_closed); }

// Waiting or polling without a window would wait for ever: after the user closed it the
// program ends normally; with no window ever opened it is a fault of the program.
void endifclosed() {
  if (plat::is_window(lib.window.window)) return;
  if (lib.window.window == nullptr) {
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

// Takes the next message, sleeping until there is one, and dispatches it.
void waitanddispatch() {
  endifclosed();
  plat::Message m;
  if (!plat::get_message(m)) endprogram();
  dispatch(m);
}

// Dispatches every queued message and returns. Once the program has closed its window
// there is nothing to dispatch: the mouse queries answer from what they know.
void dispatchqueued() {
  if (lib.opening.closedbyprogram) return;
  endifclosed();
  plat::Message m;
  while (plat::peek_message(m, plat::Remove::yes)) {
    if (m.id == plat::msg::quit) endprogram();
    dispatch(m);
  }
}

void timermessage() {
  plat::kill_timer(lib.window.window, delaytimer);
  lib.input.timerflag = 1;
}

}  // namespace bgi

using namespace bgi;

void delay(int ms) {
  if (lib.opening.closedbyprogram) return consoledelay(ms);
  lib.input.timerflag = 0;
  endifclosed();
  // A negative period would wrap to the platform's longest timer (about 24 days). The
  // classic screen's delay lasts its milliseconds; this library's own window's ends on
  // a tick of the 64 Hz clock.
  const plat::TimerPacing pacing =
      classicscreen() ? plat::TimerPacing::exact : plat::TimerPacing::ticks;
  const std::int64_t end = plat::now_us() + std::int64_t{ms < 0 ? 0 : ms} * 1000;
  plat::Window* timed = lib.window.window;
  plat::set_timer(timed, delaytimer, ms < 0 ? 0u : static_cast<unsigned>(ms), pacing);
  while (lib.input.timerflag == 0) {
    waitanddispatch();
    // A mouse handler that ran meanwhile may have closed the window (the delay goes on
    // on the console, as it would have begun there) or opened another (whose timer now
    // counts the rest: the old window's went with it).
    const std::int64_t left_ms = (end - plat::now_us() + 999) / 1000;
    if (lib.opening.closedbyprogram) return consoledelay(left_ms > 0 ? static_cast<int>(left_ms) : 0);
    if (lib.window.window != timed && lib.input.timerflag == 0) {
      timed = lib.window.window;
      plat::set_timer(timed, delaytimer, left_ms > 0 ? static_cast<unsigned>(left_ms) : 0u,
                      classicscreen() ? plat::TimerPacing::exact : plat::TimerPacing::ticks);
    }
  }
}

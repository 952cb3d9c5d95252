// The mouse: the state that the window procedure keeps (the pending click and press,
// their position, the pointer's position, the buttons held for the PC mouse services)
// with clickhit, presshit, clickx, clicky and pointerx; and the classic mouse: the clicks of each
// kind of mouse event waiting for the program, the pointer's position, double clicks told from
// their presses, and the handlers a program registers, run inside the dispatching calls and never
// one inside another.
#include <cstdint>
#include <cstdlib>

#include "graphics.h"
#include "input.h"

namespace bgi {

void mousemove(std::intptr_t position) {
  lib.cur->mouse.pointerposx = static_cast<int>(plat::low_word(position));
  lib.cur->mouse.pointerposy = static_cast<int>(plat::high_word(position));
}

void buttonmessage(bool down, int button, std::intptr_t position) {
  if (down)
    lib.cur->mouse.presspending = true;
  else
    lib.cur->mouse.clickpending = true;
  lib.cur->mouse.lastbutton = button;
  lib.cur->mouse.clickposx = static_cast<int>(plat::low_word(position));
  lib.cur->mouse.clickposy = static_cast<int>(plat::high_word(position));
}

namespace {

// Two presses of one button make a double click when the second comes at most this
// long after the first and at most this far from it, in x and in y.
constexpr std::int64_t doubleclicktime_us = 500'000;
constexpr int doubleclickdistance = 4;

bool validkind(int kind) {
  return kind >= firstmousekind && kind < firstmousekind + mousekindcount;
}

// The kind a press of `button` (0 left, 1 right, 2 middle) at this point and time is:
// its button's down kind, or its double-click kind.
int presskind(int button, Click at, std::int64_t time_us) {
  Press& lastpress = lib.cur->mouse.lastpress;
  const bool twice = lastpress.counts && lastpress.button == button &&
                     time_us - lastpress.time_us <= doubleclicktime_us &&
                     std::abs(at.x - lastpress.at.x) <= doubleclickdistance &&
                     std::abs(at.y - lastpress.at.y) <= doubleclickdistance;
  lastpress = Press{button, at, time_us, !twice};
  static constexpr int down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr int doubled[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  return twice ? doubled[button] : down[button];
}

// The kind of mouse event a message is.
int kindof(unsigned message, Click at) {
  switch (message) {
    case plat::msg::left_button_down:
      return presskind(0, at, plat::get_message_time());
    case plat::msg::right_button_down:
      return presskind(1, at, plat::get_message_time());
    case plat::msg::middle_button_down:
      return presskind(2, at, plat::get_message_time());
    case plat::msg::left_button_up:
      return WM_LBUTTONUP;
    case plat::msg::right_button_up:
      return WM_RBUTTONUP;
    case plat::msg::middle_button_up:
      return WM_MBUTTONUP;
    default:
      return WM_MOUSEMOVE;
  }
}

void queuehandlercall(int kind, Click at) {
  MouseState& mouse = lib.cur->mouse;
  if (mouse.callcount > 0 && kind == WM_MOUSEMOVE) {
    HandlerCall& last =
        mouse.handlercalls[(mouse.firstcall + mouse.callcount - 1) % handlercallcapacity];
    if (last.kind == WM_MOUSEMOVE) {
      last.at = at;
      return;
    }
  }
  if (mouse.callcount == handlercallcapacity) return;
  mouse.handlercalls[(mouse.firstcall + mouse.callcount) % handlercallcapacity] =
      HandlerCall{kind, at};
  ++mouse.callcount;
}

// Runs the waiting handler calls, unless a handler is running already: then its caller
// runs them once it returns. A kind whose handler was taken away meanwhile is skipped.
void runhandlers() {
  MouseState& mouse = lib.cur->mouse;
  if (mouse.handlerrunning) return;
  mouse.handlerrunning = true;
  while (mouse.callcount > 0) {
    const HandlerCall call = mouse.handlercalls[mouse.firstcall];
    mouse.firstcall = (mouse.firstcall + 1) % handlercallcapacity;
    --mouse.callcount;
    // A handler is the program's code: it draws into the program's current window,
    // whichever window its event came from.
    if (auto* handler = mouse.handlers[call.kind - firstmousekind]) {
      WindowSlot* const own = lib.cur;
      lib.cur = lib.chosen;
      handler(call.at.x, call.at.y);
      lib.cur = own;
    }
  }
  mouse.handlerrunning = false;
}

// The PC mouse services' side of a press or release: the buttons held, and each
// button's count and last position.
void heldbuttons(unsigned message, Click at) {
  MouseState& mouse = lib.cur->mouse;
  const auto press = [&](int button) {
    mouse.buttonsheld |= 1 << button;
    ++mouse.presscounts[button];
    mouse.lastpressat[button] = at;
  };
  const auto release = [&](int button) {
    mouse.buttonsheld &= ~(1 << button);
    ++mouse.releasecounts[button];
    mouse.lastreleaseat[button] = at;
  };
  switch (message) {
    case plat::msg::left_button_down:
      return press(0);
    case plat::msg::right_button_down:
      return press(1);
    case plat::msg::middle_button_down:
      return press(2);
    case plat::msg::left_button_up:
      return release(0);
    case plat::msg::right_button_up:
      return release(1);
    case plat::msg::middle_button_up:
      return release(2);
    default:
      return;
  }
}

}  // namespace

void mousemessage(unsigned message, std::intptr_t position) {
  const Click at{static_cast<int>(plat::low_word(position)),
                 static_cast<int>(plat::high_word(position))};
  lib.cur->mouse.mouseposx = at.x;
  lib.cur->mouse.mouseposy = at.y;
  heldbuttons(message, at);
  const int kind = kindof(message, at);
  ClickQueue& queue = lib.cur->mouse.clickqueues[kind - firstmousekind];
  // Moves keep only the latest, as the window system coalesces them.
  if (kind == WM_MOUSEMOVE) queue.count = 0;
  queue.push(at);
  if (lib.cur->mouse.handlers[kind - firstmousekind] == nullptr) return;
  queuehandlercall(kind, at);
  runhandlers();
}

}  // namespace bgi

using namespace bgi;

bool clickhit() {
  dispatchqueued();
  if (!lib.cur->mouse.clickpending) return false;
  lib.cur->mouse.clickpending = false;
  return true;
}

bool presshit() {
  dispatchqueued();
  if (!lib.cur->mouse.presspending) return false;
  lib.cur->mouse.presspending = false;
  return true;
}

int clickx() { return lib.cur->mouse.clickposx; }
int clicky() { return lib.cur->mouse.clickposy; }
int pointerx() { return lib.cur->mouse.pointerposx; }

bool ismouseclick(int kind) {
  dispatchqueued();
  return validkind(kind) && lib.cur->mouse.clickqueues[kind - firstmousekind].count > 0;
}

void getmouseclick(int kind, int& x, int& y) {
  dispatchqueued();
  x = y = -1;
  if (!validkind(kind)) return;
  ClickQueue& queue = lib.cur->mouse.clickqueues[kind - firstmousekind];
  if (queue.count == 0) return;
  const Click c = queue.pop();
  x = c.x;
  y = c.y;
}

void clearmouseclick(int kind) {
  dispatchqueued();
  if (validkind(kind)) lib.cur->mouse.clickqueues[kind - firstmousekind].count = 0;
}

int mousex() {
  dispatchqueued();
  return lib.cur->mouse.mouseposx;
}

int mousey() {
  dispatchqueued();
  return lib.cur->mouse.mouseposy;
}

void registermousehandler(int kind, void (*handler)(int x, int y)) {
  if (!validkind(kind)) {
    lib.grapherror = grError;
    return;
  }
  lib.cur->mouse.handlers[kind - firstmousekind] = handler;
}

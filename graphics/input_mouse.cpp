// The mouse: the state that the window procedure keeps (the pending click and press,
// their position, the pointer's position) with clickhit, presshit, clickx, clicky and
// pointerx; and the classic mouse: the clicks of each kind of mouse event waiting for
// the program, the pointer's position, double clicks told from their presses, and the
// handlers a program registers, run inside the dispatching calls and never one inside
// another.
#include <cstdint>
#include <cstdlib>

#include "graphics.h"
#include "state.h"

namespace bgi {

bool clickpending = false, presspending = false;
int clickposx = 0, clickposy = 0, lastbutton = 0;
int pointerposx = 0, pointerposy = 0;

void mousemove(std::intptr_t position) {
  pointerposx = static_cast<int>(plat::low_word(position));
  pointerposy = static_cast<int>(plat::high_word(position));
}

void buttonmessage(bool down, int button, std::intptr_t position) {
  if (down)
    presspending = true;
  else
    clickpending = true;
  lastbutton = button;
  clickposx = static_cast<int>(plat::low_word(position));
  clickposy = static_cast<int>(plat::high_word(position));
}

namespace {

constexpr int firstkind = WM_MOUSEMOVE;
constexpr int kindcount = WM_MBUTTONDBLCLK - WM_MOUSEMOVE + 1;

// Two presses of one button make a double click when the second comes at most this
// long after the first and at most this far from it, in x and in y.
constexpr std::int64_t doubleclicktime_us = 500'000;
constexpr int doubleclickdistance = 4;

struct Click {
  int x = 0, y = 0;
};

// The clicks of one kind, oldest first; when it is full a new click drops the oldest.
struct ClickQueue {
  static constexpr int capacity = 16;
  Click clicks[capacity];
  int first = 0, count = 0;

  void push(Click c) {
    if (count == capacity) {
      first = (first + 1) % capacity;
      --count;
    }
    clicks[(first + count) % capacity] = c;
    ++count;
  }
  Click pop() {
    const Click c = clicks[first];
    first = (first + 1) % capacity;
    --count;
    return c;
  }
};

ClickQueue clickqueues[kindcount];
void (*handlers[kindcount])(int x, int y) = {};

// Handler calls waiting for the running handler to return. A call that finds the list
// full is dropped; a move coalesces with a move that is the last call waiting.
struct HandlerCall {
  int kind = 0;
  Click at;
};
constexpr int handlercallcapacity = 64;
HandlerCall handlercalls[handlercallcapacity];
int firstcall = 0, callcount = 0;
bool handlerrunning = false;

int mouseposx = 0, mouseposy = 0;

// The last press, for telling double clicks; `counts` is false once it was the second
// press of a double click (the next press starts a new pair).
struct Press {
  int button = -1;
  Click at;
  std::int64_t time_us = 0;
  bool counts = false;
};
Press lastpress;

bool validkind(int kind) { return kind >= firstkind && kind < firstkind + kindcount; }

// The kind a press of `button` (0 left, 1 right, 2 middle) at this point and time is:
// its button's down kind, or its double-click kind.
int presskind(int button, Click at, std::int64_t time_us) {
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
  if (callcount > 0 && kind == WM_MOUSEMOVE) {
    HandlerCall& last = handlercalls[(firstcall + callcount - 1) % handlercallcapacity];
    if (last.kind == WM_MOUSEMOVE) {
      last.at = at;
      return;
    }
  }
  if (callcount == handlercallcapacity) return;
  handlercalls[(firstcall + callcount) % handlercallcapacity] = HandlerCall{kind, at};
  ++callcount;
}

// Runs the waiting handler calls, unless a handler is running already: then its caller
// runs them once it returns. A kind whose handler was taken away meanwhile is skipped.
void runhandlers() {
  if (handlerrunning) return;
  handlerrunning = true;
  while (callcount > 0) {
    const HandlerCall call = handlercalls[firstcall];
    firstcall = (firstcall + 1) % handlercallcapacity;
    --callcount;
    if (auto* handler = handlers[call.kind - firstkind]) handler(call.at.x, call.at.y);
  }
  handlerrunning = false;
}

}  // namespace

void mousemessage(unsigned message, std::intptr_t position) {
  const Click at{static_cast<int>(plat::low_word(position)),
                 static_cast<int>(plat::high_word(position))};
  mouseposx = at.x;
  mouseposy = at.y;
  const int kind = kindof(message, at);
  ClickQueue& queue = clickqueues[kind - firstkind];
  // Moves keep only the latest, as the window system coalesces them.
  if (kind == WM_MOUSEMOVE) queue.count = 0;
  queue.push(at);
  if (handlers[kind - firstkind] == nullptr) return;
  queuehandlercall(kind, at);
  runhandlers();
}

}  // namespace bgi

using namespace bgi;

bool clickhit() {
  dispatchqueued();
  if (!clickpending) return false;
  clickpending = false;
  return true;
}

bool presshit() {
  dispatchqueued();
  if (!presspending) return false;
  presspending = false;
  return true;
}

int clickx() { return clickposx; }
int clicky() { return clickposy; }
int pointerx() { return pointerposx; }

bool ismouseclick(int kind) {
  dispatchqueued();
  return validkind(kind) && clickqueues[kind - firstkind].count > 0;
}

void getmouseclick(int kind, int& x, int& y) {
  dispatchqueued();
  x = y = -1;
  if (!validkind(kind)) return;
  ClickQueue& queue = clickqueues[kind - firstkind];
  if (queue.count == 0) return;
  const Click c = queue.pop();
  x = c.x;
  y = c.y;
}

void clearmouseclick(int kind) {
  dispatchqueued();
  if (validkind(kind)) clickqueues[kind - firstkind].count = 0;
}

int mousex() {
  dispatchqueued();
  return mouseposx;
}

int mousey() {
  dispatchqueued();
  return mouseposy;
}

void registermousehandler(int kind, void (*handler)(int x, int y)) {
  if (!validkind(kind)) {
    grapherror = grError;
    return;
  }
  handlers[kind - firstkind] = handler;
}

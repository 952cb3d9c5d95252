// Input and timing: the KeyBuffer and the mouse state, filled by the window
// procedure, and the operations that wait (delay, getch) or poll (kbhit, clickhit,
// presshit) while they dispatch the window's messages.
#include <cstdio>
#include <cstdlib>

#include "graphics.h"
#include "state.h"

namespace bgi {

KeyBuffer keybuffer{nullptr, 0, 0, 256};
bool clickpending = false, presspending = false;
int clickposx = 0, clickposy = 0, lastbutton = 0;
int pointerposx = 0, pointerposy = 0;
int timerflag = 0;

namespace {

// The KeyBuffer's storage exists from before main until the program exits.
struct KeyBufferStorage {
  KeyBufferStorage() { keybuffer.storage = new unsigned char[256](); }
  ~KeyBufferStorage() {
    delete[] keybuffer.storage;
    keybuffer.storage = nullptr;
  }
} keybufferstorage;

constexpr unsigned delaytimer = 1;

// Once the window is gone no message can come any more: the program ends here, with
// status 0 after the user closed the window.
[[noreturn]] void endprogram() { std::exit(plat::exit_closed); }

// Waiting or polling without a window would wait for ever: after the user closed it the
// program ends normally; with no window ever opened it is a fault of the program.
void endifclosed() {
  if (plat::is_window(window)) return;
  if (window == nullptr) {
    std::fputs("graphics: no window is open (initgraph was not called or failed)\n", stderr);
    std::exit(plat::exit_no_window);
  }
  endprogram();
}

void dispatch(const plat::Message& m) {
  plat::translate_message(m);
  plat::dispatch_message(m);
}

// Takes the next message, sleeping until there is one, and dispatches it.
void waitanddispatch() {
  endifclosed();
  plat::Message m;
  if (!plat::get_message(m)) endprogram();
  dispatch(m);
}

int nextpos(int pos) { return pos + 1 == keybuffer.capacity ? 0 : pos + 1; }

}  // namespace

// Dispatches every queued message and returns.
void dispatchqueued() {
  endifclosed();
  plat::Message m;
  while (plat::peek_message(m, plat::Remove::yes)) {
    if (m.id == plat::msg::quit) endprogram();
    dispatch(m);
  }
}

void keybufferpush(unsigned code) {
  // A full ring loses its oldest unread key; the new one stays.
  if (!keybuffermakeroom(1)) return;
  keybufferstore(static_cast<unsigned char>(code & 0xFF), KeyPart::whole);
}

void timermessage() {
  plat::kill_timer(window, delaytimer);
  timerflag = 1;
}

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

}  // namespace bgi

using namespace bgi;

void delay(int ms) {
  if (closedbyprogram) return consoledelay(ms);
  timerflag = 0;
  endifclosed();
  // A negative period would wrap to the platform's longest timer (about 24 days).
  plat::set_timer(window, delaytimer, ms < 0 ? 0u : static_cast<unsigned>(ms));
  while (timerflag == 0) waitanddispatch();
}

int kbhit() {
  if (closedbyprogram) return consolekbhit();
  dispatchqueued();
  return keybuffer.writepos != keybuffer.readpos ? 1 : 0;
}

int getch() {
  if (closedbyprogram) return consolegetch(false);
  while (keybuffer.writepos == keybuffer.readpos) waitanddispatch();
  const unsigned char c = keybuffer.storage[keybuffer.readpos];
  keybuffer.readpos = nextpos(keybuffer.readpos);
  return c;
}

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

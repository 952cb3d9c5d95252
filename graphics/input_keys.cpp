// The keyboard: the KeyBuffer, filled by the window procedure with typed characters
// and, with extended keys on (initwindow, or BGI_KEYS=extended), with a 0 and the scan
// code of each key without a character, kept in whole keys so that a pair stays one
// key; kbhit and getch, which read it; and the modifier keys held.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "graphics.h"
#include "input.h"

namespace bgi {

namespace {

// BGI_KEYS=extended or plain; unset or empty leaves the choice to the window's opening.
KeysSetting readkeyssetting() {
  const char* value = std::getenv("BGI_KEYS");
  if (value == nullptr || *value == '\0') return KeysSetting::unset;
  if (std::strcmp(value, "extended") == 0) return KeysSetting::extended;
  if (std::strcmp(value, "plain") == 0) return KeysSetting::plain;
  std::fprintf(stderr, "BGI_KEYS=%s: expected extended or plain\n", value);
  std::exit(plat::exit_bad_setting);
}

// Before main, BGI_KEYS is read (a bad value ends the program before it opens its
// window) and the first window's KeyBuffer storage is made (another window's is made
// when a window first opens in its slot); the storage lasts until the program exits.
struct KeyboardStart {
  KeyboardStart() {
    lib.program.keyssetting = readkeyssetting();
    lib.slots[0].input.keybuffer.storage = new unsigned char[256]();
  }
  ~KeyboardStart() {
    for (WindowSlot& slot : lib.slots) {
      delete[] slot.input.keybuffer.storage;
      slot.input.keybuffer.storage = nullptr;
    }
  }
} keyboardstart;

int nextpos(int pos) { return pos + 1 == lib.cur->input.keybuffer.capacity ? 0 : pos + 1; }

int waitingbytes() {
  const KeyBuffer& keybuffer = lib.cur->input.keybuffer;
  const int n = keybuffer.writepos - keybuffer.readpos;
  return n < 0 ? n + keybuffer.capacity : n;
}

// The classic PC scan codes of the keys without a character. Other keys (Shift, Ctrl,
// Alt and keys the platform does not name) have none.
struct ScanCode {
  plat::Key key;
  int code;
};
constexpr ScanCode scancodes[] = {
    {plat::Key::f1, KEY_F1},          {plat::Key::f2, KEY_F2},
    {plat::Key::f3, KEY_F3},          {plat::Key::f4, KEY_F4},
    {plat::Key::f5, KEY_F5},          {plat::Key::f6, KEY_F6},
    {plat::Key::f7, KEY_F7},          {plat::Key::f8, KEY_F8},
    {plat::Key::f9, KEY_F9},          {plat::Key::f10, KEY_F10},
    {plat::Key::f11, KEY_F11},        {plat::Key::f12, KEY_F12},
    {plat::Key::home, KEY_HOME},      {plat::Key::up, KEY_UP},
    {plat::Key::page_up, KEY_PGUP},   {plat::Key::left, KEY_LEFT},
    {plat::Key::center, KEY_CENTER},  {plat::Key::right, KEY_RIGHT},
    {plat::Key::end, KEY_END},        {plat::Key::down, KEY_DOWN},
    {plat::Key::page_down, KEY_PGDN}, {plat::Key::insert, KEY_INSERT},
    {plat::Key::del, KEY_DELETE},
};

// The scan code of a key, or 0 when it has none.
int scancode(plat::Key key) {
  for (const ScanCode& s : scancodes)
    if (s.key == key) return s.code;
  return 0;
}

}  // namespace

bool extendedkeyson() {
  switch (lib.program.keyssetting) {
    case KeysSetting::extended:
      return true;
    case KeysSetting::plain:
      return false;
    case KeysSetting::unset:
      break;
  }
  return lib.cur->input.extendedkeys;
}

bool keybuffermakeroom(int bytes) {
  KeyBuffer& keybuffer = lib.cur->input.keybuffer;
  const int room = keybuffer.capacity - 1;  // the ring holds one byte less than its storage
  while (waitingbytes() + bytes > room) {
    const KeyPart oldest = lib.cur->input.keyparts[keybuffer.readpos];
    // getch already returned this scan code's 0: the pair is half taken, so the new key
    // is the one that goes.
    if (oldest == KeyPart::pairend) return false;
    keybuffer.readpos = nextpos(keybuffer.readpos);
    if (oldest == KeyPart::pairstart) keybuffer.readpos = nextpos(keybuffer.readpos);
  }
  return true;
}

void keybufferstore(unsigned char byte, KeyPart part) {
  KeyBuffer& keybuffer = lib.cur->input.keybuffer;
  keybuffer.storage[keybuffer.writepos] = byte;
  lib.cur->input.keyparts[keybuffer.writepos] = part;
  keybuffer.writepos = nextpos(keybuffer.writepos);
}

// Shift, Ctrl and Alt held, for the keyboard services' shift state.
void modifierkey(std::uintptr_t key, bool down) {
  switch (static_cast<plat::Key>(key)) {
    case plat::Key::shift:
      lib.console.shift = down;
      return;
    case plat::Key::ctrl:
      lib.console.ctrl = down;
      return;
    case plat::Key::alt:
      lib.console.alt = down;
      return;
    default:
      return;
  }
}

void keyupmessage(std::uintptr_t key) { modifierkey(key, false); }

int keybufferpeek() {
  const KeyBuffer& keybuffer = lib.cur->input.keybuffer;
  if (keybuffer.writepos == keybuffer.readpos) return -1;
  const int first = keybuffer.storage[keybuffer.readpos];
  if (lib.cur->input.keyparts[keybuffer.readpos] != KeyPart::pairstart) return first;
  return keybuffer.storage[nextpos(keybuffer.readpos)] << 8;
}

bool keybufferpairgoeson() {
  const KeyBuffer& keybuffer = lib.cur->input.keybuffer;
  return keybuffer.writepos != keybuffer.readpos &&
         lib.cur->input.keyparts[keybuffer.readpos] == KeyPart::pairend;
}

void keydownmessage(std::uintptr_t key, std::intptr_t character) {
  modifierkey(key, true);
  // A key with a character comes as that character (the character message).
  if (character >= 0 || !extendedkeyson()) return;
  const int scan = scancode(static_cast<plat::Key>(key));
  if (scan == 0 || !keybuffermakeroom(2)) return;
  keybufferstore(0, KeyPart::pairstart);
  keybufferstore(static_cast<unsigned char>(scan), KeyPart::pairend);
}

void keybufferpush(unsigned code) {
  // A full ring loses its oldest unread key; the new one stays.
  if (!keybuffermakeroom(1)) return;
  keybufferstore(static_cast<unsigned char>(code & 0xFF), KeyPart::whole);
}

}  // namespace bgi

using namespace bgi;

int kbhit() {
  if (onconsole()) return consolekbhit();
  dispatchqueued();
  const KeyBuffer& keybuffer = lib.cur->input.keybuffer;
  return keybuffer.writepos != keybuffer.readpos ? 1 : 0;
}

int getch() {
  if (onconsole()) return consolegetch(false);
  // The current window's keys: when it closes while another stays open, that one's.
  while (lib.cur->input.keybuffer.writepos == lib.cur->input.keybuffer.readpos) {
    waitanddispatch();
    // A mouse handler that closed the window meanwhile: the key comes from the console.
    if (lib.cur->opening.closedbyprogram) return consolegetch(false);
  }
  KeyBuffer& keybuffer = lib.cur->input.keybuffer;
  const unsigned char c = keybuffer.storage[keybuffer.readpos];
  keybuffer.readpos = nextpos(keybuffer.readpos);
  return c;
}

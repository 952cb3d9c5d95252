// Extended keys: the BGI_KEYS setting, the scan codes of keys without a character, and
// the KeyBuffer kept in whole keys, so that a 0 and its scan code stay one key.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics.h"
#include "state.h"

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

// Which part of a key each stored byte is, by its place in the KeyBuffer's storage.
KeyPart keyparts[256];

int nextpos(int pos) { return pos + 1 == keybuffer.capacity ? 0 : pos + 1; }

int waitingbytes() {
  const int n = keybuffer.writepos - keybuffer.readpos;
  return n < 0 ? n + keybuffer.capacity : n;
}

// The classic PC scan code of a key without a character, or 0 for a key that has none
// (Shift, Ctrl, Alt and keys the platform does not name).
int scancode(plat::Key key) {
  using K = plat::Key;
  switch (key) {
    case K::f1: return KEY_F1;
    case K::f2: return KEY_F2;
    case K::f3: return KEY_F3;
    case K::f4: return KEY_F4;
    case K::f5: return KEY_F5;
    case K::f6: return KEY_F6;
    case K::f7: return KEY_F7;
    case K::f8: return KEY_F8;
    case K::f9: return KEY_F9;
    case K::f10: return KEY_F10;
    case K::f11: return KEY_F11;
    case K::f12: return KEY_F12;
    case K::home: return KEY_HOME;
    case K::up: return KEY_UP;
    case K::page_up: return KEY_PGUP;
    case K::left: return KEY_LEFT;
    case K::center: return KEY_CENTER;
    case K::right: return KEY_RIGHT;
    case K::end: return KEY_END;
    case K::down: return KEY_DOWN;
    case K::page_down: return KEY_PGDN;
    case K::insert: return KEY_INSERT;
    case K::del: return KEY_DELETE;
    default: return 0;
  }
}

}  // namespace

// Read before main, as the KeyBuffer's storage is made: a bad value ends the program
// before it opens its window.
KeysSetting keyssetting = readkeyssetting();

bool extendedkeyson() {
  switch (keyssetting) {
    case KeysSetting::extended:
      return true;
    case KeysSetting::plain:
      return false;
    case KeysSetting::unset:
      break;
  }
  return extendedkeys;
}

bool keybuffermakeroom(int bytes) {
  const int room = keybuffer.capacity - 1;  // the ring holds one byte less than its storage
  while (waitingbytes() + bytes > room) {
    const KeyPart oldest = keyparts[keybuffer.readpos];
    // getch already returned this scan code's 0: the pair is half taken, so the new key
    // is the one that goes.
    if (oldest == KeyPart::pairend) return false;
    keybuffer.readpos = nextpos(keybuffer.readpos);
    if (oldest == KeyPart::pairstart) keybuffer.readpos = nextpos(keybuffer.readpos);
  }
  return true;
}

void keybufferstore(unsigned char byte, KeyPart part) {
  keybuffer.storage[keybuffer.writepos] = byte;
  keyparts[keybuffer.writepos] = part;
  keybuffer.writepos = nextpos(keybuffer.writepos);
}

void keydownmessage(std::uintptr_t key, std::intptr_t character) {
  // A key with a character comes as that character (the character message).
  if (character >= 0 || !extendedkeyson()) return;
  const int scan = scancode(static_cast<plat::Key>(key));
  if (scan == 0 || !keybuffermakeroom(2)) return;
  keybufferstore(0, KeyPart::pairstart);
  keybufferstore(static_cast<unsigned char>(scan), KeyPart::pairend);
}

}  // namespace bgi

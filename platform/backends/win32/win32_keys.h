// The Windows desktop's keys as the program's: a key message's virtual key as a Key
// and the character the key itself gives, and the UTF-16 units of character messages
// as code page 1252 characters, the way the SDL backend turns the desktop's keys into
// them. Plain C++ (the virtual keys are numbers here), so it builds and is checked on
// any system.
#pragma once

#include "backend.h"

namespace plat::backend {

// The virtual keys this backend names (the values the Windows API gives them).
namespace vk {
inline constexpr unsigned back = 0x08, tab = 0x09, clear = 0x0C, enter = 0x0D;
inline constexpr unsigned shift = 0x10, control = 0x11, menu = 0x12;
inline constexpr unsigned escape = 0x1B, space = 0x20;
inline constexpr unsigned prior = 0x21, next = 0x22, end = 0x23, home = 0x24;
inline constexpr unsigned left = 0x25, up = 0x26, right = 0x27, down = 0x28;
inline constexpr unsigned snapshot = 0x2C, insert = 0x2D, del = 0x2E;
inline constexpr unsigned letter_a = 0x41, letter_z = 0x5A;
inline constexpr unsigned numpad0 = 0x60, numpad9 = 0x69;
inline constexpr unsigned f1 = 0x70, f4 = 0x73, f10 = 0x79, f12 = 0x7B;
inline constexpr unsigned lshift = 0xA0, rshift = 0xA1, lcontrol = 0xA2, rcontrol = 0xA3;
inline constexpr unsigned lmenu = 0xA4, rmenu = 0xA5;
}  // namespace vk

// The Key of a virtual key: the named keys; the keypad without Num Lock, which Windows
// reports as the keys it shares (its 5 as `clear`, the centre key); Key::other for any
// other key (letters, digits, the keypad's digits with Num Lock).
Key win32_key(unsigned virtual_key);

// The character that a key down gives with the key itself (Escape 27, Enter and the
// keypad's Enter 13, Backspace 8, Tab 9, Ctrl with a letter 1..26, not with Alt as
// well: Ctrl+Alt is AltGr, which types text), or -1.
int win32_key_character(unsigned virtual_key, bool ctrl, bool alt);

// The characters of a window's character messages: UTF-16 units in, code page 1252
// characters out. A surrogate pair is one character (none that the code page holds);
// a lone surrogate is dropped, and so is a character the code page lacks or a control
// character (those of the named keys come with their key down, others never come).
class Utf16Characters {
 public:
  // The character that this unit completes, or -1.
  int take(char16_t unit);

 private:
  char16_t high_ = 0;  // the first half of a surrogate pair, while the second is due
};

}  // namespace plat::backend

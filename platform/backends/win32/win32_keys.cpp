// The Windows desktop's keys as the program's (win32_keys.h).
#include "win32_keys.h"

namespace plat::backend {

Key win32_key(unsigned virtual_key) {
  switch (virtual_key) {
    case vk::escape: return Key::escape;
    case vk::enter: return Key::enter;
    case vk::tab: return Key::tab;
    case vk::back: return Key::backspace;
    case vk::space: return Key::space;
    case vk::left: return Key::left;
    case vk::right: return Key::right;
    case vk::up: return Key::up;
    case vk::down: return Key::down;
    case vk::home: return Key::home;
    case vk::end: return Key::end;
    case vk::prior: return Key::page_up;
    case vk::next: return Key::page_down;
    case vk::insert: return Key::insert;
    case vk::del: return Key::del;
    case vk::clear: return Key::center;
    case vk::shift:
    case vk::lshift:
    case vk::rshift: return Key::shift;
    case vk::control:
    case vk::lcontrol:
    case vk::rcontrol: return Key::ctrl;
    case vk::menu:
    case vk::lmenu:
    case vk::rmenu: return Key::alt;
    default:
      if (virtual_key >= vk::f1 && virtual_key <= vk::f12)
        return static_cast<Key>(static_cast<int>(Key::f1) + static_cast<int>(virtual_key - vk::f1));
      return Key::other;
  }
}

int win32_key_character(unsigned virtual_key, bool ctrl, bool alt) {
  switch (virtual_key) {
    case vk::escape: return 27;
    case vk::enter: return 13;
    case vk::back: return 8;
    case vk::tab: return 9;
    default:
      if (ctrl && !alt && virtual_key >= vk::letter_a && virtual_key <= vk::letter_z)
        return static_cast<int>(virtual_key - vk::letter_a) + 1;
      return -1;
  }
}

int Utf16Characters::take(char16_t unit) {
  const bool is_high = unit >= 0xD800 && unit <= 0xDBFF;
  const bool is_low = unit >= 0xDC00 && unit <= 0xDFFF;
  const char16_t high = high_;
  high_ = is_high ? unit : 0;
  if (is_high) return -1;
  char32_t c = unit;
  if (is_low) {
    if (high == 0) return -1;
    c = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
  }
  if (c < 0x20 || c == 0x7F) return -1;
  return cp1252_from_unicode(c).value_or(-1);
}

}  // namespace plat::backend

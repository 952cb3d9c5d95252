// The Windows desktop's keys as the program's (win32_keys.h).
#include "win32_keys.h"

namespace plat::backend {

namespace {

struct Named {
  unsigned virtual_key;
  Key key;
};
// Left, right and plain modifier codes share one Key, so callers can't tell the sides apart.
constexpr Named named_keys[] = {
    {vk::escape, Key::escape},  {vk::enter, Key::enter},   {vk::tab, Key::tab},
    {vk::back, Key::backspace}, {vk::space, Key::space},   {vk::left, Key::left},
    {vk::right, Key::right},    {vk::up, Key::up},         {vk::down, Key::down},
    {vk::home, Key::home},      {vk::end, Key::end},       {vk::prior, Key::page_up},
    {vk::next, Key::page_down}, {vk::insert, Key::insert}, {vk::del, Key::del},
    {vk::clear, Key::center},   {vk::shift, Key::shift},   {vk::lshift, Key::shift},
    {vk::rshift, Key::shift},   {vk::control, Key::ctrl},  {vk::lcontrol, Key::ctrl},
    {vk::rcontrol, Key::ctrl},  {vk::menu, Key::alt},      {vk::lmenu, Key::alt},
    {vk::rmenu, Key::alt},
};

}  // namespace

Key win32_key(unsigned virtual_key) {
  for (const Named& n : named_keys)
    if (n.virtual_key == virtual_key) return n.key;
  // The offset carries over only while Key keeps f1 to f12 consecutive: 0x74 - 0x70 = 4 gives the
  // fifth, Key::f1 + 4.
  if (virtual_key >= vk::f1 && virtual_key <= vk::f12)
    return static_cast<Key>(static_cast<int>(Key::f1) + static_cast<int>(virtual_key - vk::f1));
  return Key::other;
}

int win32_key_character(unsigned virtual_key, bool ctrl, bool alt) {
  switch (virtual_key) {
    case vk::escape:
      return 27;
    case vk::enter:
      return 13;
    case vk::back:
      return 8;
    case vk::tab:
      return 9;
    default:
      // Ctrl+C arrives as 0x43, so 0x43 - 0x41 + 1 = 3.
      if (ctrl && !alt && virtual_key >= vk::letter_a && virtual_key <= vk::letter_z)
        return static_cast<int>(virtual_key - vk::letter_a) + 1;
      return -1;
  }
}

int Utf16Characters::take(char16_t unit) {
  const bool is_high = unit >= 0xD800 && unit <= 0xDBFF;
  const bool is_low = unit >= 0xDC00 && unit <= 0xDFFF;
  const char16_t high = high_;
  // Replaced before any return, so a high half lasts for one unit only: an ordinary unit after it
  // drops it and is still converted, and a second high half takes its place.
  high_ = is_high ? unit : 0;
  if (is_high) return -1;
  char32_t c = unit;
  if (is_low) {
    // Zero can mean no half waiting, since a real one is at least 0xD800.
    if (high == 0) return -1;
    // 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    c = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
  }
  if (c < 0x20 || c == 0x7F) return -1;
  return cp1252_from_unicode(c).value_or(-1);
}

}  // namespace plat::backend

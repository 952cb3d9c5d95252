// The page's keys as the program's (web_keys.h).
#include "web_keys.h"

#include <optional>

namespace plat::backend {

namespace {

// Turns a DOM key value into three independent answers: a Key, the character that comes with the
// key down, and the character typed as text. The Key comes from an exact match in a table, then
// from arithmetic on a single letter or digit. Both character functions return -1 for none and use
// only_character to tell text from key names.
struct Named {
  std::string_view name;
  Key key;
};
constexpr Named named_keys[] = {
    {"Escape", Key::escape},
    {"Enter", Key::enter},
    {"Tab", Key::tab},
    {"Backspace", Key::backspace},
    {" ", Key::space},
    {"ArrowLeft", Key::left},
    {"ArrowRight", Key::right},
    {"ArrowUp", Key::up},
    {"ArrowDown", Key::down},
    {"Home", Key::home},
    {"End", Key::end},
    {"PageUp", Key::page_up},
    {"PageDown", Key::page_down},
    {"Insert", Key::insert},
    {"Delete", Key::del},
    {"Clear", Key::center},
    {"F1", Key::f1},
    {"F2", Key::f2},
    {"F3", Key::f3},
    {"F4", Key::f4},
    {"F5", Key::f5},
    {"F6", Key::f6},
    {"F7", Key::f7},
    {"F8", Key::f8},
    {"F9", Key::f9},
    {"F10", Key::f10},
    {"F11", Key::f11},
    {"F12", Key::f12},
    {"Shift", Key::shift},
    {"Control", Key::ctrl},
    {"Alt", Key::alt},
    {"AltGraph", Key::alt},
};

// The one character of a key value that is text, or nullopt.
std::optional<char32_t> only_character(std::string_view key) {
  std::string_view rest = key;
  // Decoding advances `rest`, so a name such as "Home" leaves "ome" behind and is rejected, while
  // a two-byte "é" leaves nothing and passes.
  const std::optional<char32_t> c = next_utf8(rest);
  if (!c || !rest.empty()) return std::nullopt;
  return c;
}

}  // namespace

Key web_key(std::string_view key) {
  for (const Named& n : named_keys)
    if (n.name == key) return n.key;
  // A letter or a digit names its key (its character comes as well).
  if (key.size() == 1) {
    const char c = key[0];
    // Needs the letter keys to be consecutive in Key: "c" and "C" both give letter_a + 2.
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::letter_a) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::letter_a) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::digit_0) + (c - '0'));
  }
  // Characters of several UTF-8 bytes end here too, since the size test above counts bytes.
  return Key::other;
}

int web_key_character(std::string_view key, bool ctrl) {
  if (key == "Escape") return 27;
  if (key == "Enter") return 13;
  if (key == "Backspace") return 8;
  if (key == "Tab") return 9;
  if (ctrl) {
    const std::optional<char32_t> c = only_character(key);
    // Ctrl with "c" gives 99 - 97 + 1 = 3, and the next line gives the same for "C".
    if (c && *c >= 'a' && *c <= 'z') return static_cast<int>(*c - 'a') + 1;
    if (c && *c >= 'A' && *c <= 'Z') return static_cast<int>(*c - 'A') + 1;
  }
  return -1;
}

int web_text_character(std::string_view key, bool ctrl, bool alt) {
  // Ctrl with Alt is AltGr on some keyboards, which types text.
  if (ctrl && !alt) return -1;
  // "Enter" or "Tab" yields no character here, so web_key_character alone reports theirs.
  const std::optional<char32_t> c = only_character(key);
  if (!c || *c < 0x20 || *c == 0x7F) return -1;
  return cp1252_from_unicode(*c).value_or(-1);
}

}  // namespace plat::backend

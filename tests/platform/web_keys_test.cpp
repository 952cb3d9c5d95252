// The web backend's keys, without a browser: the browser's key values as the program's
// Key, the character a key itself gives and the text it types, as the SDL backend makes
// them from the desktop's keys (web_keys.cpp is plain C++ and builds natively).
#include "backends/web/web_keys.h"

#include <gtest/gtest.h>

namespace {

using plat::Key;
using plat::backend::web_key;
using plat::backend::web_key_character;
using plat::backend::web_text_character;

TEST(WebKeys, KeyValues) {
  struct Case {
    const char* value;
    Key key;
  };
  const Case cases[] = {
      {"Escape", Key::escape},
      {"Enter", Key::enter},
      {"Tab", Key::tab},
      {"Backspace", Key::backspace},
      {" ", Key::space},
      {"ArrowLeft", Key::left},
      {"ArrowDown", Key::down},
      {"PageUp", Key::page_up},
      {"Delete", Key::del},
      {"Clear", Key::center},
      {"F1", Key::f1},
      {"F12", Key::f12},
      {"Shift", Key::shift},
      {"Control", Key::ctrl},
      {"AltGraph", Key::alt},
      {"a", Key::letter_a},
      {"7", static_cast<Key>(static_cast<int>(Key::digit_0) + 7)},
      {"Z", Key::letter_z},
      {"\xC3\xA9", Key::other},
      {"Dead", Key::other},
      {"F13", Key::other},
      {"arrowleft", Key::other},
  };
  for (const Case& c : cases) EXPECT_EQ(web_key(c.value), c.key) << c.value;
}

TEST(WebKeys, CharactersAndText) {
  struct Case {
    const char* value;
    bool ctrl, alt;
    int character;  // at key down
    int text;       // typed
  };
  const Case cases[] = {
      {"Escape", false, false, 27, -1},
      {"Enter", false, false, 13, -1},
      {"Backspace", false, false, 8, -1},
      {"Tab", false, false, 9, -1},
      {" ", false, false, -1, 32},
      {"a", false, false, -1, 'a'},
      {"Q", false, false, -1, 'Q'},
      {"a", true, false, 1, -1},   // Ctrl+A: its control character, no text
      {"Z", true, false, 26, -1},  // Ctrl+Shift+Z
      {"1", true, false, -1, -1},  // Ctrl with a digit: nothing
      {"@", true, true, -1, '@'},  // AltGr types text
      {"a", false, true, -1, 'a'},
      {"\xC3\xA9", false, false, -1, 0xE9},      // é, in the code page
      {"\xE2\x82\xAC", false, false, -1, 0x80},  // €, at 0x80 in code page 1252
      {"\xE2\x80\x9C", false, false, -1, 0x93},  // a left double quote
      {"\xE4\xB8\xAD", false, false, -1, -1},    // a character the code page lacks
      {"ab", false, false, -1, -1},              // not one character
      {"\xC3", false, false, -1, -1},            // malformed
      {"ArrowLeft", false, false, -1, -1},
      {"\x7F", false, false, -1, -1},  // a control character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(web_key_character(c.value, c.ctrl), c.character) << c.value << " ctrl " << c.ctrl;
    EXPECT_EQ(web_text_character(c.value, c.ctrl, c.alt), c.text)
        << c.value << " ctrl " << c.ctrl << " alt " << c.alt;
  }
}

}  // namespace

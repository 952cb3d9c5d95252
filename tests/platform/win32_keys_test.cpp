// The win32 backend's keys, without Windows: virtual keys as the program's Key, the
// character a key itself gives, and the characters of UTF-16 character messages, as
// the SDL backend makes them from the desktop's keys (win32_keys.cpp is plain C++).
#include "backends/win32/win32_keys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using plat::Key;
using plat::backend::Utf16Characters;
using plat::backend::win32_key;
using plat::backend::win32_key_character;

TEST(Win32Keys, VirtualKeys) {
  struct Case {
    unsigned vk;
    Key key;
  };
  const Case cases[] = {
      {0x1B, Key::escape},    {0x0D, Key::enter},  {0x09, Key::tab},   {0x08, Key::backspace},
      {0x20, Key::space},     {0x25, Key::left},   {0x26, Key::up},    {0x27, Key::right},
      {0x28, Key::down},      {0x24, Key::home},   {0x23, Key::end},   {0x21, Key::page_up},
      {0x22, Key::page_down}, {0x2D, Key::insert}, {0x2E, Key::del},   {0x0C, Key::center},
      {0x70, Key::f1},        {0x79, Key::f10},    {0x7B, Key::f12},   {0x7C, Key::other},
      {0x10, Key::shift},     {0xA1, Key::shift},  {0x11, Key::ctrl},  {0xA2, Key::ctrl},
      {0x12, Key::alt},       {0xA5, Key::alt},    {0x41, Key::other}, {0x39, Key::other},
      {0x67, Key::other},  // the keypad's 7 with Num Lock: a digit, typed as text
      {0x2C, Key::other},     {0x00, Key::other},  {0xFF, Key::other},
  };
  for (const Case& c : cases) EXPECT_EQ(win32_key(c.vk), c.key) << std::hex << c.vk;
}

TEST(Win32Keys, CharactersOfTheKeysThemselves) {
  struct Case {
    unsigned vk;
    bool ctrl, alt;
    int character;
  };
  const Case cases[] = {
      {0x1B, false, false, 27}, {0x0D, false, false, 13}, {0x08, false, false, 8},
      {0x09, false, false, 9},  {0x0D, true, false, 13},  {0x41, false, false, -1},
      {0x41, true, false, 1},   {0x5A, true, false, 26},  {0x41, true, true, -1},  // AltGr
      {0x31, true, false, -1},  {0x20, false, false, -1}, {0x25, true, false, -1},
      {0x70, false, false, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(win32_key_character(c.vk, c.ctrl, c.alt), c.character)
        << std::hex << c.vk << " ctrl " << c.ctrl << " alt " << c.alt;
}

TEST(Win32Keys, Utf16CharacterMessages) {
  struct Case {
    std::initializer_list<char16_t> units;
    std::vector<int> characters;  // one per unit
  };
  const Case cases[] = {
      {{u'a', u'Z', u' ', u'~'}, {'a', 'Z', ' ', '~'}},
      {{0x00E9, 0x00FF, 0x00A0}, {0xE9, 0xFF, 0xA0}},       // é, ÿ, no-break space
      {{0x20AC, 0x201C, 0x0178}, {0x80, 0x93, 0x9F}},       // €, a left double quote, Ÿ
      {{0x4E2D, 0x0081, 0x0085}, {-1, -1, -1}},             // none in the code page, its holes, C1
      {{27, 13, 8, 9, 1, 0x7F}, {-1, -1, -1, -1, -1, -1}},  // control characters
      {{0xD83D, 0xDE00, u'a'}, {-1, -1, 'a'}},              // a pair: outside the page
      {{0xDE00, u'b'}, {-1, 'b'}},                          // a lone second half
      {{0xD83D, u'c', 0xDE00}, {-1, 'c', -1}},              // a first half that nothing completes
      {{0xD83D, 0xD83D, 0xDE00, u'd'}, {-1, -1, -1, 'd'}},
  };
  for (const Case& c : cases) {
    Utf16Characters text;
    std::vector<int> got;
    for (char16_t u : c.units) got.push_back(text.take(u));
    EXPECT_EQ(got, c.characters) << "first unit " << std::hex << int(*c.units.begin());
  }
}

}  // namespace

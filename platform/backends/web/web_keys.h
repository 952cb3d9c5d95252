// The page's keys as the program's: a keyboard event's key value (the DOM's
// KeyboardEvent.key) as a Key and a character, the way the SDL backend turns the
// desktop's keys into them.
#pragma once

#include <string_view>

#include "backend.h"

namespace plat::backend {

// The Key of a key value: the named keys, the keypad's centre ("Clear", the keypad's 5
// without Num Lock), Key::other for any other key (characters included).
Key web_key(std::string_view key);

// The character that a key down gives with the key itself (Escape 27, Enter 13,
// Backspace 8, Tab 9, Ctrl with a letter 1..26), or -1.
int web_key_character(std::string_view key, bool ctrl);

// The typed character of a key value that is text (one Unicode character) in code page
// 1252, or -1: for keys without text, characters the code page lacks, control
// characters, and what Ctrl types (its letters gave their character at key down).
int web_text_character(std::string_view key, bool ctrl, bool alt);

}  // namespace plat::backend

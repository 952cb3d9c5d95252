// The input steps that the window procedure and the other topics call.
#pragma once

#include <cstdint>

#include "library.h"

namespace bgi {

// ---- waiting (input_waiting.cpp)

// Dispatches every queued message and returns (as kbhit does).
void dispatchqueued();
// Takes the next message, sleeping until there is one, and dispatches it (as getch
// does while the KeyBuffer is empty).
void waitanddispatch();
// Window procedure step: delay's timer has fired.
void timermessage();

// ---- keys (input_keys.cpp)

// Whether getch gives a key without a character as 0 and then its scan code.
bool extendedkeyson();
// The KeyBuffer with whole keys: makes room for a key of `bytes` bytes by dropping the
// oldest whole keys (false: the new key is to be dropped instead), then stores bytes,
// each marked as a key of its own, the start of a pair or the end of one.
bool keybuffermakeroom(int bytes);
void keybufferstore(unsigned char byte, KeyPart part);
// Window procedure steps: a character, and a key press (key code and character, -1
// for none).
void keybufferpush(unsigned code);
void keydownmessage(std::uintptr_t key, std::intptr_t character);
// Window procedure step: a key released (Shift, Ctrl and Alt are kept as held).
void keyupmessage(std::uintptr_t key);
// The key getch would return next without taking it: a character (0 to 255), a key
// without one as its scan code times 256 (the 0 that comes first left out), or -1 when
// none waits.
int keybufferpeek();
// Whether the key getch takes next is the scan code of a pair whose 0 it has just
// returned (else that 0 was a character of its own: a typed NUL).
bool keybufferpairgoeson();

// ---- the mouse (input_mouse.cpp)

// Window procedure steps: a pointer move, a button pressed or released (button 0 left,
// 1 right), and any mouse message for the classic mouse.
void mousemove(std::intptr_t position);
void buttonmessage(bool down, int button, std::intptr_t position);
void mousemessage(unsigned message, std::intptr_t position);

}  // namespace bgi

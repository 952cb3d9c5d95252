// GetAsyncKeyState: the keyboard's state for programs that poll held keys, by the key
// codes of the windowed extension's programs (graphics.h's VK_ names, letters and
// digits as their upper-case characters). On Windows the system's own serves, and
// this source defines nothing.
#include "graphics.h"
#include "platform/platform.h"

#ifndef _WIN32

namespace {

struct VirtualKey {
  int code;
  plat::Key key;
};
constexpr VirtualKey virtualkeys[] = {
    {VK_LBUTTON, plat::Key::left_button},
    {VK_RBUTTON, plat::Key::right_button},
    {VK_MBUTTON, plat::Key::middle_button},
    {VK_BACK, plat::Key::backspace},
    {VK_TAB, plat::Key::tab},
    {VK_CLEAR, plat::Key::center},
    {VK_RETURN, plat::Key::enter},
    {VK_SHIFT, plat::Key::shift},
    {VK_CONTROL, plat::Key::ctrl},
    {VK_MENU, plat::Key::alt},
    {VK_ESCAPE, plat::Key::escape},
    {VK_SPACE, plat::Key::space},
    {VK_PRIOR, plat::Key::page_up},
    {VK_NEXT, plat::Key::page_down},
    {VK_END, plat::Key::end},
    {VK_HOME, plat::Key::home},
    {VK_LEFT, plat::Key::left},
    {VK_UP, plat::Key::up},
    {VK_RIGHT, plat::Key::right},
    {VK_DOWN, plat::Key::down},
    {VK_INSERT, plat::Key::insert},
    {VK_DELETE, plat::Key::del},
};

// The platform's key of a key code; Key::none for a code no key has here.
plat::Key keyof(int code) {
  if (code >= 'A' && code <= 'Z')
    return static_cast<plat::Key>(static_cast<int>(plat::Key::letter_a) + (code - 'A'));
  if (code >= '0' && code <= '9')
    return static_cast<plat::Key>(static_cast<int>(plat::Key::digit_0) + (code - '0'));
  if (code >= VK_F1 && code <= VK_F12)
    return static_cast<plat::Key>(static_cast<int>(plat::Key::f1) + (code - VK_F1));
  for (const VirtualKey& v : virtualkeys)
    if (v.code == code) return v.key;
  return plat::Key::none;
}

}  // namespace

short GetAsyncKeyState(int vKey) {
  const plat::Key key = keyof(vKey);
  if (key == plat::Key::none) return 0;
  const plat::KeyState state = plat::get_async_key_state(key);
  return static_cast<short>((state.down ? 0x8000 : 0) | (state.pressed ? 1 : 0));
}

#endif

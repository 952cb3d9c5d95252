// The window procedure of the library's window class: each message the library handles
// goes to the step of its topic (the page, colour, keys, the timer, the mouse), with
// the state of the message's window; every other message to the platform's default
// procedure.
#include "colour.h"
#include "input.h"
#include "window.h"

namespace bgi {

std::intptr_t windowproc(plat::Window* w, unsigned message, std::uintptr_t wparam,
                         std::intptr_t lparam) {
  const MessageSlot slot(w);
  switch (message) {
    case plat::msg::paint:
      paintmessage(w);
      return 0;
    case plat::msg::size:
      lib.cur->window.windowwidth = static_cast<int>(plat::low_word(lparam));
      lib.cur->window.windowheight = static_cast<int>(plat::high_word(lparam));
      return 0;
    case plat::msg::destroy:
      destroymessage();
      return 0;
    case plat::msg::close:
      // Without closeboxends (initwindow's closeflag false) the close box is ignored.
      if (!lib.cur->opening.closeboxends) return 0;
      return plat::default_window_proc(w, message, wparam, lparam);
    case plat::msg::set_focus:
      setfocusmessage();
      return 0;
    case plat::msg::palette_changed:
      palettechangedmessage();
      return 0;
    case plat::msg::character:
      keybufferpush(static_cast<unsigned>(wparam));
      return 0;
    case plat::msg::timer:
      timermessage();
      return 0;
    case plat::msg::key_down:
      keydownmessage(wparam, lparam);
      return 0;
    case plat::msg::key_up:
      keyupmessage(wparam);
      return 0;
    case plat::msg::mouse_move:
      mousemove(lparam);
      mousemessage(message, lparam);
      return 0;
    case plat::msg::left_button_down:
      buttonmessage(true, 0, lparam);
      mousemessage(message, lparam);
      return 0;
    case plat::msg::left_button_up:
      buttonmessage(false, 0, lparam);
      mousemessage(message, lparam);
      return 0;
    case plat::msg::right_button_down:
      buttonmessage(true, 1, lparam);
      mousemessage(message, lparam);
      return 0;
    case plat::msg::right_button_up:
      buttonmessage(false, 1, lparam);
      mousemessage(message, lparam);
      return 0;
    case plat::msg::middle_button_down:
    case plat::msg::middle_button_up:
      mousemessage(message, lparam);
      return 0;
    default:
      return plat::default_window_proc(w, message, wparam, lparam);
  }
}

}  // namespace bgi

// The software interrupts of dos.h, answered from the library's own input: the mouse
// services of interrupt 0x33 (from the window's pointer and buttons) and the keyboard
// services of interrupt 0x16 and bioskey (from the KeyBuffer, or the console's keys
// before the first window and after the program closed it); and the PC's ports and
// memory, which have nothing behind them here. A call outside these says so on
// stderr, once, and leaves the registers as they came.
#include <algorithm>
#include <bitset>
#include <cstdio>

#include "console.h"
#include "dos.h"
#include "graphics.h"
#include "input.h"

namespace bgi {

namespace {

constexpr int mouseinterrupt = 0x33, keyboardinterrupt = 0x16;
constexpr unsigned short zeroflag = 0x0040;

// What has been said on stderr already: by interrupt, and by service of the two.
std::bitset<256> toldinterrupts, toldmouse, toldkeyboard, toldmemory;

void tellonce(std::bitset<256>& told, int index, const char* what) {
  if (told[static_cast<std::size_t>(index & 0xFF)]) return;
  told[static_cast<std::size_t>(index & 0xFF)] = true;
  std::fflush(stdout);
  std::fprintf(stderr, "%s is not provided here: nothing is done\n", what);
}

// ---- the keyboard

// The PC's scan code of the key that types a character (0: none known).
int scanofcharacter(int c) {
  struct Row {
    const char* plain;
    const char* shifted;
    int first;
  };
  static constexpr Row rows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 2},
      {"qwertyuiop[]", "QWERTYUIOP{}", 16},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
  };
  switch (c) {
    case 27:
      return 1;
    case 8:
      return 14;
    case 9:
      return 15;
    case 13:
      return 28;
    case ' ':
      return 57;
    default:
      break;
  }
  if (c >= 1 && c <= 26) c += 'a' - 1;  // Ctrl and a letter
  for (const Row& row : rows) {
    for (int i = 0; row.plain[i] != '\0'; ++i)
      if (row.plain[i] == c || row.shifted[i] == c) return row.first + i;
  }
  return 0;
}

// A key as the keyboard services give it: the scan code times 256 plus the character.
int keycode(int character) { return (scanofcharacter(character) << 8) | character; }

// A key peeked on the console is read there, and kept for the next read.
int readkey() {
  if (lib.console.keptkey >= 0) {
    const int key = lib.console.keptkey;
    lib.console.keptkey = -1;
    return key;
  }
  const int c = getch();
  if (c == EOF) return 0;
  // A key without a character is its 0, then its scan code; a typed NUL is a 0 alone.
  if (c == 0 && !onconsole() && keybufferpairgoeson()) return getch() << 8;
  return keycode(c);
}

// The waiting key, or -1.
int peekkey() {
  if (lib.console.keptkey >= 0) return lib.console.keptkey;
  if (onconsole()) {
    if (consolekbhit() == 0) return -1;
    lib.console.keptkey = readkey();
    return lib.console.keptkey;
  }
  dispatchqueued();
  const int key = keybufferpeek();
  if (key < 0) return -1;
  return key > 0xFF ? key : keycode(key);
}

// Shift, Ctrl and Alt as the shift-state byte has them (a Shift key counts as the left).
// With no window to hold them in, none are held.
int shiftstate() {
  if (onconsole()) return 0;
  dispatchqueued();
  return (lib.console.shift ? 0x02 : 0) | (lib.console.ctrl ? 0x04 : 0) |
         (lib.console.alt ? 0x08 : 0);
}

void keyboardservice(REGS& r) {
  const int service = r.h.ah;
  switch (service) {
    case 0x00:
    case 0x10:
      r.x.ax = static_cast<unsigned short>(readkey());
      return;
    case 0x01:
    case 0x11: {
      const int key = peekkey();
      if (key < 0) {
        r.x.flags |= zeroflag;
      } else {
        r.x.flags &= static_cast<unsigned short>(~zeroflag);
        r.x.ax = static_cast<unsigned short>(key);
      }
      return;
    }
    case 0x02:
    case 0x12:
      r.h.al = static_cast<unsigned char>(shiftstate());
      return;
    default:
      char what[64];
      std::snprintf(what, sizeof what, "int86: interrupt 0x16 service 0x%02X", service);
      tellonce(toldkeyboard, service, what);
  }
}

// ---- the mouse

int clampx(int x) {
  const MouseState& m = lib.cur->mouse;
  const int right = m.xrangeset ? m.rangeright : lib.cur->window.windowwidth - 1;
  return std::max(m.xrangeset ? m.rangeleft : 0, std::min(x, right));
}
int clampy(int y) {
  const MouseState& m = lib.cur->mouse;
  const int bottom = m.yrangeset ? m.rangebottom : lib.cur->window.windowheight - 1;
  return std::max(m.yrangeset ? m.rangetop : 0, std::min(y, bottom));
}

void mouseservice(REGS& r) {
  MouseState& m = lib.cur->mouse;
  const int service = r.x.ax;
  const int button = r.x.bx;
  dispatchqueued();
  switch (service) {
    case 0x00:
      r.x.ax = 0xFFFF;  // installed
      r.x.bx = 3;       // three buttons
      m.xrangeset = m.yrangeset = false;
      m.cursorcounter = -1;
      for (int& n : m.presscounts) n = 0;
      for (int& n : m.releasecounts) n = 0;
      return;
    case 0x01:
      if (m.cursorcounter < 0) ++m.cursorcounter;
      return;
    case 0x02:
      --m.cursorcounter;
      return;
    case 0x03:
      r.x.bx = static_cast<unsigned short>(m.buttonsheld);
      r.x.cx = static_cast<unsigned short>(clampx(m.mouseposx));
      r.x.dx = static_cast<unsigned short>(clampy(m.mouseposy));
      return;
    case 0x04:
      m.mouseposx = clampx(static_cast<short>(r.x.cx));
      m.mouseposy = clampy(static_cast<short>(r.x.dx));
      return;
    case 0x05:
    case 0x06: {
      const bool press = service == 0x05;
      r.x.ax = static_cast<unsigned short>(m.buttonsheld);
      if (button < 0 || button > 2) {
        r.x.bx = 0;
        return;
      }
      int& count = press ? m.presscounts[button] : m.releasecounts[button];
      const Click at = press ? m.lastpressat[button] : m.lastreleaseat[button];
      r.x.bx = static_cast<unsigned short>(std::min(count, 0xFFFF));
      r.x.cx = static_cast<unsigned short>(at.x);
      r.x.dx = static_cast<unsigned short>(at.y);
      count = 0;
      return;
    }
    case 0x07:
    case 0x08: {
      const int low = std::min<int>(static_cast<short>(r.x.cx), static_cast<short>(r.x.dx));
      const int high = std::max<int>(static_cast<short>(r.x.cx), static_cast<short>(r.x.dx));
      if (service == 0x07) {
        m.rangeleft = low;
        m.rangeright = high;
        m.xrangeset = true;
      } else {
        m.rangetop = low;
        m.rangebottom = high;
        m.yrangeset = true;
      }
      return;
    }
    default:
      char what[64];
      std::snprintf(what, sizeof what, "int86: interrupt 0x33 service 0x%02X", service & 0xFF);
      tellonce(toldmouse, service, what);
  }
}

}  // namespace

}  // namespace bgi

using namespace bgi;

int int86(int intno, union REGS* in, union REGS* out) {
  if (in == nullptr || out == nullptr) return 0;
  REGS r = *in;
  switch (intno) {
    case mouseinterrupt:
      mouseservice(r);
      break;
    case keyboardinterrupt:
      keyboardservice(r);
      break;
    default:
      char what[64];
      std::snprintf(what, sizeof what, "int86: interrupt 0x%02X", intno & 0xFF);
      tellonce(toldinterrupts, intno, what);
  }
  *out = r;
  return out->x.ax;
}

// The segment registers have nothing to point at: they come back as they went.
int int86x(int intno, union REGS* in, union REGS* out, struct SREGS*) {
  return int86(intno, in, out);
}

int bioskey(int cmd) {
  switch (cmd) {
    case 0x00:
    case 0x10:
      return readkey();
    case 0x01:
    case 0x11: {
      const int key = peekkey();
      return key < 0 ? 0 : key;
    }
    case 0x02:
    case 0x12:
      return shiftstate();
    default:
      char what[32];
      std::snprintf(what, sizeof what, "bioskey(%d)", cmd);
      tellonce(toldkeyboard, 0x80 | (cmd & 0x7F), what);
      return 0;
  }
}

unsigned char inportb(int) {
  tellonce(toldmemory, 0, "inportb (the PC's ports)");
  return 0;
}
int inport(int) {
  tellonce(toldmemory, 1, "inport (the PC's ports)");
  return 0;
}
void outportb(int, unsigned char) { tellonce(toldmemory, 2, "outportb (the PC's ports)"); }
void outport(int, int) { tellonce(toldmemory, 3, "outport (the PC's ports)"); }
int peek(unsigned, unsigned) {
  tellonce(toldmemory, 4, "peek (the PC's memory)");
  return 0;
}
char peekb(unsigned, unsigned) {
  tellonce(toldmemory, 5, "peekb (the PC's memory)");
  return 0;
}
void poke(unsigned, unsigned, int) { tellonce(toldmemory, 6, "poke (the PC's memory)"); }
void pokeb(unsigned, unsigned, char) { tellonce(toldmemory, 7, "pokeb (the PC's memory)"); }

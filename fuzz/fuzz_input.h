// A fuzz target's input read as a program: bytes taken one at a time for the choices
// and the arguments of the calls it makes. Past the end every byte reads as 0, so an
// input cut anywhere is still a whole program.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics.h"

namespace fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  bool more() const { return p_ < end_; }
  std::uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
  int u16() { return byte() | byte() << 8; }
  std::uint32_t u32() {
    return static_cast<std::uint32_t>(u16()) | static_cast<std::uint32_t>(u16()) << 16;
  }
  // A coordinate or size: mostly near the screen, sometimes an edge of int or any int.
  int any() {
    const std::uint8_t kind = byte();
    if (kind < 160) return static_cast<int>(byte()) * 2 - 100 + (kind & 3);
    if (kind < 200) return u16() - 32768;
    static constexpr int edges[] = {0,           1,           -1,      INT_MIN,    INT_MAX,
                                    INT_MIN + 1, INT_MAX - 1, 1 << 30, -(1 << 30), 32767,
                                    -32768,      65535,       46341,   -46341};
    if (kind < 240) return edges[kind % (sizeof edges / sizeof edges[0])];
    return static_cast<int>(u32());
  }
  // A small count or choice, now and then anything.
  int small(int below) {
    const std::uint8_t b = byte();
    return b < 240 ? b % below : any();
  }
  int colour() {
    const std::uint8_t b = byte();
    if (b < 200) return b % 16;
    if (b < 230) return COLOR(byte(), byte(), byte());
    return any();
  }
  // Up to 23 bytes of any value but NUL.
  std::string text() {
    std::string s;
    for (int n = byte() % 24; n > 0; --n) {
      const char c = static_cast<char>(byte());
      s += c == '\0' ? 'x' : c;
    }
    return s;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

// The kinds of mouse event, as registermousehandler and the mouse queries take them.
inline constexpr int mouse_kinds[] = {
    WM_MOUSEMOVE, WM_LBUTTONDOWN,   WM_LBUTTONUP,   WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
    WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP,     WM_MBUTTONDBLCLK};

// A kind of mouse event, now and then any number.
inline int mouse_kind(Input& in) {
  const std::uint8_t b = in.byte();
  return b < 250 ? mouse_kinds[b % 10] : in.any();
}

}  // namespace fuzz

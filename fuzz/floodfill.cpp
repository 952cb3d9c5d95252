// Fuzz target: floodfill on any small picture.
//
// The input is a window of up to 48 by 48 pixels, a picture of four colours over it
// (one of them, now and then, the border colour), a viewport that may clip, a start
// point, a border colour and a fill style. Checked against the documented rule, worked
// out here apart: the area is the 4-connected one around the start of the pixels not of
// the border colour, inside the window and a clipping viewport; after the fill a solid
// style has painted every pixel of it in the fill colour, a pattern each in the fill or
// the background colour, and no pixel outside it has changed. And the window still
// holds the page's pixels, as the fill works in each from its own. With FUZZ_SHOW set,
// a failing input prints its picture: # the area, ! a pixel changed outside it, b the
// border.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_budget.h"
#include "fuzz_window.h"
#include "graphics.h"
#include "inspect.h"  // the page

namespace inspect = bgi::inspect;

namespace {

constexpr int side = 48;

[[noreturn]] void fault(const char* what, int x, int y) {
  std::fprintf(stderr, "floodfill: %s at (%d, %d)\n", what, x, y);
  std::abort();
}

std::uint32_t rgb_of(int colour) {
  // The colour's pixel, as drawing shows it: drawn out of sight, at the page's last row.
  putpixel(side, side, colour);
  const plat::Bitmap* page = inspect::pages().pagebitmaps[inspect::pages().activepage];
  return page->pixels[side * page->width + side] & 0xFFFFFF;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::set_budget("floodfill", 2, 16);
  fuzz::use_headless_backend("64x64");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::BudgetedInput budget;
  if (size < 12) return 0;
  const int width = 1 + data[0] % side, height = 1 + data[1] % side;
  closegraph();
  initwindow(width, height, "fuzz", 0, 0, false, false);

  const int border = data[2] % 16;
  const int colours[4] = {border, data[3] % 16, data[3] / 16, data[4] % 16};
  const int style = data[5] % 13;
  const int fill_colour = data[6] % 16;
  const int background = data[7] % 16;
  bool clip = data[8] & 1;
  int left = 0, top = 0, right = width - 1, bottom = height - 1;
  if (data[8] & 2) {
    left = data[9] % side;
    top = data[9] / 16 * 3;
    right = left + data[10] % side;
    bottom = top + data[10] / 16 * 3;
  }
  const int sx = static_cast<std::int8_t>(data[11]) % 64,
            sy = static_cast<std::int8_t>(data[11] * 7) % 64;
  const std::uint8_t* bits = data + 12;
  const std::size_t bit_bytes = size - 12;

  // The picture: two bits a pixel, over the window.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * width + x);
      const int pick = bit_bytes == 0 ? 1 : bits[i / 4 % bit_bytes] >> (i % 4 * 2) & 3;
      putpixel(x, y, colours[pick]);
    }
  }
  const std::uint32_t border_rgb = rgb_of(border), fill_rgb = rgb_of(fill_colour);
  setbkcolor(background);
  const std::uint32_t background_rgb = rgb_of(background);
  putpixel(side, side, BLACK);
  if (style == USER_FILL) {
    char pattern[8];
    for (int i = 0; i < 8; ++i) pattern[i] = static_cast<char>(data[i] ^ data[11]);
    setfillpattern(pattern, fill_colour);
  } else {
    setfillstyle(style, fill_colour);
  }
  setviewport(left, top, right, bottom, clip);
  // The viewport in force: one that does not fit the window is refused.
  viewporttype viewport;
  getviewsettings(&viewport);
  left = viewport.left, top = viewport.top, right = viewport.right, bottom = viewport.bottom;
  clip = viewport.clip != 0;

  const plat::Bitmap* page = inspect::pages().pagebitmaps[inspect::pages().activepage];
  const int pw = page->width;
  const plat::Pixels before = page->pixels;
  auto at = [&](const plat::Pixels& p, int x, int y) { return p[y * pw + x] & 0xFFFFFF; };

  // The area, worked out apart.
  const int x0 = clip ? std::max(0, left) : 0, y0 = clip ? std::max(0, top) : 0;
  const int x1 = clip ? std::min(width - 1, right) : width - 1;
  const int y1 = clip ? std::min(height - 1, bottom) : height - 1;
  std::vector<char> area(static_cast<std::size_t>(pw) * page->height, 0);
  const int px = left + sx, py = top + sy;
  if (px >= x0 && px <= x1 && py >= y0 && py <= y1 && at(before, px, py) != border_rgb) {
    std::vector<std::pair<int, int>> todo{{px, py}};
    area[py * pw + px] = 1;
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& n : next) {
        if (n[0] < x0 || n[0] > x1 || n[1] < y0 || n[1] > y1) continue;
        if (area[n[1] * pw + n[0]] || at(before, n[0], n[1]) == border_rgb) continue;
        area[n[1] * pw + n[0]] = 1;
        todo.push_back({n[0], n[1]});
      }
    }
  }

  (void)graphresult();  // what the set-up reported (a viewport it refused) goes
  floodfill(sx, sy, border);
  const int result = graphresult();
  if (result != grOk) fault("graphresult is not grOk", result, 0);

  if (std::getenv("FUZZ_SHOW")) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        std::fputc(area[y * pw + x] ? '#'
                                    : (at(page->pixels, x, y) != at(before, x, y)
                                           ? '!'
                                           : (at(before, x, y) == border_rgb ? 'b' : '.')),
                   stderr);
      std::fputc('\n', stderr);
    }
  }
  for (int y = 0; y < page->height; ++y) {
    for (int x = 0; x < pw; ++x) {
      const std::uint32_t now = at(page->pixels, x, y);
      if (!area[y * pw + x] || style == EMPTY_FILL) {
        if (now != at(before, x, y)) {
          if (std::getenv("FUZZ_SHOW"))
            std::fprintf(stderr,
                         "w %d h %d vp %d %d %d %d clip %d seed %d %d style %d fill %d bk %d: %06X "
                         "-> %06X\n",
                         width, height, left, top, right, bottom, clip, sx, sy, style, fill_colour,
                         background, at(before, x, y), now);
          fault("a pixel outside the area changed", x, y);
        }
      } else if (style == SOLID_FILL) {
        if (now != fill_rgb) fault("a pixel of the area is not in the fill colour", x, y);
      } else if (now != fill_rgb && now != background_rgb) {
        fault("a pixel of the area is neither the fill nor the background colour", x, y);
      }
    }
  }
  if (const auto at = fuzz::window_differs_from_page())
    fault("the window differs from its page", at->first, at->second);
  return 0;
}

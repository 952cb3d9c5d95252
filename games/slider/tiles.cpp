// The cell pictures, one routine each. Every routine first paints its square black,
// then draws its figures in a fixed order with coordinates given as offsets from the
// square's top-left corner; the order matters where figures overlap.
#include "tiles.h"

#include <initializer_list>

#include "graphics.h"
#include "lines.h"

namespace slider {

namespace {

using Offset = Point;  // from the top-left corner of a picture's square

// A picture routine draws relative to its square's corner.
class Square {
 public:
  Square(int x, int y) : x_(x), y_(y) {
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, BLACK);
    ::bar(x_, y_, x_ + 80, y_ + 80);
  }

  void colour(int c) const { setcolor(c); }
  void fill(int pattern, int c) const { setfillstyle(pattern, c); }
  void line(Offset a, Offset b) const { ::line(x_ + a.x, y_ + a.y, x_ + b.x, y_ + b.y); }
  void lines(std::initializer_list<Offset> points) const { slider::lines(points, {x_, y_}); }
  void bar(Offset a, Offset b) const { ::bar(x_ + a.x, y_ + a.y, x_ + b.x, y_ + b.y); }
  void arc(Offset c, int start, int end, int radius) const {
    ::arc(x_ + c.x, y_ + c.y, start, end, radius);
  }
  void ellipse(Offset c, int start, int end, int xradius, int yradius) const {
    ::ellipse(x_ + c.x, y_ + c.y, start, end, xradius, yradius);
  }
  void fillellipse(Offset c, int xradius, int yradius) const {
    ::fillellipse(x_ + c.x, y_ + c.y, xradius, yradius);
  }

 private:
  int x_, y_;
};

// The empty place: white falling diagonal hatching.
void drawtile0(int x, int y) {
  const Square s(x, y);
  s.colour(15);
  s.fill(BKSLASH_FILL, 15);
  s.bar({0, 0}, {80, 80});
}

// A sparkle whose long lower arm runs on into the tile below.
void drawtile1(int x, int y) {
  const Square s(x, y);
  s.colour(14);
  s.line({40, 23}, {40, 80});
  s.line({25, 45}, {55, 45});
  s.line({32, 53}, {40, 45});
  s.line({32, 37}, {40, 45});
  s.line({48, 37}, {40, 45});
  s.line({48, 53}, {40, 45});
}

// The left half of the star and the tip of the tree.
void drawtile2(int x, int y) {
  const Square s(x, y);
  s.colour(14);
  s.lines({{80, 16}, {64, 32}, {48, 32}, {64, 48}, {56, 64}, {80, 56}});
  s.colour(2);
  s.line({80, 64}, {64, 80});
}

// The right half of the star and the tip of the tree.
void drawtile3(int x, int y) {
  const Square s(x, y);
  s.colour(14);
  s.lines({{0, 16}, {16, 32}, {32, 32}, {16, 48}, {24, 64}});
  s.line({0, 56}, {24, 64});
  s.colour(2);
  s.line({0, 64}, {16, 80});
}

// A sparkle.
void drawtile4(int x, int y) {
  const Square s(x, y);
  s.colour(14);
  s.line({53, 11}, {53, 59});
  s.line({37, 27}, {69, 27});
  s.line({45, 19}, {53, 27});
  s.line({61, 19}, {53, 27});
  s.line({45, 35}, {53, 27});
  s.line({61, 35}, {53, 27});
}

// A white curl, and the end of the sparkle above.
void drawtile5(int x, int y) {
  const Square s(x, y);
  s.colour(15);
  s.arc({48, 32}, 270, 90, 7);
  s.arc({47, 46}, 90, 270, 7);
  s.colour(14);
  s.line({40, 0}, {40, 8});
}

// The tree's upper left side with two baubles.
void drawtile6(int x, int y) {
  const Square s(x, y);
  s.colour(2);
  s.lines({{64, 0}, {48, 16}, {64, 16}, {16, 64}, {32, 64}, {16, 80}});
  s.colour(1);
  s.fill(SLASH_FILL, 1);
  s.fillellipse({48, 20}, 4, 4);
  s.colour(44);
  s.fill(XHATCH_FILL, 44);
  s.fillellipse({16, 68}, 4, 4);
}

// The tree's upper right side with two baubles.
void drawtile7(int x, int y) {
  const Square s(x, y);
  s.colour(2);
  s.lines({{16, 0}, {32, 16}, {16, 16}, {64, 64}, {48, 64}, {64, 80}});
  s.colour(4);
  s.fill(SOLID_FILL, 4);
  s.fillellipse({32, 20}, 4, 4);
  s.colour(52);
  s.fill(CLOSE_DOT_FILL, 52);
  s.fillellipse({64, 68}, 4, 4);
}

// A white curl, the mirror image of the one of tile 5.
void drawtile8(int x, int y) {
  const Square s(x, y);
  s.colour(15);
  s.arc({48, 32}, 90, 270, 7);
  s.arc({47, 46}, 270, 90, 7);
}

// A sparkle, the tree's lower left side and two baubles.
void drawtile9(int x, int y) {
  const Square s(x, y);
  s.colour(14);
  s.line({32, 16}, {32, 64});
  s.line({16, 32}, {48, 32});
  s.line({40, 24}, {32, 32});
  s.line({24, 24}, {32, 32});
  s.line({24, 40}, {32, 32});
  s.line({40, 40}, {32, 32});
  s.colour(2);
  s.lines({{80, 16}, {64, 32}, {80, 32}, {48, 64}, {80, 64}});
  s.colour(13);
  s.fill(SOLID_FILL, 13);
  s.fillellipse({64, 36}, 4, 4);
  s.colour(40);
  s.fill(SOLID_FILL, 40);
  s.fillellipse({48, 68}, 4, 4);
}

// The tree's base line and the left of the trunk.
void drawtile10(int x, int y) {
  const Square s(x, y);
  s.colour(2);
  s.line({16, 0}, {0, 16});
  s.line({0, 64}, {80, 64});
  s.colour(6);
  s.fill(SOLID_FILL, 6);
  s.bar({64, 65}, {80, 80});
}

// The tree's base line and the right of the trunk.
void drawtile11(int x, int y) {
  const Square s(x, y);
  s.colour(2);
  s.line({64, 0}, {80, 16});
  s.line({0, 64}, {80, 64});
  s.colour(6);
  s.fill(SOLID_FILL, 6);
  s.bar({0, 65}, {16, 80});
}

// A sparkle, the tree's lower right side and two baubles.
void drawtile12(int x, int y) {
  const Square s(x, y);
  s.colour(14);
  s.line({48, 16}, {48, 64});
  s.line({32, 32}, {64, 32});
  s.line({40, 24}, {48, 32});
  s.line({56, 24}, {48, 32});
  s.line({40, 40}, {48, 32});
  s.line({56, 40}, {48, 32});
  s.colour(2);
  s.lines({{0, 16}, {16, 32}, {0, 32}, {32, 64}, {0, 64}});
  s.colour(52);
  s.fill(SOLID_FILL, 52);
  s.fillellipse({16, 36}, 4, 4);
  s.colour(53);
  s.fill(SOLID_FILL, 53);
  s.fillellipse({32, 68}, 4, 4);
}

// The left half of the gift box and its bow.
void drawtile13(int x, int y) {
  const Square s(x, y);
  s.colour(53);
  s.fill(SOLID_FILL, 53);
  s.bar({48, 32}, {80, 64});
  s.colour(1);
  s.ellipse({72, 24}, 0, 360, 8, 4);
  s.arc({78, 34}, 90, 260, 4);
}

// The right half of the gift box and its bow, and the lower left of the trunk.
void drawtile14(int x, int y) {
  const Square s(x, y);
  s.colour(6);
  s.fill(SOLID_FILL, 6);
  s.bar({64, 0}, {80, 16});
  s.colour(53);
  s.fill(SOLID_FILL, 53);
  s.bar({0, 32}, {32, 64});
  s.colour(1);
  s.ellipse({8, 24}, 0, 360, 8, 4);
  s.arc({2, 34}, 260, 80, 4);
}

// The lower right of the trunk.
void drawtile15(int x, int y) {
  const Square s(x, y);
  s.colour(6);
  s.fill(SOLID_FILL, 6);
  s.bar({0, 0}, {16, 16});
}

using Picture = void (*)(int x, int y);
constexpr Picture pictures[TILEPICTURES] = {
    drawtile0, drawtile1, drawtile2,  drawtile3,  drawtile4,  drawtile5,  drawtile6,  drawtile7,
    drawtile8, drawtile9, drawtile10, drawtile11, drawtile12, drawtile13, drawtile14, drawtile15,
};

}  // namespace

void drawtile(int value, int x, int y) { pictures[value](x, y); }

}  // namespace slider

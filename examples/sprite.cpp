// A rocket flown with the arrow keys held down, as programs of the windowed extension
// move things: GetAsyncKeyState is asked each frame whether a key is down, so the
// rocket glides for as long as the key is held (no waiting for the keyboard's repeat),
// diagonally with two keys. Drawn double buffered; Esc ends it.
#include <graphics.h>

#include <cstdio>

namespace {

const int width = 480, height = 360, step = 4;

// Whether the key is held down now (bit 15 of GetAsyncKeyState).
bool held(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

void drawsky() {
  setbkcolor(BLUE);
  cleardevice();
  setcolor(WHITE);
  const int stars[][2] = {{40, 30}, {420, 60}, {300, 300}, {90, 250}, {200, 90}, {380, 200}};
  for (const auto& s : stars) putpixel(s[0], s[1], WHITE);
  setfillstyle(SOLID_FILL, LIGHTGRAY);
  fillellipse(420, 300, 30, 30);
}

void drawrocket(int x, int y) {
  // The body, the window, the fins and the flame, about (x, y).
  setcolor(WHITE);
  setfillstyle(SOLID_FILL, WHITE);
  fillellipse(x, y, 10, 24);
  setfillstyle(SOLID_FILL, LIGHTCYAN);
  fillellipse(x, y - 6, 5, 5);
  setcolor(LIGHTRED);
  setfillstyle(SOLID_FILL, LIGHTRED);
  const int left[] = {x - 10, y + 6, x - 20, y + 24, x - 8, y + 18};
  const int right[] = {x + 10, y + 6, x + 20, y + 24, x + 8, y + 18};
  fillpoly(3, left);
  fillpoly(3, right);
  setcolor(YELLOW);
  setfillstyle(SOLID_FILL, YELLOW);
  fillellipse(x, y + 30, 4, 7);
}

}  // namespace

int main() {
  initwindow(width, height, "Rocket", 0, 0, true);
  int x = width / 2, y = height / 2;
  while (!held(VK_ESCAPE)) {
    if (held(VK_LEFT)) x -= step;
    if (held(VK_RIGHT)) x += step;
    if (held(VK_UP)) y -= step;
    if (held(VK_DOWN)) y += step;
    if (x < 20) x = 20;
    if (x > width - 21) x = width - 21;
    if (y < 24) y = 24;
    if (y > height - 38) y = height - 38;

    drawsky();
    drawrocket(x, y);
    char text[40];
    std::snprintf(text, sizeof text, "arrows: fly   Esc: end   %d, %d", x, y);
    setcolor(YELLOW);
    outtextxy(10, 10, text);
    swapbuffers();
    delay(16);
  }
  closegraph();
  return 0;
}

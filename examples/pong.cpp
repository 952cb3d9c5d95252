// Pong against the wall with the arrow keys, double buffered: each frame is drawn on a
// hidden page and swapbuffers shows it. Up and Down move the paddle; Esc ends it.
#include <graphics.h>

#include <cstdio>

int main() {
  initwindow(640, 480, "Pong", 0, 0, true);
  int paddle = 200, score = 0;
  int x = 320, y = 240, dx = 5, dy = 3;
  const int paddleh = 80, r = 8;
  for (;;) {
    while (kbhit()) {
      int key = getch();
      if (key == 27) {
        closegraph();
        return 0;
      }
      if (key == 0) {
        key = getch();
        if (key == KEY_UP && paddle > 0) paddle -= 20;
        if (key == KEY_DOWN && paddle + paddleh < 480) paddle += 20;
      }
    }
    x += dx;
    y += dy;
    if (y - r <= 0 || y + r >= 479) dy = -dy;
    if (x + r >= 639) dx = -dx;
    if (x - r <= 20 && y >= paddle && y <= paddle + paddleh && dx < 0) {
      dx = -dx;
      ++score;
    }
    if (x < 0) break;

    cleardevice();
    setfillstyle(SOLID_FILL, WHITE);
    bar(10, paddle, 20, paddle + paddleh);
    setcolor(LIGHTGREEN);
    setfillstyle(SOLID_FILL, LIGHTGREEN);
    fillellipse(x, y, r, r);
    char text[24];
    std::snprintf(text, sizeof text, "Score %d", score);
    setcolor(WHITE);
    outtextxy(560, 10, text);
    swapbuffers();
    delay(16);
  }
  cleardevice();
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
  outtextxy(320, 240, "Missed!");
  swapbuffers();
  getch();
  closegraph();
  return 0;
}

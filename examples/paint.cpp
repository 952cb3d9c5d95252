// A paint program: pick a colour from the palette on the left, draw with the left
// button held down, clear with the right button. Esc ends it.
#include <graphics.h>

static const int swatch = 30;

static void palette() {
  for (int c = 0; c < 16; ++c) {
    setfillstyle(SOLID_FILL, c);
    bar(0, c * swatch, swatch, (c + 1) * swatch);
  }
  setcolor(WHITE);
  rectangle(0, 0, swatch, 16 * swatch);
}

int main() {
  initwindow(640, 480, "Paint");
  palette();
  int colour = WHITE;
  bool drawing = false;
  int lastx = 0, lasty = 0;
  for (;;) {
    if (ismouseclick(WM_LBUTTONDOWN)) {
      int x, y;
      getmouseclick(WM_LBUTTONDOWN, x, y);
      if (x < swatch && y < 16 * swatch) {
        colour = y / swatch;
      } else {
        drawing = true;
        lastx = x;
        lasty = y;
        putpixel(x, y, colour);
      }
    }
    if (ismouseclick(WM_LBUTTONUP)) {
      clearmouseclick(WM_LBUTTONUP);
      drawing = false;
    }
    if (ismouseclick(WM_RBUTTONDOWN)) {
      clearmouseclick(WM_RBUTTONDOWN);
      cleardevice();
      palette();
    }
    if (drawing) {
      const int x = mousex(), y = mousey();
      if (x != lastx || y != lasty) {
        setcolor(colour);
        line(lastx, lasty, x, y);
        lastx = x;
        lasty = y;
      }
    }
    if (kbhit() && getch() == 27) break;
    delay(10);
  }
  closegraph();
  return 0;
}

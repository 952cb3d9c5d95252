// Colours: the 16 named colours, the palette changed with setpalette and
// setrgbpalette, a gradient of true colours, and a new background colour.
#include <graphics.h>

int main() {
  int gd = DETECT, gm;
  initgraph(&gd, &gm, "", 0, 0);
  for (int c = 0; c < 16; ++c) {
    setfillstyle(SOLID_FILL, c);
    bar(20 + c * 50, 20, 60 + c * 50, 80);
  }
  // Colour 1 drawn from now on is a deep orange; what is drawn already stays.
  setrgbpalette(1, 255, 128, 0);
  setfillstyle(SOLID_FILL, 1);
  bar(20, 100, 60, 160);
  struct palettetype palette;
  getpalette(&palette);
  setpalette(2, palette.colors[RED]);
  setfillstyle(SOLID_FILL, 2);
  bar(70, 100, 110, 160);

  for (int i = 0; i < 256; ++i) {
    setcolor(COLOR(i, 0, 255 - i));
    line(20 + i * 3, 200, 20 + i * 3, 260);
    line(21 + i * 3, 200, 21 + i * 3, 260);
    line(22 + i * 3, 200, 22 + i * 3, 260);
  }
  putpixel(400, 300, COLOR(255, 255, 255));
  setcolor(COLOR(0, 200, 100));
  circle(400, 300, 50);
  getch();
  setbkcolor(DARKGRAY);
  cleardevice();
  setcolor(WHITE);
  outtextxy(20, 20, "A new background");
  getch();
  closegraph();
  return 0;
}

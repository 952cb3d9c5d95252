/* The fonts at their sizes, text justified around a point in all nine ways, user
   character sizes, and outtext moving the current position. */
#include <graphics.h>

/* Shows text features in turn on one screen, relying on style, justification and colour settings
   that persist until the next call changes them. */
int main(void) {
  int gd = DETECT, gm, font, h, v, y = 10;
  static const char* names[] = {"Default", "Triplex", "Small", "Sans serif", "Gothic"};
  initgraph(&gd, &gm, "", 0, 0);
  for (font = DEFAULT_FONT; font <= GOTHIC_FONT; font++) {
    settextstyle(font, HORIZ_DIR, font == DEFAULT_FONT ? 2 : 3);
    outtextxy(10, y, names[font]);
    /* Stepping by the measured height keeps fonts of different sizes from overlapping. */
    y += textheight(names[font]) + 6;
  }
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  for (h = LEFT_TEXT; h <= RIGHT_TEXT; h++) {
    for (v = BOTTOM_TEXT; v <= TOP_TEXT; v++) {
      /* The justification constants run from 0 to 2, so they also place the grid: x is 520, 640 or
         760. */
      int x = 520 + h * 120, yy = 60 + v * 60;
      setcolor(DARKGRAY);
      line(x - 5, yy, x + 5, yy);
      line(x, yy - 5, x, yy + 5);
      setcolor(WHITE);
      settextjustify(h, v);
      outtextxy(x, yy, "Text");
    }
  }
  /* The grid ends on right and top; outtext needs left justification to advance the current
     position. */
  settextjustify(LEFT_TEXT, TOP_TEXT);
  setusercharsize(3, 1, 1, 1);
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  outtextxy(10, 300, "Wide");
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
  moveto(10, 400);
  outtext("One ");
  setcolor(YELLOW);
  outtext("after ");
  setcolor(LIGHTGREEN);
  outtext("another");
  settextstyle(TRIPLEX_FONT, VERT_DIR, 2);
  setcolor(WHITE);
  outtextxy(860, 250, "Upward");
  getch();
  closegraph();
  return 0;
}

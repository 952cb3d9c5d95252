// A bar chart of a week's rainfall: three-dimensional bars with their values above
// them and the days centred below, a title and a y axis with justified labels.
#include <graphics.h>

#include <cstdio>

// Turns each value into a height above one baseline at eight pixels per unit, a conversion shared
// by the bars, ticks and value labels.
int main() {
  int gd = DETECT, gm;
  initgraph(&gd, &gm, "", 0, 0);
  const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  const int rain[] = {12, 30, 7, 22, 41, 18, 3};
  const int left = 90, bottom = getmaxy() - 60, scale = 8, width = 60, gap = 40;

  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
  settextjustify(CENTER_TEXT, TOP_TEXT);
  setcolor(YELLOW);
  outtextxy(getmaxx() / 2, 10, "Rainfall this week (mm)");

  setcolor(WHITE);
  line(left - 10, bottom, left + 7 * (width + gap), bottom);
  // The axis spans 45 units, 360 pixels, so it tops the tallest bar: 41 units, 328 pixels.
  line(left - 10, bottom, left - 10, bottom - 45 * scale);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  settextjustify(RIGHT_TEXT, CENTER_TEXT);
  for (int v = 0; v <= 40; v += 10) {
    char label[8];
    std::snprintf(label, sizeof label, "%d", v);
    line(left - 14, bottom - v * scale, left - 10, bottom - v * scale);
    outtextxy(left - 18, bottom - v * scale, label);
  }

  for (int i = 0; i < 7; ++i) {
    const int x = left + i * (width + gap);
    const int top = bottom - rain[i] * scale;
    // Pattern and colour cycle separately: index 4 is solid in LIGHTBLUE + 1.
    setfillstyle(i % 2 ? HATCH_FILL : SOLID_FILL, LIGHTBLUE + i % 3);
    setcolor(WHITE);
    bar3d(x, top, x + width, bottom, 12, 1);
    char value[8];
    std::snprintf(value, sizeof value, "%d", rain[i]);
    // Justification persists between calls, so each pass sets it twice; the value's 16-pixel lift
    // leaves room for the bar's depth of 12.
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    outtextxy(x + width / 2, top - 16, value);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtextxy(x + width / 2, bottom + 8, days[i]);
  }
  getch();
  closegraph();
  return 0;
}

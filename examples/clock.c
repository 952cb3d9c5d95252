/* An analogue clock: the dial once, then the hands redrawn every second until a key
   is pressed. */
#include <graphics.h>
#include <math.h>
#include <stdio.h>
#include <time.h>

/* Draws the dial once, then each second blanks only its inner disc and draws the hands from local
   time. The centre and radius are shared by the drawing functions, so main sets them before
   calling either. */
#define PI 3.14159265358979

static int cx, cy, r;

static void hand(double turns, int length, int color, int width) {
  double a = turns * 2 * PI;
  setcolor(color);
  setlinestyle(SOLID_LINE, 0, width);
  /* Angles run clockwise from twelve, and screen y grows downwards, hence the minus: 0.25 turns
     points right, at three o'clock. */
  line(cx, cy, cx + (int)(length * sin(a)), cy - (int)(length * cos(a)));
}

static void dial(void) {
  int i;
  char label[3];
  setcolor(WHITE);
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  circle(cx, cy, r);
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
  for (i = 1; i <= 12; i++) {
    double a = i * PI / 6;
    sprintf(label, "%d", i);
    outtextxy(cx + (int)((r - 30) * sin(a)), cy - (int)((r - 30) * cos(a)), label);
  }
  for (i = 0; i < 60; i++) {
    double a = i * PI / 30;
    int inner = i % 5 == 0 ? r - 12 : r - 6;
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    line(cx + (int)(inner * sin(a)), cy - (int)(inner * cos(a)), cx + (int)(r * sin(a)),
         cy - (int)(r * cos(a)));
  }
}

int main(void) {
  int gd = DETECT, gm;
  initgraph(&gd, &gm, "", 0, 0);
  cx = getmaxx() / 2;
  cy = getmaxy() / 2;
  r = (getmaxy() / 2) - 20;
  dial();
  while (!kbhit()) {
    time_t now = time(NULL);
    struct tm* t = localtime(&now);
    setfillstyle(SOLID_FILL, BLACK);
    setcolor(BLACK);
    /* The disc stops at r - 50: beyond the longest hand, r - 55, but short of the numerals'
       centres at r - 30. */
    fillellipse(cx, cy, r - 50, r - 50);
    /* Minutes move the hour hand smoothly: 3:30 gives 3.5 / 12 of a turn. */
    hand((t->tm_hour % 12 + t->tm_min / 60.0) / 12, r - 110, LIGHTBLUE, THICK_WIDTH);
    hand((t->tm_min + t->tm_sec / 60.0) / 60, r - 60, LIGHTGREEN, THICK_WIDTH);
    hand(t->tm_sec / 60.0, r - 55, LIGHTRED, NORM_WIDTH);
    setfillstyle(SOLID_FILL, YELLOW);
    fillellipse(cx, cy, 5, 5);
    delay(1000);
  }
  /* Takes the key that kbhit only detected. */
  getch();
  closegraph();
  return 0;
}

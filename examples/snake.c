/* A snake on the arrow keys: eat the yellow squares, do not bite yourself or the
   wall. The window comes from initwindow, so getch gives 0 and then the key's code
   for the arrow keys. */
#include <graphics.h>
#include <stdio.h>

/* Runs a grid game in steps of about 100 ms: each step drains the waiting keys, works out the new
   head square, ends on a collision, then shifts the body. The body lives in two parallel arrays
   with the head at index 0. Only changed squares are repainted, so a change to the arrays needs
   its matching cell call. */
#define CELL 16
#define COLS 40
#define ROWS 30
#define MAXLEN (COLS * ROWS)

static int xs[MAXLEN], ys[MAXLEN];
static int length = 4;

static void cell(int x, int y, int color) {
  setfillstyle(SOLID_FILL, color);
  bar(x * CELL + 1, y * CELL + 1, (x + 1) * CELL, (y + 1) * CELL);
}

static unsigned seed = 12345;
/* Gives 0 to n - 1 from the higher bits, as the low bits of such a generator repeat quickly. The
   fixed seed gives the same sequence each run. */
static int next_random(int n) {
  seed = seed * 1103515245u + 12345u;
  return (int)((seed >> 16) % (unsigned)n);
}

int main(void) {
  int dx = 1, dy = 0, foodx = 30, foody = 10, i, score = 0;
  char text[32];
  initwindow(COLS * CELL, ROWS * CELL + 20, "Snake");
  for (i = 0; i < length; i++) {
    xs[i] = 10 - i;
    ys[i] = 15;
    cell(xs[i], ys[i], LIGHTGREEN);
  }
  cell(foodx, foody, YELLOW);
  for (;;) {
    int nx, ny, grow;
    delay(100);
    while (kbhit()) {
      int key = getch();
      if (key == 27) {
        closegraph();
        return 0;
      }
      if (key != 0) continue;
      switch (getch()) {
        case KEY_UP: if (dy == 0) { dx = 0; dy = -1; } break;
        case KEY_DOWN: if (dy == 0) { dx = 0; dy = 1; } break;
        case KEY_LEFT: if (dx == 0) { dx = -1; dy = 0; } break;
        case KEY_RIGHT: if (dx == 0) { dx = 1; dy = 0; } break;
      }
    }
    nx = xs[0] + dx;
    ny = ys[0] + dy;
    if (nx < 0 || ny < 0 || nx >= COLS || ny >= ROWS) break;
    for (i = 0; i < length; i++)
      if (xs[i] == nx && ys[i] == ny) break;
    /* i reaches length only when no segment matched. */
    if (i < length) break;
    grow = nx == foodx && ny == foody;
    /* The tail is erased before the shift overwrites its entry. On food, length first goes from 4
       to 5, say, so the shift copies the old tail into index 4. */
    if (!grow) cell(xs[length - 1], ys[length - 1], BLACK);
    else if (length < MAXLEN) length++;
    for (i = length - 1; i > 0; i--) {
      xs[i] = xs[i - 1];
      ys[i] = ys[i - 1];
    }
    xs[0] = nx;
    ys[0] = ny;
    cell(nx, ny, LIGHTGREEN);
    if (grow) {
      score++;
      foodx = next_random(COLS);
      foody = next_random(ROWS);
      cell(foodx, foody, YELLOW);
    }
    setfillstyle(SOLID_FILL, BLACK);
    bar(0, ROWS * CELL + 1, COLS * CELL, ROWS * CELL + 20);
    sprintf(text, "Score: %d", score);
    setcolor(WHITE);
    outtextxy(4, ROWS * CELL + 4, text);
  }
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
  setcolor(LIGHTRED);
  outtextxy(COLS * CELL / 2, ROWS * CELL / 2, "Game over");
  getch();
  closegraph();
  return 0;
}

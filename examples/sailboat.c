/* A sailboat on the sea, as a course's exercise animates it on the classic screen: a
   border, a row of waves from its left side to its right, a hull of a line and an arc,
   a mast and a sail with a curved edge, each flood-filled. The arrow keys sail the
   boat left and right (getch gives 0 and then the key's scan code), a wave runs along
   the sea with delay(40) between its steps, and Esc ends. */
#include <graphics.h>

#define WAVE 20 /* the waves' radius */
#define SEA 300 /* where the waves meet */

static void scene(int boat) {
  int x;
  cleardevice();
  setcolor(WHITE);
  rectangle(0, 0, getmaxx(), getmaxy());
  for (x = 0; x < getmaxx(); x += 2 * WAVE) arc(x + WAVE, SEA, 180, 360, WAVE);

  /* the hull: the deck and an arc below it; the mast; the sail */
  line(boat - 40, SEA - 50, boat + 40, SEA - 50);
  arc(boat, SEA - 50, 180, 360, 40);
  line(boat, SEA - 50, boat, SEA - 190);
  line(boat, SEA - 60, boat + 50, SEA - 60);
  ellipse(boat, SEA - 60, 0, 90, 50, 130);

  setfillstyle(SOLID_FILL, CYAN);
  floodfill(getmaxx() / 2 + 1, 20, WHITE);
  setfillstyle(SOLID_FILL, BROWN);
  floodfill(boat, SEA - 40, WHITE);
  setfillstyle(SOLID_FILL, WHITE);
  floodfill(boat + 10, SEA - 80, WHITE);
  setfillstyle(SOLID_FILL, BLUE);
  floodfill(getmaxx() / 2 + 1, getmaxy() - 20, WHITE);
}

int main(void) {
  int gd = DETECT, gm;
  int boat = 200, key = 0, crest = 0;

  initgraph(&gd, &gm, "");
  scene(boat);
  while (key != 27) {
    if (kbhit()) {
      key = getch();
      if (key == 0) {
        key = getch();
        if (key == KEY_LEFT && boat > 100) boat -= 20;
        if (key == KEY_RIGHT && boat < getmaxx() - 100) boat += 20;
        scene(boat);
      }
    }
    /* a crest of foam runs along the sea */
    putpixel(crest, SEA + 40, BLUE);
    crest = (crest + 4) % getmaxx();
    putpixel(crest, SEA + 40, LIGHTCYAN);
    delay(40);
  }
  closegraph();
  return 0;
}

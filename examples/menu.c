/* menu.c: a course program of the classic kind. A menu in colour on the console
   (cprintf), a choice read with getch, then the classic screen, where printf writes
   beside the drawing and scanf reads what the user types there. */
#include <conio.h>
#include <graphics.h>
#include <stdio.h>

static void menu(void) {
  clrscr();
  textcolor(YELLOW);
  cprintf("  SHAPES\r\n\r\n");
  textcolor(LIGHTGRAY);
  cprintf("  1. Circles\r\n");
  cprintf("  2. Squares\r\n");
  cprintf("  3. Quit\r\n\r\n");
  cprintf("Your choice: ");
}

int main(void) {
  int gd = DETECT, gm, choice, i, count;

  menu();
  choice = getch();
  if (choice != '1' && choice != '2') {
    cprintf("\r\nGoodbye.\r\n");
    return 0;
  }
  cprintf("%c\r\n", choice);

  initgraph(&gd, &gm, "");
  if (graphresult() != grOk) {
    printf("Graphics error: %s\n", grapherrormsg(graphresult()));
    return 1;
  }
  printf("You chose %s.\n", choice == '1' ? "circles" : "squares");
  printf("How many shapes (1 to 8)? ");
  if (scanf("%d", &count) != 1 || count < 1 || count > 8) count = 4;

  for (i = 0; i < count; i++) {
    int x = 60 + i * 72, y = 300, r = 20 + 3 * i;
    setcolor(i + 9);
    if (choice == '1')
      circle(x, y, r);
    else
      rectangle(x - r, y - r, x + r, y + r);
    setfillstyle(SOLID_FILL, i + 1);
    floodfill(x, y, i + 9);
    printf("Shape %d: size %d\n", i + 1, 2 * r);
  }
  textcolor(LIGHTGREEN);
  cprintf("Press a key to finish.");
  getch();
  closegraph();
  return 0;
}

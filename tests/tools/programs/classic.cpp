// A program as the classic compilers took it: void main, <iostream.h> and conio.h's
// clrscr without its header. chalk builds it in classic mode (scripts/check-packages.sh).
#include <graphics.h>
#include <iostream.h>

void main()
{
  int gd = DETECT, gm;
  initgraph(&gd, &gm, "");
  clrscr();
  setcolor(YELLOW);
  rectangle(100, 100, 300, 200);
  setfillstyle(SOLID_FILL, BLUE);
  floodfill(200, 150, YELLOW);
  cout << "inside: " << getpixel(200, 150) << ", edge: " << getpixel(100, 150) << endl;
  getch();
  closegraph();
}

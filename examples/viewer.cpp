// An image viewer: shows the picture named on the command line (BMP, PNG, JPEG or
// GIF) scaled into the left half, then copies its top left quarter with getimage and
// putimage into the right half, once plainly and once inverted.
#include <graphics.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* file = argc > 1 ? argv[1] : "picture.png";
  initwindow(800, 400, "Viewer");
  readimagefile(file, 0, 0, 399, 399);
  const int result = graphresult();
  if (result != grOk) {
    setcolor(LIGHTRED);
    outtextxy(10, 10, grapherrormsg(result));
    getch();
    closegraph();
    return 1;
  }
  const unsigned size = imagesize(0, 0, 199, 199);
  void* quarter = std::malloc(size);
  if (quarter == nullptr) return 1;
  getimage(0, 0, 199, 199, quarter);
  putimage(400, 0, quarter, COPY_PUT);
  putimage(600, 200, quarter, NOT_PUT);
  std::free(quarter);
  setcolor(WHITE);
  rectangle(400, 0, 799, 399);
  getch();
  closegraph();
  return 0;
}

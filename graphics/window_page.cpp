// The window's device contexts and its backing page: the first paint that makes the
// window DC, the page DC and the screen-sized page, repaints from that page,
// cleardevice, and the window's destruction, which releases them.
#include "graphics.h"
#include "state.h"

namespace bgi {

plat::Window* window = nullptr;
plat::Dc* windowdc = nullptr;
plat::PaintRecord paintrecord;
plat::Dc* pagedc = nullptr;
plat::Bitmap* pagebitmap = nullptr;
int windowwidth = 0, windowheight = 0;
int screenwidth = 0, screenheight = 0;
unsigned lasterror = 0;

namespace {

// The first paint makes the window DC (its paint stays begun until destruction), the
// page DC and the page bitmap of the screen's size, sets their colours and clears the
// page (and, double buffered, makes page 1). False when one of them cannot be made:
// what was made is the window's, and goes with it.
bool firstpaint(plat::Window* w) {
  windowdc = plat::begin_paint(w, paintrecord);
  if (windowdc == nullptr) return false;
  colourwindowdc();
  pagedc = plat::create_compatible_dc(windowdc);
  if (pagedc == nullptr) return false;
  colourpagedc();
  screenwidth = plat::get_device_caps(windowdc, plat::DeviceCap::horz_res);
  screenheight = plat::get_device_caps(windowdc, plat::DeviceCap::vert_res);
  pagebitmap = plat::create_compatible_bitmap(windowdc, screenwidth, screenheight);
  if (pagebitmap == nullptr) return false;
  plat::select_object(pagedc, pagebitmap);
  colourfirstpaint();
  const plat::Rect page{0, 0, screenwidth, screenheight};
  plat::fill_rect(pagedc, page, backgroundbrush);
  return pagesfirstpaint();
}

}  // namespace

// Repaints copy from the visual page (the page itself unless a program chose others).
void paintmessage(plat::Window* w) {
  if (windowdc == nullptr && !firstpaint(w)) {
    firstpaintfailed = true;
    plat::validate_rect(w, nullptr);
    return;
  }
  withoutviewport([] {
    plat::bit_blt(windowdc, 0, 0, windowwidth, windowheight, visualpagedc(), 0, 0,
                  plat::Rop::srccopy);
  });
  plat::validate_rect(w, nullptr);
}

void destroymessage() {
  plat::end_paint(window, paintrecord);
  windowdc = nullptr;
  pagesrelease();
  plat::delete_dc(pagedc);
  pagedc = nullptr;
  plat::delete_object(pagebitmap);
  pagebitmap = nullptr;
  colourrelease();
  // Nothing is selected into a device context any more: the next figure and text
  // select their pen and font into the contexts of the next window.
  currentpen = nullptr;
  currentfont = nullptr;
  // A window that the program closes leaves the program running.
  if (!closedbyprogram) plat::post_quit_message(0);
}

}  // namespace bgi

using namespace bgi;

void cleardevice() {
  const plat::Rect page{0, 0, screenwidth, screenheight};
  withoutviewport(
      [&] { drawboth([&](plat::Dc* dc) { plat::fill_rect(dc, page, backgroundbrush); }); });
  cpx = cpy = 0;
}

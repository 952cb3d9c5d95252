// The window's device contexts and its backing page: the first paint that makes the
// window DC, the page DC and the screen-sized page, repaints from that page,
// cleardevice, and the window's destruction, which releases them.
#include "colour.h"
#include "drawing.h"
#include "graphics.h"
#include "pages.h"
#include "window.h"

namespace bgi {

namespace {

// The first paint makes the window DC (its paint stays begun until destruction), the
// page DC and the page bitmap of the screen's size, sets their colours and clears the
// page (and, double buffered, makes page 1). False when one of them cannot be made:
// what was made is the window's, and goes with it.
bool firstpaint(plat::Window* w) {
  lib.window.windowdc = plat::begin_paint(w, lib.window.paintrecord);
  if (lib.window.windowdc == nullptr) return false;
  colourwindowdc();
  lib.window.pagedc = plat::create_compatible_dc(lib.window.windowdc);
  if (lib.window.pagedc == nullptr) return false;
  colourpagedc();
  lib.window.screenwidth = plat::get_device_caps(lib.window.windowdc, plat::DeviceCap::horz_res);
  lib.window.screenheight = plat::get_device_caps(lib.window.windowdc, plat::DeviceCap::vert_res);
  lib.window.pagebitmap = plat::create_compatible_bitmap(
      lib.window.windowdc, lib.window.screenwidth, lib.window.screenheight);
  if (lib.window.pagebitmap == nullptr) return false;
  if (!classicbindpage(lib.window.pagebitmap, lib.colour.palette)) return false;
  plat::select_object(lib.window.pagedc, lib.window.pagebitmap);
  colourfirstpaint();
  const plat::Rect page{0, 0, lib.window.screenwidth, lib.window.screenheight};
  plat::fill_rect(lib.window.pagedc, page, lib.colour.backgroundbrush);
  return pagesfirstpaint();
}

}  // namespace

void repaintfrompage() {
  withoutviewport([] {
    plat::bit_blt(lib.window.windowdc, 0, 0, lib.window.windowwidth, lib.window.windowheight,
                  lib.window.pagedc, 0, 0, plat::Rop::srccopy);
  });
}

// Repaints copy from the visual page (the page itself unless a program chose others).
void paintmessage(plat::Window* w) {
  if (lib.window.windowdc == nullptr && !firstpaint(w)) {
    lib.window.firstpaintfailed = true;
    plat::validate_rect(w, nullptr);
    return;
  }
  withoutviewport([] {
    plat::bit_blt(lib.window.windowdc, 0, 0, lib.window.windowwidth, lib.window.windowheight,
                  visualpagedc(), 0, 0, plat::Rop::srccopy);
  });
  plat::validate_rect(w, nullptr);
}

void destroymessage() {
  plat::end_paint(lib.window.window, lib.window.paintrecord);
  lib.window.windowdc = nullptr;
  pagesrelease();
  plat::delete_dc(lib.window.pagedc);
  lib.window.pagedc = nullptr;
  plat::delete_object(lib.window.pagebitmap);
  lib.window.pagebitmap = nullptr;
  colourrelease();
  // Nothing is selected into a device context any more: the next figure and text
  // select their pen and font into the contexts of the next window.
  lib.drawing.currentpen = nullptr;
  lib.text.currentfont = nullptr;
  // A window that the program closes leaves the program running.
  if (!lib.opening.closedbyprogram) plat::post_quit_message(0);
}

}  // namespace bgi

using namespace bgi;

void cleardevice() {
  const plat::Rect page{0, 0, lib.window.screenwidth, lib.window.screenheight};
  withoutviewport([&] {
    drawboth([&](plat::Dc* dc) { plat::fill_rect(dc, page, lib.colour.backgroundbrush); });
  });
  lib.drawing.cpx = lib.drawing.cpy = 0;
}

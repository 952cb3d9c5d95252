// The window's device contexts and its backing page: the first paint that makes the
// window DC, the page DC and the screen-sized page, repaints from that page,
// cleardevice, and the window's destruction, which releases them.
#include "colour.h"
#include "console.h"
#include "drawing.h"
#include "graphics.h"
#include "pages.h"
#include "window.h"

namespace bgi {

namespace {

// The first paint makes the window DC (its paint stays begun until destruction), the
// page DC and the page bitmap of the screen's size, sets their colours and clears the
// page where its background is not pixel 0 already (and, double buffered, makes page
// 1). False when one of them cannot be made: what was made is the window's, and goes
// with it.
bool firstpaint(plat::Window* w) {
  lib.cur->window.windowdc = plat::begin_paint(w, lib.cur->window.paintrecord);
  if (lib.cur->window.windowdc == nullptr) return false;
  colourwindowdc();
  lib.cur->window.pagedc = plat::create_compatible_dc(lib.cur->window.windowdc);
  if (lib.cur->window.pagedc == nullptr) return false;
  colourpagedc();
  lib.cur->window.screenwidth =
      plat::get_device_caps(lib.cur->window.windowdc, plat::DeviceCap::horz_res);
  lib.cur->window.screenheight =
      plat::get_device_caps(lib.cur->window.windowdc, plat::DeviceCap::vert_res);
  lib.cur->window.pagebitmap = plat::create_compatible_bitmap(
      lib.cur->window.windowdc, lib.cur->window.screenwidth, lib.cur->window.screenheight);
  if (lib.cur->window.pagebitmap == nullptr) return false;
  if (!classicbindpage(lib.cur->window.pagebitmap, lib.cur->colour.palette)) return false;
  plat::select_object(lib.cur->window.pagedc, lib.cur->window.pagebitmap);
  colourfirstpaint();
  // A new bitmap holds pixel 0 already: a background that gives 0 is not written, so
  // the page takes memory only where it is drawn.
  const plat::Rect page{0, 0, lib.cur->window.screenwidth, lib.cur->window.screenheight};
  if (!plat::fills_with_zero(lib.cur->window.pagedc, lib.cur->colour.backgroundbrush))
    plat::fill_rect(lib.cur->window.pagedc, page, lib.cur->colour.backgroundbrush);
  return pagesfirstpaint();
}

}  // namespace

void repaintfrompage() {
  withoutviewport([] {
    plat::bit_blt(lib.cur->window.windowdc, 0, 0, lib.cur->window.windowwidth,
                  lib.cur->window.windowheight, lib.cur->window.pagedc, 0, 0, plat::Rop::srccopy);
  });
}

// Repaints copy from the visual page (the page itself unless a program chose others).
void paintmessage(plat::Window* w) {
  if (lib.cur->window.windowdc == nullptr && !firstpaint(w)) {
    lib.cur->window.firstpaintfailed = true;
    plat::validate_rect(w, nullptr);
    return;
  }
  withoutviewport([] {
    plat::bit_blt(lib.cur->window.windowdc, 0, 0, lib.cur->window.windowwidth,
                  lib.cur->window.windowheight, visualpagedc(), 0, 0, plat::Rop::srccopy);
  });
  plat::validate_rect(w, nullptr);
}

void destroymessage() {
  consolewindowclosed();
  plat::end_paint(lib.cur->window.window, lib.cur->window.paintrecord);
  lib.cur->window.windowdc = nullptr;
  pagesrelease();
  plat::delete_dc(lib.cur->window.pagedc);
  lib.cur->window.pagedc = nullptr;
  plat::delete_object(lib.cur->window.pagebitmap);
  lib.cur->window.pagebitmap = nullptr;
  colourrelease();
  // Nothing is selected into a device context any more: the next figure and text
  // select their pen and font into the contexts of the next window.
  lib.cur->drawing.currentpen = nullptr;
  lib.cur->text.currentfont = nullptr;
  // A window that the program closes leaves the program running; so does one that the
  // user closes while another stays open: then the one opened last becomes current.
  if (lib.cur->opening.closedbyprogram) return;
  if (otherwindowopen(*lib.cur)) {
    lib.cur->opening.closedbyuser = true;
    chooseanotherwindow(lib.cur);
    // A message for no window wakes the call that waits, for a wait of the window that
    // went (a delay) to end there.
    plat::post_message(nullptr, plat::msg::null, 0, 0);
    return;
  }
  plat::post_quit_message(0);
}

}  // namespace bgi

using namespace bgi;

void cleardevice() {
  const plat::Rect page{0, 0, lib.cur->window.screenwidth, lib.cur->window.screenheight};
  withoutviewport([&] {
    drawboth([&](plat::Dc* dc) { plat::fill_rect(dc, page, lib.cur->colour.backgroundbrush); });
  });
  lib.cur->drawing.cpx = lib.cur->drawing.cpy = 0;
}

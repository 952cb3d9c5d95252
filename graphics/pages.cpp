// Pages: four screen-sized pages, one active (drawn into) and one visual (shown in the
// window); setactivepage, setvisualpage, their queries and swapbuffers. Page 0 is the
// page of the first paint; another page is made when first used and lasts until the
// window goes.
//
// The page DC keeps all of its state (palette, colours, brush, pen, font) and only
// changes bitmaps: it always holds the active page. While another page shows, a second
// memory context, the show DC, holds the visual page for the window's repaints.
#include "pages.h"

#include "colour.h"
#include "drawing.h"
#include "graphics.h"

namespace bgi {

namespace {

// Makes the page's bitmap when it has none yet, cleared with the background brush
// through a context of its own (so no state of the page DC bears on it). A new bitmap
// holds 0 in every pixel already: a background that gives 0 (black, the usual one) is
// not written, so that the page takes memory only where it is drawn.
bool makepage(int page) {
  if (lib.cur->pages.pagebitmaps[page] != nullptr) return true;
  plat::Bitmap* bitmap = plat::create_compatible_bitmap(
      lib.cur->window.windowdc, lib.cur->window.screenwidth, lib.cur->window.screenheight);
  if (bitmap == nullptr) return false;
  plat::Dc* dc = classicbindpage(bitmap, lib.cur->colour.palette)
                     ? plat::create_compatible_dc(lib.cur->window.windowdc)
                     : nullptr;
  if (dc == nullptr) {
    plat::delete_object(bitmap);
    return false;
  }
  plat::Object* first = plat::select_object(dc, bitmap);
  plat::select_palette(dc, lib.cur->colour.palette, false);
  if (!plat::fills_with_zero(dc, lib.cur->colour.backgroundbrush))
    plat::fill_rect(dc, plat::Rect{0, 0, lib.cur->window.screenwidth, lib.cur->window.screenheight},
                    lib.cur->colour.backgroundbrush);
  plat::select_object(dc, first);
  plat::delete_dc(dc);
  lib.cur->pages.pagebitmaps[page] = bitmap;
  return true;
}

// The window shows the visual page again, whole.
void repaint() {
  withoutviewport([] {
    plat::bit_blt(lib.cur->window.windowdc, 0, 0, lib.cur->window.windowwidth,
                  lib.cur->window.windowheight, visualpagedc(), 0, 0, plat::Rop::srccopy);
  });
  plat::validate_rect(lib.cur->window.window, nullptr);
}

// Makes `active` the page drawn into and `visual` the page shown; a new visual page is
// shown at once. Everything that can fail is made before anything changes: on failure
// the pages stay as they were.
int arrange(int active, int visual) {
  PagesState& pages = lib.cur->pages;
  const bool made[pagecount] = {pages.pagebitmaps[0] != nullptr, pages.pagebitmaps[1] != nullptr,
                                pages.pagebitmaps[2] != nullptr, pages.pagebitmaps[3] != nullptr};
  // A page made here goes again when the call fails after it.
  const auto fail = [&made] {
    for (int p = 0; p < pagecount; ++p)
      if (plat::Bitmap*& bitmap = lib.cur->pages.pagebitmaps[p]; !made[p] && bitmap != nullptr) {
        plat::delete_object(bitmap);
        bitmap = nullptr;
      }
    return grNoLoadMem;
  };
  if (!makepage(active) || !makepage(visual)) return fail();
  if (active != visual && pages.showdc == nullptr) {
    pages.showdc = plat::create_compatible_dc(lib.cur->window.windowdc);
    if (pages.showdc == nullptr) return fail();
  }
  // A bitmap lives in one context at a time: the show DC lets its page go first.
  if (pages.activepage != pages.visualpage) plat::select_object(pages.showdc, pages.showdcfirst);
  if (active != pages.activepage) {
    plat::select_object(lib.cur->window.pagedc, pages.pagebitmaps[active]);
    lib.cur->window.pagebitmap = pages.pagebitmaps[active];
  }
  if (active != visual) {
    plat::Object* old = plat::select_object(pages.showdc, pages.pagebitmaps[visual]);
    if (pages.showdcfirst == nullptr) pages.showdcfirst = old;
  }
  const bool shown = visual != pages.visualpage;
  pages.activepage = active;
  pages.visualpage = visual;
  if (shown) repaint();
  return grOk;
}

// The pages need the window's contexts; without them nothing changes.
int choose(int active, int visual) {
  if (active < 0 || active >= pagecount || visual < 0 || visual >= pagecount) return grError;
  if (lib.cur->window.pagedc == nullptr || lib.cur->window.windowdc == nullptr)
    return grNoInitGraph;
  return arrange(active, visual);
}

void record(int result) {
  if (result != grOk) lib.grapherror = result;
}

}  // namespace

plat::Dc* visualpagedc() {
  return lib.cur->pages.activepage == lib.cur->pages.visualpage ? lib.cur->window.pagedc
                                                                : lib.cur->pages.showdc;
}

bool pagesfirstpaint() {
  lib.cur->pages.pagebitmaps[0] = lib.cur->window.pagebitmap;
  lib.cur->pages.activepage = lib.cur->pages.visualpage = 0;
  return !lib.cur->opening.doublebuffered || arrange(1, 0) == grOk;
}

void pagesrelease() {
  if (lib.cur->pages.showdc != nullptr) plat::delete_dc(lib.cur->pages.showdc);
  for (plat::Bitmap* bitmap : lib.cur->pages.pagebitmaps) {
    // The active page goes with the page DC, as page 0 always did.
    if (bitmap != nullptr && bitmap != lib.cur->window.pagebitmap) plat::delete_object(bitmap);
  }
  lib.cur->pages = PagesState{};
}

}  // namespace bgi

using namespace bgi;

void setactivepage(int page) { record(choose(page, lib.cur->pages.visualpage)); }

void setvisualpage(int page) { record(choose(lib.cur->pages.activepage, page)); }

int getactivepage(void) { return lib.cur->pages.activepage; }

int getvisualpage(void) { return lib.cur->pages.visualpage; }

int swapbuffers(void) {
  if (lib.cur->pages.activepage == lib.cur->pages.visualpage) return grOk;
  const int result = choose(lib.cur->pages.visualpage, lib.cur->pages.activepage);
  record(result);
  return result;
}

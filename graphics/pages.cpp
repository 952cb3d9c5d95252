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
// through a context of its own (so no state of the page DC bears on it).
bool makepage(int page) {
  if (lib.pages.pagebitmaps[page] != nullptr) return true;
  plat::Bitmap* bitmap = plat::create_compatible_bitmap(lib.window.windowdc, lib.window.screenwidth,
                                                        lib.window.screenheight);
  if (bitmap == nullptr) return false;
  plat::Dc* dc = classicbindpage(bitmap, lib.colour.palette)
                     ? plat::create_compatible_dc(lib.window.windowdc)
                     : nullptr;
  if (dc == nullptr) {
    plat::delete_object(bitmap);
    return false;
  }
  plat::Object* first = plat::select_object(dc, bitmap);
  plat::select_palette(dc, lib.colour.palette, false);
  plat::fill_rect(dc, plat::Rect{0, 0, lib.window.screenwidth, lib.window.screenheight},
                  lib.colour.backgroundbrush);
  plat::select_object(dc, first);
  plat::delete_dc(dc);
  lib.pages.pagebitmaps[page] = bitmap;
  return true;
}

// The window shows the visual page again, whole.
void repaint() {
  withoutviewport([] {
    plat::bit_blt(lib.window.windowdc, 0, 0, lib.window.windowwidth, lib.window.windowheight,
                  visualpagedc(), 0, 0, plat::Rop::srccopy);
  });
  plat::validate_rect(lib.window.window, nullptr);
}

// Makes `active` the page drawn into and `visual` the page shown; a new visual page is
// shown at once. Everything that can fail is made before anything changes: on failure
// the pages stay as they were.
int arrange(int active, int visual) {
  PagesState& pages = lib.pages;
  const bool made[pagecount] = {pages.pagebitmaps[0] != nullptr, pages.pagebitmaps[1] != nullptr,
                                pages.pagebitmaps[2] != nullptr, pages.pagebitmaps[3] != nullptr};
  // A page made here goes again when the call fails after it.
  const auto fail = [&made] {
    for (int p = 0; p < pagecount; ++p)
      if (plat::Bitmap*& bitmap = lib.pages.pagebitmaps[p]; !made[p] && bitmap != nullptr) {
        plat::delete_object(bitmap);
        bitmap = nullptr;
      }
    return grNoLoadMem;
  };
  if (!makepage(active) || !makepage(visual)) return fail();
  if (active != visual && pages.showdc == nullptr) {
    pages.showdc = plat::create_compatible_dc(lib.window.windowdc);
    if (pages.showdc == nullptr) return fail();
  }
  // A bitmap lives in one context at a time: the show DC lets its page go first.
  if (pages.activepage != pages.visualpage) plat::select_object(pages.showdc, pages.showdcfirst);
  if (active != pages.activepage) {
    plat::select_object(lib.window.pagedc, pages.pagebitmaps[active]);
    lib.window.pagebitmap = pages.pagebitmaps[active];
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
  if (lib.window.pagedc == nullptr || lib.window.windowdc == nullptr) return grNoInitGraph;
  return arrange(active, visual);
}

void record(int result) {
  if (result != grOk) lib.grapherror = result;
}

}  // namespace

plat::Dc* visualpagedc() {
  return lib.pages.activepage == lib.pages.visualpage ? lib.window.pagedc : lib.pages.showdc;
}

bool pagesfirstpaint() {
  lib.pages.pagebitmaps[0] = lib.window.pagebitmap;
  lib.pages.activepage = lib.pages.visualpage = 0;
  return !lib.opening.doublebuffered || arrange(1, 0) == grOk;
}

void pagesrelease() {
  if (lib.pages.showdc != nullptr) plat::delete_dc(lib.pages.showdc);
  for (plat::Bitmap* bitmap : lib.pages.pagebitmaps) {
    // The active page goes with the page DC, as page 0 always did.
    if (bitmap != nullptr && bitmap != lib.window.pagebitmap) plat::delete_object(bitmap);
  }
  lib.pages = PagesState{};
}

}  // namespace bgi

using namespace bgi;

void setactivepage(int page) { record(choose(page, lib.pages.visualpage)); }

void setvisualpage(int page) { record(choose(lib.pages.activepage, page)); }

int getactivepage(void) { return lib.pages.activepage; }

int getvisualpage(void) { return lib.pages.visualpage; }

int swapbuffers(void) {
  if (lib.pages.activepage == lib.pages.visualpage) return grOk;
  const int result = choose(lib.pages.visualpage, lib.pages.activepage);
  record(result);
  return result;
}

// Pages: four screen-sized pages, one active (drawn into) and one visual (shown in the
// window); setactivepage, setvisualpage, their queries and swapbuffers. Page 0 is the
// page of the first paint; another page is made when first used and lasts until the
// window goes.
//
// The page DC keeps all of its state (palette, colours, brush, pen, font) and only
// changes bitmaps: it always holds the active page. While another page shows, a second
// memory context, the show DC, holds the visual page for the window's repaints.
#include "graphics.h"
#include "state.h"

namespace bgi {

plat::Bitmap* pagebitmaps[pagecount] = {};
int activepage = 0, visualpage = 0;

namespace {

plat::Dc* showdc = nullptr;
plat::Object* showdcfirst = nullptr;  // the bitmap the show DC came with

// Makes the page's bitmap when it has none yet, cleared with the background brush
// through a context of its own (so no state of the page DC bears on it).
bool makepage(int page) {
  if (pagebitmaps[page] != nullptr) return true;
  plat::Bitmap* bitmap = plat::create_compatible_bitmap(windowdc, screenwidth, screenheight);
  if (bitmap == nullptr) return false;
  plat::Dc* dc = plat::create_compatible_dc(windowdc);
  if (dc == nullptr) {
    plat::delete_object(bitmap);
    return false;
  }
  plat::Object* first = plat::select_object(dc, bitmap);
  plat::select_palette(dc, palette, false);
  plat::fill_rect(dc, plat::Rect{0, 0, screenwidth, screenheight}, backgroundbrush);
  plat::select_object(dc, first);
  plat::delete_dc(dc);
  pagebitmaps[page] = bitmap;
  return true;
}

// The window shows the visual page again, whole.
void repaint() {
  withoutviewport([] {
    plat::bit_blt(windowdc, 0, 0, windowwidth, windowheight, visualpagedc(), 0, 0,
                  plat::Rop::srccopy);
  });
  plat::validate_rect(window, nullptr);
}

// Makes `active` the page drawn into and `visual` the page shown; a new visual page is
// shown at once. Everything that can fail is made before anything changes: on failure
// the pages stay as they were.
int arrange(int active, int visual) {
  const bool made[pagecount] = {pagebitmaps[0] != nullptr, pagebitmaps[1] != nullptr,
                                pagebitmaps[2] != nullptr, pagebitmaps[3] != nullptr};
  // A page made here goes again when the call fails after it.
  const auto fail = [&made] {
    for (int p = 0; p < pagecount; ++p)
      if (!made[p] && pagebitmaps[p] != nullptr) {
        plat::delete_object(pagebitmaps[p]);
        pagebitmaps[p] = nullptr;
      }
    return grNoLoadMem;
  };
  if (!makepage(active) || !makepage(visual)) return fail();
  if (active != visual && showdc == nullptr) {
    showdc = plat::create_compatible_dc(windowdc);
    if (showdc == nullptr) return fail();
  }
  // A bitmap lives in one context at a time: the show DC lets its page go first.
  if (activepage != visualpage) plat::select_object(showdc, showdcfirst);
  if (active != activepage) {
    plat::select_object(pagedc, pagebitmaps[active]);
    pagebitmap = pagebitmaps[active];
  }
  if (active != visual) {
    plat::Object* old = plat::select_object(showdc, pagebitmaps[visual]);
    if (showdcfirst == nullptr) showdcfirst = old;
  }
  const bool shown = visual != visualpage;
  activepage = active;
  visualpage = visual;
  if (shown) repaint();
  return grOk;
}

// The pages need the window's contexts; without them nothing changes.
int choose(int active, int visual) {
  if (active < 0 || active >= pagecount || visual < 0 || visual >= pagecount) return grError;
  if (pagedc == nullptr || windowdc == nullptr) return grNoInitGraph;
  return arrange(active, visual);
}

void record(int result) {
  if (result != grOk) grapherror = result;
}

}  // namespace

plat::Dc* visualpagedc() { return activepage == visualpage ? pagedc : showdc; }

bool pagesfirstpaint() {
  pagebitmaps[0] = pagebitmap;
  activepage = visualpage = 0;
  return !doublebuffered || arrange(1, 0) == grOk;
}

void pagesrelease() {
  if (showdc != nullptr) plat::delete_dc(showdc);
  showdc = nullptr;
  showdcfirst = nullptr;
  for (plat::Bitmap*& bitmap : pagebitmaps) {
    // The active page goes with the page DC, as page 0 always did.
    if (bitmap != nullptr && bitmap != pagebitmap) plat::delete_object(bitmap);
    bitmap = nullptr;
  }
  activepage = visualpage = 0;
}

}  // namespace bgi

using namespace bgi;

void setactivepage(int page) { record(choose(page, visualpage)); }

void setvisualpage(int page) { record(choose(activepage, page)); }

int getactivepage(void) { return activepage; }

int getvisualpage(void) { return visualpage; }

int swapbuffers(void) {
  if (activepage == visualpage) return grOk;
  const int result = choose(visualpage, activepage);
  record(result);
  return result;
}

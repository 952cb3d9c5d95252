// The inspection header's side in the library: each part of the library object, read
// only, and the internal steps and setters that inspect.h offers the tests.
#include "inspect.h"

#include "colour.h"
#include "drawing.h"
#include "input.h"
#include "library.h"
#include "window.h"

namespace bgi::inspect {

const WindowState& window() { return lib.cur->window; }
const OpeningState& opening() { return lib.cur->opening; }
const DrawingState& drawing() { return lib.cur->drawing; }
const ColourState& colour() { return lib.cur->colour; }
const TextState& text() { return lib.cur->text; }
const PagesState& pages() { return lib.cur->pages; }
const InputState& input() { return lib.cur->input; }
const MouseState& mouse() { return lib.cur->mouse; }

bool windowopen(int number) { return slotnumbered(number) != nullptr; }
int windowsopen() {
  int open = 0;
  for (const WindowSlot& slot : lib.slots) open += slotopen(slot) ? 1 : 0;
  return open;
}

Offset ellipsepoint(int angle, double a, double b) {
  const PointOffset p = bgi::ellipsepoint(angle, a, b);
  return {p.dx, p.dy};
}
void applytextcolor() { bgi::applytextcolor(); }
bool extendedkeyson() { return bgi::extendedkeyson(); }
bool istruecolour(int c) { return bgi::istruecolour(c); }
int colourvalue(int c) { return bgi::colourvalue(c); }
plat::Colour colourref(int c) { return bgi::colourref(c); }
std::int32_t colourkey(int c) { return bgi::colourkey(c); }
plat::Colour keycolour(std::int32_t key) { return bgi::keycolour(key); }

void setextendedkeys(bool on) { lib.cur->input.extendedkeys = on; }
void setkeyssetting(KeysSetting setting) { lib.program.keyssetting = setting; }
void setprofilesetting(ProfileSetting setting) { lib.program.profilesetting = setting; }
void setuserfactors(int multx, int divx, int multy, int divy) {
  lib.cur->text.multx = multx;
  lib.cur->text.divx = divx;
  lib.cur->text.multy = multy;
  lib.cur->text.divy = divy;
}

}  // namespace bgi::inspect

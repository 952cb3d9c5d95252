// The inspection header's side in the library: each part of the library object, read
// only, and the internal steps and setters that inspect.h offers the tests.
#include "inspect.h"

#include "colour.h"
#include "drawing.h"
#include "input.h"
#include "library.h"

namespace bgi::inspect {

// Each of these returns a reference to the live state, not a copy: one kept across a drawing call
// shows the values after it, so a test that compares before and after copies the fields first.
const WindowState& window() { return lib.window; }
const OpeningState& opening() { return lib.opening; }
const DrawingState& drawing() { return lib.drawing; }
const ColourState& colour() { return lib.colour; }
const TextState& text() { return lib.text; }
const PagesState& pages() { return lib.pages; }
const InputState& input() { return lib.input; }
const MouseState& mouse() { return lib.mouse; }

Offset ellipsepoint(int angle, double a, double b) {
  const PointOffset p = bgi::ellipsepoint(angle, a, b);
  return {p.dx, p.dy};
}
// The bgi:: is needed in these forwarders: without it the name would find the function being
// defined, which would call itself without end.
void applytextcolor() { bgi::applytextcolor(); }
bool extendedkeyson() { return bgi::extendedkeyson(); }
bool istruecolour(int c) { return bgi::istruecolour(c); }
int colourvalue(int c) { return bgi::colourvalue(c); }
plat::Colour colourref(int c) { return bgi::colourref(c); }
std::int32_t colourkey(int c) { return bgi::colourkey(c); }
plat::Colour keycolour(std::int32_t key) { return bgi::keycolour(key); }

// Seen through extendedkeyson only while the keys setting is unset: after
// setkeyssetting(KeysSetting::plain), true here still gives false there.
void setextendedkeys(bool on) { lib.input.extendedkeys = on; }
void setkeyssetting(KeysSetting setting) { lib.input.keyssetting = setting; }
// Leaves opening.profile as it is, so classicscreen() answers as before for a window already open.
void setprofilesetting(ProfileSetting setting) { lib.opening.profilesetting = setting; }
// Leaves charsize alone, and TextState::defaults does not reset these four, so they outlast it.
void setuserfactors(int multx, int divx, int multy, int divy) {
  lib.text.multx = multx;
  lib.text.divx = divx;
  lib.text.multy = multy;
  lib.text.divy = divy;
}

}  // namespace bgi::inspect

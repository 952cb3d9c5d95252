// Pens: the PenCache, which keeps the pens made for the line state (colour key,
// thickness, line style and its pattern) and makes the one a figure needs current in
// both DCs.
#include <cstdint>

#include "cache_select.h"
#include "colour.h"
#include "drawing.h"
#include "graphics.h"

namespace bgi {

// The pen of this colour key, width, style and pattern: a solid pen for the solid
// pattern, a user-style pen for any other.
bool selectstyledpen(std::int32_t colorkey, int style, unsigned pattern, int width) {
  const PenKey key{colorkey, width, style, pattern};
  const bool selected =
      selectcached(lib.drawing.pencache, key, lib.drawing.currentpen, [colorkey, pattern, width] {
        // The pen in the DCs stops being the PenCache's current one before another is made.
        lib.drawing.currentpen = nullptr;
        const plat::Colour colour = keycolour(colorkey);
        if (pattern == 0xFFFF) return plat::create_pen(plat::Pen::Style::solid, width, colour);
        return plat::create_styled_pen(width, colour, static_cast<std::uint16_t>(pattern));
      });
  if (!selected) lib.grapherror = grNoLoadMem;
  return selected;
}

bool selectstyledpen(std::int32_t colorkey, int style, unsigned pattern) {
  return selectstyledpen(colorkey, style, pattern, lib.drawing.thickness);
}

bool selectpen(std::int32_t colorkey) {
  return selectstyledpen(colorkey, lib.drawing.linestyle, linestylepattern());
}

bool selectcurvepen(std::int32_t colorkey) { return selectstyledpen(colorkey, SOLID_LINE, 0xFFFF); }

}  // namespace bgi

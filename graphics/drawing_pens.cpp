// Pens: the PenCache, which keeps the pens made for the line state (colour key,
// thickness, line style and its pattern) and makes the one a figure needs current in
// both DCs.
#include <cstdint>

#include "cache_select.h"
#include "colour.h"
#include "drawing.h"
#include "graphics.h"

namespace bgi {

// The pen of this colour key, the current thickness and this style and pattern: a
// solid pen for the solid pattern, a user-style pen for any other.
bool selectstyledpen(std::int32_t colorkey, int style, unsigned pattern) {
  const PenKey key{colorkey, lib.drawing.thickness, style, pattern};
  const bool selected =
      selectcached(lib.drawing.pencache, key, lib.drawing.currentpen, [colorkey, pattern] {
        // The pen in the DCs stops being the PenCache's current one before another is made.
        lib.drawing.currentpen = nullptr;
        const plat::Colour colour = keycolour(colorkey);
        if (pattern == 0xFFFF)
          return plat::create_pen(plat::Pen::Style::solid, lib.drawing.thickness, colour);
        return plat::create_styled_pen(lib.drawing.thickness, colour,
                                       static_cast<std::uint16_t>(pattern));
      });
  if (!selected) lib.grapherror = grNoLoadMem;
  return selected;
}

bool selectpen(std::int32_t colorkey) {
  return selectstyledpen(colorkey, lib.drawing.linestyle, linestylepattern());
}

bool selectcurvepen(std::int32_t colorkey) { return selectstyledpen(colorkey, SOLID_LINE, 0xFFFF); }

}  // namespace bgi

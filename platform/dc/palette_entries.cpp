// Palette entries: the replacement of a logical palette's entries after it was made,
// and the checks it shares with their animation.
#include <algorithm>

#include "internal.h"
#include "platform/objects.h"

namespace plat {

bool entries_replaceable(const Palette* palette, unsigned start, unsigned count,
                         const PaletteEntry* entries) {
  if (palette == nullptr || palette->stock) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  const std::size_t size = palette->entries.size();
  if (entries == nullptr || count == 0 || start >= size || count > size - start) {
    set_last_error(Error::invalid_argument);
    return false;
  }
  return true;
}

unsigned set_palette_entries(Palette* palette, unsigned start, unsigned count,
                             const PaletteEntry* entries) {
  if (!entries_replaceable(palette, start, count, entries)) return 0;
  // What was drawn in these entries keeps its colours.
  let_go_of_entries(palette, start, count);
  std::copy(entries, entries + count, palette->entries.begin() + start);
  refresh_bound_entries(palette);
  return count;
}

}  // namespace plat

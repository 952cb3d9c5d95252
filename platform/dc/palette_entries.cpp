// Palette entries: the replacement of a logical palette's entries after it was made.
#include <algorithm>

#include "internal.h"
#include "platform/objects.h"

namespace plat {

unsigned set_palette_entries(Palette* palette, unsigned start, unsigned count,
                             const PaletteEntry* entries) {
  if (palette == nullptr || palette->stock) {
    set_last_error(Error::invalid_handle);
    return 0;
  }
  const std::size_t size = palette->entries.size();
  if (entries == nullptr || count == 0 || start >= size || count > size - start) {
    set_last_error(Error::invalid_argument);
    return 0;
  }
  std::copy(entries, entries + count, palette->entries.begin() + start);
  return count;
}

}  // namespace plat

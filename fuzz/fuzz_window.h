// What the library's fuzz targets share: the headless backend with neither a script
// file nor replies, and the check that the window holds the pixels of the page it shows.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "inspect.h"   // the pages
#include "internal.h"  // plat::the_backend: the window surface

namespace inspect = bgi::inspect;

namespace fuzz {

// Before the library's first call: the headless backend with a screen of `screen`
// ("WxH") and nothing from the environment's script or reply settings.
inline void use_headless_backend(const char* screen) {
  setenv("BGI_BACKEND", "headless", 1);
  setenv("BGI_SCREEN", screen, 1);
  unsetenv("BGI_SCRIPT");
  unsetenv("BGI_REPLY");
}

// The first pixel (x, y) where the window differs from the visual page, wherever both
// have pixels; none when they agree, the window is minimised or there is no page yet.
// Figures drawn into the page alone reach the window when it next presents, so the
// window is compared as a present leaves it; a window that is to be repainted from the
// page (the classic screen's recoloured page, when the window does not follow it by
// itself) shows it once it paints, so it is not compared until then.
inline std::optional<std::pair<int, int>> window_differs_from_page() {
  plat::Window* window = inspect::window().window;
  if (window != nullptr && plat::is_window(window) && window->update_pending) return std::nullopt;
  if (window != nullptr) plat::bring_up_to_date(window);
  const plat::backend::Surface surface =
      plat::the_backend().surface(window != nullptr ? window->number : -1);
  const plat::Bitmap* page = inspect::pages().pagebitmaps[inspect::pages().visualpage];
  if (surface.pixels == nullptr || page == nullptr) return std::nullopt;
  const int w = std::min(surface.width, page->width);
  const int h = std::min(surface.height, page->height);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* shown = surface.pixels + static_cast<std::size_t>(y) * surface.stride;
    const std::uint32_t* kept = page->pixels.data() + static_cast<std::size_t>(y) * page->width;
    if (std::memcmp(shown, kept, static_cast<std::size_t>(w) * sizeof *shown) == 0) continue;
    for (int x = 0; x < w; ++x)
      if ((shown[x] ^ kept[x]) & 0xFFFFFF) return std::pair{x, y};
  }
  return std::nullopt;
}

}  // namespace fuzz

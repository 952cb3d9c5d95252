// The SDL backend's whole-number scale: its setting, the automatic choice and the
// nearest-neighbour copy. The copy widens each source row once and then copies the
// widened row down the other factor - 1 rows.
#include "scale.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat::backend {

// Unset and empty both yield the default setting; nullopt is kept for text that is neither "auto"
// nor one digit in range, such as "2x" or "10".
std::optional<ScaleSetting> parse_scale(const char* value) {
  if (value == nullptr || *value == '\0') return ScaleSetting{};
  const std::string_view text(value);
  if (text == "auto") return ScaleSetting{true, 1};
  // Only one character is read, so max_scale must stay at 9 or below.
  if (text.size() == 1 && text[0] >= '0' + min_scale && text[0] <= '0' + max_scale)
    return ScaleSetting{false, text[0] - '0'};
  return std::nullopt;
}

ScaleSetting read_scale_setting() {
  const char* value = std::getenv("BGI_SCALE");
  const std::optional<ScaleSetting> setting = parse_scale(value);
  // A null value never gets here, since parse_scale accepts it, so the message can print it.
  if (!setting)
    bad_setting("BGI_SCALE=%s: expected a whole number %d..%d or auto", value, min_scale,
                max_scale);
  return *setting;
}

// Tries factors from the largest down, so the first that fits with the frame added wins; min_scale
// is returned even when it does not fit.
int auto_scale(int usable_width, int usable_height, int client_width, int client_height) {
  const long w = std::max(client_width, 1), h = std::max(client_height, 1);
  for (int n = max_scale; n > min_scale; --n)
    if (w * n + frame_width <= usable_width && h * n + frame_height <= usable_height) return n;
  return min_scale;
}

void scale_area(const Surface& from, const Surface& to, int factor, Area area) {
  const int left = std::max(area.left, 0), top = std::max(area.top, 0);
  // Rounded up, so a partly visible last source pixel is still drawn: 7 target columns at factor 3
  // take (7 + 2) / 3 = 3 source columns.
  const int right = std::min({area.right, from.width, (to.width + factor - 1) / factor});
  const int bottom = std::min({area.bottom, from.height, (to.height + factor - 1) / factor});
  // Must precede the size arithmetic: a negative width would turn into a huge row_bytes.
  if (right <= left || bottom <= top) return;
  const int out_left = left * factor;
  const int out_width = std::min((right - left) * factor, to.width - out_left);
  const std::size_t row_bytes = static_cast<std::size_t>(out_width) * sizeof(std::uint32_t);
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* in = from.pixels + static_cast<std::ptrdiff_t>(y) * from.stride + left;
    const int out_top = y * factor;
    std::uint32_t* first = to.pixels + static_cast<std::ptrdiff_t>(out_top) * to.stride + out_left;
    std::uint32_t* out = first;
    const int whole = out_width / factor;
    for (int x = 0; x < whole; ++x)
      for (int k = 0; k < factor; ++k) *out++ = in[x];
    // The cut-off last pixel: with out_width 7 and factor 3, two whole pixels fill 6 columns and
    // in[2] fills one. When the width divides evenly, in[whole] is never read.
    for (int k = whole * factor; k < out_width; ++k) *out++ = in[whole];
    // The bottom source row may have fewer than factor target rows left.
    const int rows = std::min(factor, to.height - out_top);
    for (int r = 1; r < rows; ++r)
      std::memcpy(first + static_cast<std::ptrdiff_t>(r) * to.stride, first, row_bytes);
  }
}

}  // namespace plat::backend

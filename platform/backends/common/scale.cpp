// The whole-number scale of a real window: its setting, the automatic choice and the
// nearest-neighbour copy. The copy widens each source row once and then copies the
// widened row down the other factor - 1 rows.
#include "scale.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat::backend {

std::optional<ScaleSetting> parse_scale(const char* value) {
  if (value == nullptr || *value == '\0') return ScaleSetting{};
  const std::string_view text(value);
  if (text == "auto") return ScaleSetting{true, 1};
  if (text.size() == 1 && text[0] >= '0' + min_scale && text[0] <= '0' + max_scale)
    return ScaleSetting{false, text[0] - '0'};
  return std::nullopt;
}

ScaleSetting read_scale_setting() {
  const char* value = std::getenv("BGI_SCALE");
  const std::optional<ScaleSetting> setting = parse_scale(value);
  if (!setting)
    bad_setting("BGI_SCALE=%s: expected a whole number %d..%d or auto", value, min_scale,
                max_scale);
  return *setting;
}

int auto_scale(int usable_width, int usable_height, int client_width, int client_height) {
  const long w = std::max(client_width, 1), h = std::max(client_height, 1);
  for (int n = max_scale; n > min_scale; --n)
    if (w * n + frame_width <= usable_width && h * n + frame_height <= usable_height) return n;
  return min_scale;
}

namespace {

// One source row widened `Factor` times into `out`, `width` pixels of it: the factor a
// constant, so that the compiler writes each pixel's copies at once.
template <int Factor>
void widen(const std::uint32_t* in, std::uint32_t* out, int width) {
  const int whole = width / Factor;
  for (int x = 0; x < whole; ++x, out += Factor)
    for (int k = 0; k < Factor; ++k) out[k] = in[x];
  for (int k = 0; k < width - whole * Factor; ++k) out[k] = in[whole];
}

using Widen = void (*)(const std::uint32_t*, std::uint32_t*, int);
constexpr Widen widen_by[max_scale + 1] = {
    nullptr, widen<1>, widen<2>, widen<3>, widen<4>, widen<5>, widen<6>, widen<7>, widen<8>,
};

}  // namespace

void scale_area(const Surface& from, const Surface& to, int factor, Area area) {
  if (factor < min_scale || factor > max_scale) return;
  const int left = std::max(area.left, 0), top = std::max(area.top, 0);
  const int right = std::min({area.right, from.width, (to.width + factor - 1) / factor});
  const int bottom = std::min({area.bottom, from.height, (to.height + factor - 1) / factor});
  if (right <= left || bottom <= top) return;
  const int out_left = left * factor;
  const int out_width = std::min((right - left) * factor, to.width - out_left);
  const std::size_t row_bytes = static_cast<std::size_t>(out_width) * sizeof(std::uint32_t);
  const Widen widen_row = widen_by[factor];
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* in = from.pixels + static_cast<std::ptrdiff_t>(y) * from.stride + left;
    const int out_top = y * factor;
    std::uint32_t* first = to.pixels + static_cast<std::ptrdiff_t>(out_top) * to.stride + out_left;
    widen_row(in, first, out_width);
    const int rows = std::min(factor, to.height - out_top);
    for (int r = 1; r < rows; ++r)
      std::memcpy(first + static_cast<std::ptrdiff_t>(r) * to.stride, first, row_bytes);
  }
}

}  // namespace plat::backend

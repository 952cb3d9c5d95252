// The whole-number scale of a real window (the SDL and win32 backends): each pixel of
// the surface that the program draws into shows as N by N pixels of the window. The
// setting (BGI_SCALE), the factor that `auto` picks, and the nearest-neighbour copy of
// a rectangle, free of any window system so that they can be checked without a
// display.
#pragma once

#include <optional>
#include <string_view>

#include "backend.h"

namespace plat::backend {

inline constexpr int min_scale = 1;
inline constexpr int max_scale = 8;

struct ScaleSetting {
  bool automatic = false;  // `auto`: chosen for each window as it opens
  int factor = 1;          // the factor, when not automatic
  bool operator==(const ScaleSetting&) const = default;
};

// BGI_SCALE's value: a digit 1..8 or `auto`; unset or empty is 1. Nothing for any
// other value.
std::optional<ScaleSetting> parse_scale(const char* value);

// Reads BGI_SCALE; a bad value is a bad setting (one line, exit_bad_setting).
ScaleSetting read_scale_setting();

// The largest factor 1..8 at which a window of the given client size, scaled, with
// the frame around it still fits the usable area of the desktop; 1 when none does.
int auto_scale(int usable_width, int usable_height, int client_width, int client_height);

// Copies the area of `from` (clipped to it) into `to`, each pixel as `factor` by
// `factor` pixels at `factor` times its position; whatever falls outside `to` is left
// out.
void scale_area(const Surface& from, const Surface& to, int factor, Area area);

// `value` divided by `factor`, rounded down (so that a position left of or above the
// window stays outside the client area).
constexpr int divide_down(int value, int factor) {
  return value >= 0 ? value / factor : -((-value + factor - 1) / factor);
}

}  // namespace plat::backend

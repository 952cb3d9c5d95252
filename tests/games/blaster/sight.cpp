/*
 * Reads a snapshot by matching exact pixel colours; the scans keep nothing between calls, so
 * following a craft or shot over time is the caller's work. The screen is told first, since the
 * other scans presume a picture of play. A disc found by its outline is then sampled for its fill,
 * while shots are found as unbroken vertical runs.
 */
#include "sight.h"

#include <algorithm>

#include "references.h"

namespace blastertest {
namespace {

const support::References references(BGI_SOURCE_DIR "/tests/games/blaster/ref");

// Clips only at the right and bottom, so the area must not start at negative coordinates.
int count_in(const Image& image, Area r, std::uint32_t colour) {
  int n = 0;
  for (int y = r.y; y < r.y + r.height && y < image.height; ++y)
    for (int x = r.x; x < r.x + r.width && x < image.width; ++x)
      if (image.at(x, y) == colour) ++n;
  return n;
}

}  // namespace

std::string against_reference(const Image& shot, const std::string& name) {
  return references.compare(shot, name);
}

// The prompt is tested first because it is drawn over the winning screen, whose white line may
// still show.
Screen screen_of(const Image& image) {
  // The prompt's yellow line at (25, 425); the winning screen's white line at
  // (200, 50), left of the status texts; the warning's red line at (300, 300).
  if (count_in(image, {25, 425, 380, 30}, YELLOW) > 100) return Screen::prompt;
  if (count_in(image, {200, 50, 250, 30}, WHITE) > 150) return Screen::winning;
  if (count_in(image, {300, 295, 260, 35}, RED) > 100) return Screen::warning;
  return Screen::play;
}

std::optional<Disc> find_disc(const Image& image, int row, std::uint32_t outline) {
  int left = -1, right = -1;
  for (int x = 0; x < image.width; ++x)
    if (image.at(x, row) == outline) {
      if (left < 0) left = x;
      right = x;
    }
  if (left < 0) return std::nullopt;
  // Outline at columns 380 and 419 gives centre 400.
  if (right - left == 39) return Disc{left + 20, true};
  // Cut by an edge of the window: the edge that is seen places it.
  if (left <= 1 && right < 39) return Disc{right - 19, false};
  if (right >= image.width - 2 && left > image.width - 40) return Disc{left + 20, false};
  return std::nullopt;
}

std::optional<std::uint32_t> disc_fill(const Image& image, int row, const Disc& disc) {
  // Clamped because a cut disc's centre can lie near or beyond the window's edge.
  for (int x = std::max(disc.centre - 18, 0); x < std::min(disc.centre + 18, image.width); ++x) {
    const std::uint32_t c = image.at(x, row);
    if (c != 0 && c != RED && c != BLUE && c != YELLOW && c != WHITE) return c;
  }
  return std::nullopt;
}

std::vector<Falling> falling_shots(const Image& image, int top, int ship) {
  std::vector<Falling> shots;
  for (int x = 0; x < image.width; ++x) {
    const bool under_ship = x >= ship - 17 && x <= ship + 17;
    const int bottom = under_ship ? std::min(548, image.height) : image.height;
    int run = 0;
    // Runs one row past the end, unread, to close a stroke touching it.
    for (int y = top; y <= bottom; ++y) {
      const bool lit = y < bottom && image.at(x, y) != 0;
      if (lit) {
        ++run;
        continue;
      }
      if (run >= 4 && run <= 14) shots.push_back({x, y - 1});
      run = 0;
    }
  }
  return shots;
}

std::optional<int> rising_shot(const Image& image, int column) {
  if (column < 0 || column >= image.width) return std::nullopt;
  int run = 0;
  for (int y = 0; y < std::min(566, image.height); ++y) {
    if (image.at(column, y) == WHITE) {
      // Rows 300 to 311 lit: the twelfth gives top 300.
      if (++run == 12) return y - 11;
    } else {
      run = 0;
    }
  }
  return std::nullopt;
}

}  // namespace blastertest

// What a player sees of blaster on a snapshot of its window: the craft, the falling
// shots, the player's own shot, which screen is up, and whether the window shows one
// of the reference pictures of ref/. Only pixels are looked at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image.h"  // support::Image: 0x00RRGGBB pixels, top-down rows; support::Area

namespace blastertest {

using support::Area;
using support::Image;

// Empty when `shot` is the reference picture ref/NAME.png pixel for pixel, else what
// differs (see support::References, also for rewriting references).
std::string against_reference(const Image& shot, const std::string& name);

// Colours as the window shows them.
inline constexpr std::uint32_t RED = 0xFF0000;     // craft A's outline, warning text
inline constexpr std::uint32_t BLUE = 0x0000FF;    // craft B's outline
inline constexpr std::uint32_t YELLOW = 0xFFFF00;  // craft C's outline, the prompt
inline constexpr std::uint32_t WHITE = 0xFFFFFF;   // shots of the ship, B and C

enum class Screen { play, warning, winning, prompt };

// Which screen the picture shows.
Screen screen_of(const Image& image);

// A craft disc on `row` drawn with `outline`: its centre column (the disc covers
// columns centre - 20 to centre + 19), and whether both edges were seen at their
// distance (a disc cut by the window's edge or covered by another is not `whole`).
struct Disc {
  int centre;
  bool whole;
};
std::optional<Disc> find_disc(const Image& image, int row, std::uint32_t outline);

// The fill colour seen inside a disc on its middle row, or nothing.
std::optional<std::uint32_t> disc_fill(const Image& image, int row, const Disc& disc);

// A falling shot: its column and the lowest row of its line.
struct Falling {
  int x;
  int bottom;
};
// Vertical strokes of 4 to 14 pixels from row `top` down, outside the ship's pixels
// (columns ship - 17 to ship + 17, rows from 548): the enemy shots, whose lines are
// 10 pixels long. The ship's own shot (20 pixels) is longer.
std::vector<Falling> falling_shots(const Image& image, int top, int ship);

// The top row of a white stroke of at least 12 pixels in `column` above the ship's
// row: the player's shot in flight there.
std::optional<int> rising_shot(const Image& image, int column);

}  // namespace blastertest

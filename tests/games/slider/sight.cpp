#include "sight.h"

#include <cstdio>
#include <stdexcept>

#include "references.h"

namespace slidertest {

namespace {

// The colour that the instruction overlay reference shows where no text lies: cyan,
// which the play screen never shows.
constexpr std::uint32_t nooverlay = 0x00FFFF;

const support::References references(BGI_SOURCE_DIR "/tests/games/slider/ref");

struct Library {
  std::array<Image, 16> tiles;
  Image overlay;  // over areas::board
};

const Library& library() {
  static const Library lib = [] {
    Library l;
    for (int v = 0; v < 16; ++v) {
      auto t = references.read(tilereference(v));
      if (!t) throw std::runtime_error("missing reference " + references.path(tilereference(v)));
      l.tiles[v] = *t;
    }
    auto o = references.read("instructions-over-board");
    if (!o) throw std::runtime_error("missing reference instructions-over-board");
    l.overlay = *o;
    return l;
  }();
  return lib;
}

// A cell's pixel matches its picture's, or, where the instruction text lies, the text:
// inside the text's boxes (black, with glyphs blended over the black) exactly the
// reference's pixel; at the glyphs' soft edges that reach past a box, which blend with
// whatever lies beneath, anything.
bool matches(const Image& screen, Area cell, const Image& tile, const Image& overlay) {
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) {
      const std::uint32_t seen = screen.at(cell.x + x, cell.y + y);
      if (seen == tile.at(x, y)) continue;
      const std::uint32_t text =
          overlay.at(cell.x - areas::board.x + x, cell.y - areas::board.y + y);
      if (text == nooverlay) return false;
      const bool overblack = (text & 0x00FFFF) == 0;  // nothing of the cyan beneath shows
      if (overblack && seen != text) return false;
    }
  return true;
}

}  // namespace

std::string against_reference(const Image& screen, Area area, const std::string& name) {
  return references.compare(crop(screen, area), name);
}

Area cellarea(int column, int row) { return {140 + 80 * column, 80 * row, 81, 81}; }

std::string tilereference(int value) {
  char name[16];
  std::snprintf(name, sizeof name, "tile%02d", value);
  return name;
}

Cells recognise(const Image& screen) {
  const Library& lib = library();
  Cells cells;
  for (int column = 1; column <= 4; ++column)
    for (int row = 1; row <= 4; ++row) {
      int& found = cells[column - 1][row - 1];
      found = -1;
      for (int v = 0; v < 16 && found < 0; ++v)
        if (matches(screen, cellarea(column, row), lib.tiles[v], lib.overlay)) found = v;
    }
  return cells;
}

bool complete(const Cells& cells) {
  std::array<int, 16> seen{};
  for (const auto& column : cells)
    for (int v : column) {
      if (v < 0 || v > 15) return false;
      ++seen[v];
    }
  for (int n : seen)
    if (n != 1) return false;
  return true;
}

bool solved(const Cells& cells) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (cells[c][r] != (4 * r + c + 1) % 16) return false;
  return true;
}

std::string describe(const Cells& cells) {
  std::string text;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      char cell[8];
      std::snprintf(cell, sizeof cell, "%3d", cells[column][row]);
      text += cell;
    }
    text += '\n';
  }
  return text;
}

}  // namespace slidertest

// A memory context on a small bitmap for the pixel maps of text: red text on a blue
// background over yellow, or over a yellow and green checkerboard; the map of its
// pixels, '.' yellow, ':' green, 'b' blue, '#' red.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace text_test {

using Lines = std::vector<std::string>;

constexpr std::uint32_t yellow = 0xFFFF00, green = 0x00FF00, blue = 0x0000FF, red = 0xFF0000;

class TextCanvas {
 public:
  TextCanvas(int width, int height) : width_(width), height_(height) {
    dc_ = plat::create_compatible_dc(nullptr);
    bitmap_ = plat::create_compatible_bitmap(dc_, width, height);
    plat::select_object(dc_, bitmap_);
    plat::set_text_color(dc_, red);
    plat::set_bk_color(dc_, blue);
    plat::set_text_align(dc_, plat::ta_left | plat::ta_top);
    fill(false);
  }
  ~TextCanvas() {
    plat::delete_dc(dc_);
    plat::delete_object(bitmap_);
    for (plat::Font* f : fonts_) plat::delete_object(f);
  }
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;

  plat::Dc* dc() const { return dc_; }

  // Makes the font, selects it and deletes it with the canvas.
  plat::Font* use(const plat::FontRequest& request) {
    plat::Font* f = plat::create_font(request);
    if (f == nullptr) return nullptr;
    fonts_.push_back(f);
    plat::select_object(dc_, f);
    return f;
  }

  // Yellow all over, or a checkerboard of yellow and green.
  void fill(bool checkered) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        bitmap_->pixels[static_cast<std::size_t>(y) * width_ + x] =
            checkered && (x + y) % 2 == 1 ? green : yellow;
  }

  bool out(int x, int y, const std::string& text) {
    return plat::text_out(dc_, x, y, text.data(), static_cast<int>(text.size()));
  }

  std::uint32_t pixel(int x, int y) const {
    return bitmap_->pixels[static_cast<std::size_t>(y) * width_ + x];
  }

  Lines map() const {
    Lines lines;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x) {
        switch (pixel(x, y)) {
          case yellow:
            row += '.';
            break;
          case green:
            row += ':';
            break;
          case blue:
            row += 'b';
            break;
          case red:
            row += '#';
            break;
          default:
            row += '?';
        }
      }
      lines.push_back(row);
    }
    return lines;
  }

  // The bounding box of the pixels that are neither yellow nor green.
  plat::Rect drawn() const {
    plat::Rect r{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (pixel(x, y) != yellow && pixel(x, y) != green) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }

 private:
  int width_, height_;
  plat::Dc* dc_ = nullptr;
  plat::Bitmap* bitmap_ = nullptr;
  std::vector<plat::Font*> fonts_;
};

// The request of the shipped 8 by 8 bitmap font, and of a shipped stroke font.
inline plat::FontRequest bitmap_font(int scale, int escapement = 0) {
  plat::FontRequest r;
  r.kind = plat::FontKind::bitmap;
  r.file = "Uni2-VGA8.psf";
  r.scale = scale;
  r.escapement = r.orientation = escapement;
  return r;
}
inline plat::FontRequest stroke_font(const char* file, int height, int escapement = 0,
                                     double x_scale = 1, double y_scale = 1) {
  plat::FontRequest r;
  r.kind = plat::FontKind::stroke;
  r.file = file;
  r.height = height;
  r.x_scale = x_scale;
  r.y_scale = y_scale;
  r.escapement = r.orientation = escapement;
  return r;
}

// The box a string drawn opaque lies in, for each alignment and escapement, with its
// reference point at (at, at) of a canvas twice that size.
struct AlignCase {
  unsigned align;
  int escapement;
  plat::Rect box;
};
inline void expect_boxes(const std::function<plat::FontRequest(int escapement)>& font,
                         const std::string& text, int at, std::span<const AlignCase> cases) {
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "align " << c.align << " escapement " << c.escapement);
    TextCanvas canvas(2 * at, 2 * at);
    ASSERT_NE(canvas.use(font(c.escapement)), nullptr);
    plat::set_text_align(canvas.dc(), c.align);
    ASSERT_TRUE(canvas.out(at, at, text));
    const plat::Rect r = canvas.drawn();
    EXPECT_EQ(r.left, c.box.left);
    EXPECT_EQ(r.top, c.box.top);
    EXPECT_EQ(r.right, c.box.right);
    EXPECT_EQ(r.bottom, c.box.bottom);
  }
}

}  // namespace text_test

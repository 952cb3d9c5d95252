// Pictures of the game for the end-to-end tests: reference images kept as PNG in
// ref/, crops of snapshots, and the comparison of a snapshot with its reference.
#pragma once

#include <string>

#include "image.h"  // xvfb::Image: 0x00RRGGBB pixels, top-down rows

namespace blastertest {

using xvfb::Image;

struct Rect {
  int x, y, width, height;
};

// The part of `image` inside `r` (clipped to the image).
Image crop(const Image& image, Rect r);

// Compares `shot` with the reference picture ref/NAME.png: empty when they are equal
// pixel for pixel, else what differs. With BLASTER_WRITE_REFS=1 in the environment it
// writes the reference from `shot` instead (and says so, which fails the check, so a
// run that writes references never passes unnoticed).
std::string against_reference(const Image& shot, const std::string& name);

}  // namespace blastertest

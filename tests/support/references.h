// The reference pictures of one suite: NAME.png in a folder of the source tree, and
// the comparison of a picture with one of them. With BGI_UPDATE_REFERENCES=1 in the
// environment a comparison writes the picture as the new reference instead, and says
// so: a run that rewrites references never passes unnoticed.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "image.h"

namespace support {

class References {
 public:
  explicit References(std::string folder) : folder_(std::move(folder)) {}

  std::string path(const std::string& name) const { return folder_ + "/" + name + ".png"; }
  // The reference NAME; nothing when it cannot be read.
  std::optional<Image> read(const std::string& name) const;

  // Empty when `actual` is the reference NAME pixel for pixel; else "NAME: " and how
  // they differ (sizes, or how many pixels and the first of them), or that there is no
  // such reference.
  std::string compare(const Image& actual, const std::string& name) const;

 private:
  std::string folder_;
};

}  // namespace support

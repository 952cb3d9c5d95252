/*
 * Reads, compares and rewrites reference pictures; compare() reports through its string alone,
 * where only an empty one means equal, so a rewrite also returns text.
 */
#include "references.h"

#include <cstdlib>
#include <cstring>

namespace support {
namespace {

bool updating() {
  const char* v = std::getenv("BGI_UPDATE_REFERENCES");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

}  // namespace

std::optional<Image> References::read(const std::string& name) const {
  return read_png(path(name));
}

std::string References::compare(const Image& actual, const std::string& name) const {
  const std::string file = path(name);
  if (updating())
    return write_png(file, actual) ? "wrote the reference " + file + " (BGI_UPDATE_REFERENCES=1)"
                                   : "cannot write the reference " + file;
  const std::optional<Image> expected = read(name);
  // A picture of zero width counts as missing too, so difference() only gets a reference that has
  // columns.
  if (!expected || expected->width == 0) return "no reference " + file;
  const std::string d = difference(actual, *expected);
  return d.empty() ? d : name + ": " + d;
}

}  // namespace support

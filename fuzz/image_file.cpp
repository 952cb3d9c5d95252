// Fuzz target: readimagefile on any file.
//
// The input's first 8 bytes place the rectangle the picture is drawn into (any corners,
// the window's own size among them); the rest is the file, which readimagefile reads
// as a BMP, PNG, JPEG or GIF, or refuses. Checked: no crash, no sanitizer report, and
// the window holds the pixels of the page after the call, as for every figure. The
// window stays open from one input to the next: readimagefile keeps no state.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics.h"
#include "fuzz_window.h"

namespace {

std::string path;

int coordinate(const std::uint8_t* b) {
  const int v = static_cast<std::int8_t>(b[0]) * 4 + (b[1] & 3);
  return b[1] & 0x80 ? v * 1000 : v;  // now and then far outside the window
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::use_headless_backend("320x240");
  const char* dir = std::getenv("TMPDIR");
  path = std::string(dir ? dir : "/tmp") + "/image_file_fuzz." + std::to_string(getpid());
  initwindow(160, 120, "fuzz", 0, 0, false, false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data + 8, 1, size - 8, file);
  std::fclose(file);
  readimagefile(path.c_str(), coordinate(data), coordinate(data + 2), coordinate(data + 4),
                coordinate(data + 6));
  (void)graphresult();
  std::remove(path.c_str());

  if (const auto at = fuzz::window_differs_from_page()) {
    std::fprintf(stderr, "image_file: the window differs from its page at (%d, %d)\n", at->first,
                 at->second);
    std::abort();
  }
  cleardevice();
  return 0;
}

// Fuzz target: readimagefile on any file.
//
// The input's first 8 bytes place the rectangle the picture is drawn into (any corners,
// the window's own size among them); the rest is the file, which readimagefile reads
// as a BMP, PNG, JPEG or GIF, or refuses. Checked: no crash, no sanitizer report, and
// the window holds the pixels of the page after the call, as for every figure; and the
// input's budget (fuzz_budget.h): 4 s of processor time, and a heap growth of 64 MiB
// plus what the file can hold. A file's pixels come from its bytes (64 KiB a byte
// is more than any format makes of one: deflate's 1032 bytes of 1-bit rows), except a
// GIF's screen, which its background fills wherever the first frame leaves it: 16 bytes
// a pixel of the screen (the decoder's picture, background and history, and the
// library's copy). So a file of a hundred bytes that costs hundreds of megabytes is a
// fault, as libFuzzer's own limits would not say. The window stays open from one input
// to the next: readimagefile keeps no state.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_budget.h"
#include "fuzz_window.h"
#include "graphics.h"

namespace {

std::string path;

// The heap a file may take, in MiB (above).
double heap_budget(const std::uint8_t* file, std::size_t size) {
  constexpr double base = 64, per_byte = 1.0 / 16, per_screen_pixel = 16.0 / (1 << 20);
  if (size >= 10 && std::memcmp(file, "GIF8", 4) == 0) {
    const double width = file[6] | file[7] << 8, height = file[8] | file[9] << 8;
    return base + size * per_byte + width * height * per_screen_pixel;
  }
  return base + size * per_byte;
}

int coordinate(const std::uint8_t* b) {
  const int v = static_cast<std::int8_t>(b[0]) * 4 + (b[1] & 3);
  return b[1] & 0x80 ? v * 1000 : v;  // now and then far outside the window
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::set_budget("image_file", 4, 64);
  fuzz::use_headless_backend("320x240");
  const char* dir = std::getenv("TMPDIR");
  path = std::string(dir ? dir : "/tmp") + "/image_file_fuzz." + std::to_string(getpid());
  initwindow(160, 120, "fuzz", 0, 0, false, false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const fuzz::BudgetedInput budget(heap_budget(data + 8, size - 8));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data + 8, 1, size - 8, file);
  std::fclose(file);
  readimagefile(path.c_str(), coordinate(data), coordinate(data + 2), coordinate(data + 4),
                coordinate(data + 6));
  const int result = graphresult();
  static const bool show = std::getenv("FUZZ_SHOW") != nullptr;
  if (show) std::fprintf(stderr, "image_file: graphresult %d\n", result);
  std::remove(path.c_str());

  if (const auto at = fuzz::window_differs_from_page()) {
    std::fprintf(stderr, "image_file: the window differs from its page at (%d, %d)\n", at->first,
                 at->second);
    std::abort();
  }
  cleardevice();
  return 0;
}

// Images through graphics.h on the headless backend: imagesize and the getimage
// buffer, putimage's five operations as pixel maps, clipping at the page, the window
// and the viewport (buffers of exactly imagesize bytes, so that AddressSanitizer sees
// any read or write outside them), the active page as the one read, and image files:
// BMP and PNG round trips, PNG and BMP chosen by the name, JPEG and GIF read, scaling
// into the rectangle, and the graphresult of a missing, bad or unwritable file.
//
// Each test runs in its own process (CTest runs every case alone): initgraph once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "allocation_count.h"
#include "graphics.h"
#include "headless_script.h"
#include "image.h"
#include "inspect.h"
#include "page_maps.h"
#include "platform/platform.h"
#include "temp_dir.h"
#include "write_failures.h"

namespace inspect = bgi::inspect;

namespace {

using pagemaps::Lines;
using pagemaps::paint;

const std::string fixtures = std::string(BGI_SOURCE_DIR) + "/tests/graphics/images/";

// A buffer of exactly the bytes that imagesize asks for, from malloc, so that the
// sanitizer catches any access beyond it.
class Buffer {
 public:
  explicit Buffer(unsigned size) : size_(size), bytes_(std::malloc(size)) {}
  ~Buffer() { std::free(bytes_); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  void* get() const { return bytes_; }
  unsigned size() const { return size_; }

 private:
  unsigned size_;
  void* bytes_;
};

class Images : public ::testing::Test {
 protected:
  static constexpr int width = 48, height = 32;

  void SetUp() override {
    if (inspect::window().window != nullptr)
      GTEST_SKIP() << "needs a process of its own (run it through ctest)";
    script_.emplace("wait 100000\n", "320x240");
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "", width, height);
    ASSERT_NE(inspect::window().pagedc, nullptr);
    graphresult();
  }

  // The page at (x, y), after checking that the window shows the same.
  static Lines shown(int x, int y, int w, int h) {
    Lines page = pagemaps::bitmap_map(inspect::window().pagebitmap, x, y, w, h);
    EXPECT_EQ(pagemaps::window_map(inspect::window().windowdc, x, y, w, h), page)
        << "the window differs from the page";
    return page;
  }
  static Lines page(int x, int y, int w, int h) {
    return pagemaps::bitmap_map(inspect::window().pagebitmap, x, y, w, h);
  }

  std::optional<support::HeadlessScript> script_;
  support::TempDir dir_;
};

// ---- imagesize and getimage -------------------------------------------------------

struct SizeCase {
  int left, top, right, bottom;
  unsigned size;
};

TEST_F(Images, ImagesizeIsTwoIntsAndFourBytesAPixelOr0WhenTooLarge) {
  // clang-format off
  const SizeCase cases[] = {
      {0, 0, 0, 0, 12},
      {0, 0, 9, 4, 8 + 4 * 50},
      {9, 4, 0, 0, 8 + 4 * 50},  // corners in any order
      {-5, -5, -1, -2, 8 + 4 * 20},
      {0, 0, 32766, 32767, 8u + 4u * 32767u * 32768u},  // the largest that fits
      {0, 0, 32767, 32767, 0},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0},
      // 2^31 + 55 by 2^32 - 1: the product overflowed 64 bits (found by the fuzzer)
      {-56, INT_MIN + 1, INT_MAX, INT_MAX, 0},
  };
  // clang-format on
  for (const SizeCase& c : cases) {
    graphresult();
    EXPECT_EQ(imagesize(c.left, c.top, c.right, c.bottom), c.size)
        << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom;
    EXPECT_EQ(graphresult(), c.size == 0 ? grError : grOk);
  }
}

TEST_F(Images, GetimageWritesTheSizeThenThePixelsAndBlackOutsideThePage) {
  paint(0, 0, {"RG", "BW"});
  paint(317, 238, {"YC", "MW"});
  // clang-format off
  const struct {
    int left, top, right, bottom;
    Lines expected;
  } cases[] = {
      {0, 0, 1, 1, {"RG", "BW"}},
      {1, 1, 0, 0, {"RG", "BW"}},
      {-1, -1, 1, 0, {"...", ".RG"}},
      {317, 238, 320, 240, {"YC..", "MW..", "...."}},
      {400, 300, 401, 300, {".."}},
  };
  // clang-format on
  for (const auto& c : cases) {
    Buffer buffer(imagesize(c.left, c.top, c.right, c.bottom));
    getimage(c.left, c.top, c.right, c.bottom, buffer.get());
    std::int32_t size[2];
    std::memcpy(size, buffer.get(), sizeof size);
    EXPECT_EQ(size[0], static_cast<int>(c.expected[0].size()));
    EXPECT_EQ(size[1], static_cast<int>(c.expected.size()));
    EXPECT_EQ(pagemaps::buffer_map(buffer.get()), c.expected) << c.left << ", " << c.top;
  }
}

TEST_F(Images, GetimageReadsTheActivePage) {
  paint(0, 0, {"RR"});
  setactivepage(1);
  paint(1, 0, {"Y"});
  Buffer buffer(imagesize(0, 0, 1, 0));
  getimage(0, 0, 1, 0, buffer.get());
  EXPECT_EQ(pagemaps::buffer_map(buffer.get()), Lines{".Y"});
}

// ---- putimage ------------------------------------------------------------------------

struct OpCase {
  const char* name;
  int op;
  Lines expected;
};

// The image "RBYC" / "W.GM" put over "YYCR" / "BCMW": each operation on the 24 bits.
// clang-format off
const OpCase op_cases[] = {
    {"COPY_PUT", COPY_PUT, {"RBYC", "W.GM"}},
    {"XOR_PUT", XOR_PUT, {"GWMW", "YCWG"}},
    {"OR_PUT", OR_PUT, {"YWWW", "WCWW"}},
    {"AND_PUT", AND_PUT, {"R.G.", "B..M"}},
    {"NOT_PUT", NOT_PUT, {"CYBR", ".WMG"}},
};
// clang-format on

void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

class PutimageOp : public Images, public ::testing::WithParamInterface<OpCase> {};

TEST_P(PutimageOp, CombinesTheImageWithThePage) {
  const OpCase& c = GetParam();
  paint(20, 20, {"RBYC", "W.GM"});
  Buffer buffer(imagesize(20, 20, 23, 21));
  getimage(20, 20, 23, 21, buffer.get());
  paint(2, 3, {"YYCR", "BCMW"});
  putimage(2, 3, buffer.get(), c.op);
  EXPECT_EQ(shown(1, 2, 6, 4),
            (Lines{"......", "." + c.expected[0] + ".", "." + c.expected[1] + ".", "......"}));
  EXPECT_EQ(graphresult(), grOk);
}

INSTANTIATE_TEST_SUITE_P(Operations, PutimageOp, ::testing::ValuesIn(op_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Images, XorPutTwiceRestoresThePage) {
  paint(20, 20, {"RBYC", "W.GM"});
  Buffer buffer(imagesize(20, 20, 23, 21));
  getimage(20, 20, 23, 21, buffer.get());
  paint(0, 0, {"YYCR", "BCMW"});
  putimage(0, 0, buffer.get(), XOR_PUT);
  putimage(0, 0, buffer.get(), XOR_PUT);
  EXPECT_EQ(shown(0, 0, 4, 2), (Lines{"YYCR", "BCMW"}));
}

// A 4 by 2 image "RBYC" / "W.GM" put at the edges of the page and the window.
struct EdgeCase {
  const char* name;
  int x, y;        // where it is put
  int mapx, mapy;  // the area checked: as large as the page maps
  Lines page;
  Lines window;  // none when the area lies outside the client area
};

TEST_F(Images, PutimageIsClippedAtThePageAndTheWindow) {
  // clang-format off
  const EdgeCase cases[] = {
      {"above and left of the page", -2, -1, 0, 0,
       {"GM....", "......", "......"},
       {"GM....", "......", "......"}},
      {"across the window's right edge", 45, 10, 44, 9,
       {"......", ".RBYC.", ".W.GM.", "......"},
       {"....", ".RBY", ".W.G", "...."}},
      {"across the page's corner", 318, 239, 316, 237,
       {"....", "....", "..RB"},
       {}},
  };
  // clang-format on
  paint(100, 100, {"RBYC", "W.GM"});
  Buffer buffer(imagesize(100, 100, 103, 101));
  getimage(100, 100, 103, 101, buffer.get());
  for (const EdgeCase& c : cases) {
    cleardevice();
    putimage(c.x, c.y, buffer.get(), COPY_PUT);
    const int h = static_cast<int>(c.page.size());
    EXPECT_EQ(page(c.mapx, c.mapy, static_cast<int>(c.page[0].size()), h), c.page) << c.name;
    if (!c.window.empty()) {
      EXPECT_EQ(pagemaps::window_map(inspect::window().windowdc, c.mapx, c.mapy,
                                     static_cast<int>(c.window[0].size()), h),
                c.window)
          << c.name;
    }
  }
}

TEST_F(Images, TheViewportMovesAndClipsImages) {
  paint(100, 100, {"RBYC", "W.GM"});
  setviewport(10, 10, 12, 20, 1);
  Buffer buffer(imagesize(90, 90, 93, 91));
  getimage(90, 90, 93, 91, buffer.get());  // (100, 100) of the page
  EXPECT_EQ(pagemaps::buffer_map(buffer.get()), (Lines{"RBYC", "W.GM"}));
  putimage(-1, 0, buffer.get(), COPY_PUT);
  EXPECT_EQ(shown(8, 9, 6, 4), (Lines{"......", "..BYC.", "...GM.", "......"}));
  setviewport(10, 10, 12, 20, 0);
  putimage(-1, 5, buffer.get(), COPY_PUT);
  EXPECT_EQ(shown(8, 14, 6, 4), (Lines{"......", ".RBYC.", ".W.GM.", "......"}));
}

TEST_F(Images, BadBuffersAndOperationsDrawNothingAndSayGrError) {
  std::int32_t empty[2] = {0, 5};
  std::int32_t huge[2] = {65536, 65536};
  std::int32_t one[3] = {1, 1, 0xFFFFFF};
  // clang-format off
  const struct {
    const char* name;
    const void* buffer;
    int op;
  } cases[] = {
      {"no buffer", nullptr, COPY_PUT},
      {"a width of 0", empty, COPY_PUT},
      {"more pixels than an unsigned counts", huge, COPY_PUT},
      {"operation 5", one, 5},
      {"operation -1", one, -1},
  };
  // clang-format on
  for (const auto& c : cases) {
    graphresult();
    putimage(0, 0, c.buffer, c.op);
    EXPECT_EQ(graphresult(), grError) << c.name;
    EXPECT_EQ(shown(0, 0, 1, 1), Lines{"."}) << c.name;
  }
  graphresult();
  getimage(0, 0, 1, 1, nullptr);
  EXPECT_EQ(graphresult(), grError);
}

TEST_F(Images, GetimageAndPutimageAllocateNothing) {
  paint(0, 0, {"RBYC"});
  Buffer buffer(imagesize(0, 0, 3, 0));
  const long before = support::allocations();
  for (int op : {COPY_PUT, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT}) {
    getimage(0, 0, 3, 0, buffer.get());
    putimage(10, 10, buffer.get(), op);
  }
  EXPECT_EQ(support::allocations() - before, 0);
}

// ---- image files ---------------------------------------------------------------------

struct RoundTrip {
  const char* name;
  const char* file;
  const char* magic;  // the file's first bytes
};

TEST_F(Images, WriteimagefileWritesBmpOrByTheNamePngAndReadimagefileReadsThemBack) {
  // clang-format off
  const RoundTrip cases[] = {
      {"bmp", "picture.bmp", "BM"},
      {"png", "picture.png", "\x89PNG"},
      {"PNG in capitals", "PICTURE.PNG", "\x89PNG"},
      {"any other name is BMP", "picture.jpg", "BM"},
  };
  // clang-format on
  for (const RoundTrip& c : cases) {
    cleardevice();
    paint(5, 6, {"RGBW", ".YCM"});
    const std::string file = dir_.file(c.file);
    writeimagefile(file.c_str(), 5, 6, 8, 7);
    EXPECT_EQ(graphresult(), grOk) << c.name;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, std::strlen(c.magic)), c.magic) << c.name;
    cleardevice();
    readimagefile(file.c_str(), 1, 2, 4, 3);
    EXPECT_EQ(graphresult(), grOk) << c.name;
    EXPECT_EQ(shown(0, 1, 6, 4), (Lines{"......", ".RGBW.", "..YCM.", "......"})) << c.name;
  }
}

// An empty data chunk adds nothing to a PNG: one before the first data chunk is read
// past (the reader leaves such chunks out before decoding).
TEST_F(Images, APngWithAnEmptyDataChunkFirstReadsAsWithout) {
  paint(5, 6, {"RGBW", ".YCM"});
  const std::string file = dir_.file("picture.png");
  writeimagefile(file.c_str(), 5, 6, 8, 7);
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t idat = bytes.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // length 0, the type, and the CRC of "IDAT" alone
  bytes.insert(idat - 4, std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12));
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  cleardevice();
  readimagefile(file.c_str(), 1, 2, 4, 3);
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(shown(0, 1, 6, 4), (Lines{"......", ".RGBW.", "..YCM.", "......"}));
}

TEST_F(Images, WriteimagefileWritesTheActivePageWithinThePage) {
  paint(0, 0, {"RR"});
  setactivepage(1);
  paint(318, 238, {"YB", "CG"});
  const std::string file = dir_.file("corner.png");
  writeimagefile(file.c_str(), 318, 238, 400, 300);  // clipped to the page: 2 by 2
  const std::optional<support::Image> image = support::read_png(file);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(pagemaps::map_of(image->pixels.data(), image->width, 0, 0, image->width, image->height),
            (Lines{"YB", "CG"}));
}

TEST_F(Images, ReadimagefileScalesIntoTheRectangle) {
  // four.gif is 4 by 2: "RGBW" / ".YCM".
  // clang-format off
  const struct {
    const char* name;
    int left, top, right, bottom;
    Lines expected;  // the area from (0, 0)
  } cases[] = {
      {"twice the size", 0, 0, 7, 3,
       {"RRGGBBWW.", "RRGGBBWW.", "..YYCCMM.", "..YYCCMM.", "........."}},
      {"corners the other way round", 7, 3, 0, 0,
       {"RRGGBBWW.", "RRGGBBWW.", "..YYCCMM.", "..YYCCMM.", "........."}},
      {"half the size: the pixel each centre falls on", 0, 0, 1, 0,
       {"YM.......", ".........", ".........", ".........", "........."}},
      {"one and a half as wide", 0, 0, 5, 1,
       {"RGGBWW...", ".YYCMM...", ".........", ".........", "........."}},
  };
  // clang-format on
  for (const auto& c : cases) {
    cleardevice();
    readimagefile((fixtures + "four.gif").c_str(), c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(graphresult(), grOk) << c.name;
    EXPECT_EQ(shown(0, 0, 9, 5), c.expected) << c.name;
  }
}

TEST_F(Images, ReadimagefileReadsJpegAndKeepsToTheViewport) {
  setviewport(4, 2, 11, 20, 1);
  readimagefile((fixtures + "halves.jpg").c_str(), -4, 0, 11, 7);  // 16 by 8, half clipped
  EXPECT_EQ(graphresult(), grOk);
  const auto near = [](std::uint32_t pixel, std::uint32_t want) {
    for (int shift : {0, 8, 16}) {
      const int a = (pixel >> shift) & 0xFF, b = (want >> shift) & 0xFF;
      if (std::abs(a - b) > 8) return false;
    }
    return true;
  };
  const plat::Bitmap* p = inspect::window().pagebitmap;
  const auto at = [p](int x, int y) { return p->pixels[y * p->width + x]; };
  for (int y = 2; y < 10; ++y) {
    EXPECT_EQ(at(3, y), 0u) << "left of the viewport, row " << y;
    for (int x = 4; x < 8; ++x) EXPECT_TRUE(near(at(x, y), 0xFF0000)) << x << ", " << y;
    for (int x = 8; x < 12; ++x) EXPECT_TRUE(near(at(x, y), 0x0000FF)) << x << ", " << y;
    EXPECT_EQ(at(12, y), 0u) << "right of the viewport, row " << y;
  }
}

// JPEGs whose coded data the decoder reads with arithmetic that C++ leaves undefined
// (faults of the decoder that the fuzzer found: its bit buffer shifted by its whole
// width where the data runs out mid-block; a coefficient times its quantiser past int)
// are read as the decoder reads them, garbled or refused, without a fault and within
// the rectangle.
TEST_F(Images, JpegsWhoseCodedDataIsCorruptAreReadOrRefusedWithoutFault) {
  for (const char* name : {"entropy_data_runs_out.jpg", "coefficient_overflows.jpg"}) {
    SCOPED_TRACE(name);
    cleardevice();
    readimagefile((fixtures + name).c_str(), 0, 0, 9, 9);
    const int result = graphresult();
    EXPECT_TRUE(result == grOk || result == grError) << result;
    const plat::Bitmap* page = inspect::window().pagebitmap;
    EXPECT_EQ(page->pixels[10 * page->width + 10] & 0xFFFFFF, 0u) << "outside the rectangle";
  }
}

TEST_F(Images, FilesThatCannotBeReadOrWrittenSayWhyInGraphresult) {
  const std::string missing = dir_.file("missing.bmp");
  const std::string bad = fixtures + "notanimage.png";
  const std::string unwritable = dir_.file("no/such/folder/out.png");
  // clang-format off
  const struct {
    const char* name;
    void (*call)(const char* file);
    std::string file;
    int result;
  } cases[] = {
      {"reading a missing file", [](const char* f) { readimagefile(f, 0, 0, 9, 9); }, missing,
       grFileNotFound},
      {"reading a file that holds no image", [](const char* f) { readimagefile(f, 0, 0, 9, 9); },
       bad, grError},
      // its decoder would write past its tables (a fault that the fuzzer found)
      {"reading a JPEG with a Huffman table of more than 256 codes",
       [](const char* f) { readimagefile(f, 0, 0, 9, 9); }, fixtures + "huffman_table_too_long.jpg",
       grError},
      {"the same, its start marker after fill bytes",
       [](const char* f) { readimagefile(f, 0, 0, 9, 9); },
       fixtures + "huffman_table_too_long_after_fill_bytes.jpg", grError},
      // 146 bytes claiming 6 by 2097157 pixels: the decoder would make up the rows
      {"reading a BMP shorter than the pixels it claims",
       [](const char* f) { readimagefile(f, 0, 0, 9, 9); }, fixtures + "rows_beyond_the_file.bmp",
       grError},
      {"the same, its header naming a compression that the decoder reads as plain rows",
       [](const char* f) { readimagefile(f, 0, 0, 9, 9); },
       fixtures + "rows_beyond_the_file_unknown_compression.bmp", grError},
      // a GIF of 44 bytes whose screen is 8193 by 8193: more pixels than a picture
      // may have (a file of a few bytes made the decoder ask for gigabytes)
      {"reading a picture larger than 64 Mi pixels",
       [](const char* f) { readimagefile(f, 0, 0, 9, 9); }, fixtures + "screen_too_large.gif",
       grNoLoadMem},
      // stb_image copied its first, empty data chunk from a null buffer (the sanitizer
      // build sees it; the fuzzer found it): the chunk is left out, the rest refused
      {"reading a PNG whose first data chunk is empty and the rest corrupt",
       [](const char* f) { readimagefile(f, 0, 0, 9, 9); }, fixtures + "empty_first_data_chunk.png",
       grError},
      {"writing into a folder that is not there",
       [](const char* f) { writeimagefile(f, 0, 0, 9, 9); }, unwritable, grIOerror},
      {"writing a rectangle wholly off the page",
       [](const char* f) { writeimagefile(f, 400, 0, 409, 9); }, dir_.file("off.png"), grError},
  };
  // clang-format on
  for (const auto& c : cases) {
    graphresult();
    c.call(c.file.c_str());
    EXPECT_EQ(graphresult(), c.result) << c.name;
    EXPECT_EQ(shown(0, 0, 2, 2), (Lines{"..", ".."})) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(unwritable));
  EXPECT_FALSE(std::filesystem::exists(dir_.file("off.png")));
  graphresult();
  readimagefile(nullptr, 0, 0, 1, 1);
  EXPECT_EQ(graphresult(), grFileNotFound);
}

std::string contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file that cannot be written says grIOerror, and leaves nothing of itself: a file
// that stood at the name stays byte for byte as it was. Each case runs in a process of
// its own, which makes its writes fail: a full disk (a file size limit), a folder that
// cannot be written, a file that cannot be written.
TEST_F(Images, WriteimagefileThatFailsLeavesTheOldFileAsItWas) {
  enum class Failure { disk_full, folder_locked, file_read_only };
  // clang-format off
  const struct {
    const char* name;
    Failure failure;
    bool old_file;  // a file stands at the name before
  } cases[] = {
      {"disk full", Failure::disk_full, true},
      {"disk full, a new file", Failure::disk_full, false},
      {"folder locked", Failure::folder_locked, true},
      {"folder locked, a new file", Failure::folder_locked, false},
      {"file read-only", Failure::file_read_only, true},
  };
  // clang-format on
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);  // reachable once the run gives up root
  // The whole page in colours that do not compress: 48 by 32 pixels take 4 kB or more.
  std::uint32_t x = 12345;
  for (std::uint32_t& pixel : inspect::window().pagebitmap->pixels)
    pixel = (x = x * 1664525u + 1013904223u) >> 8;
  for (const auto& c : cases) {
    for (const char* name : {"picture.bmp", "picture.png"}) {
      SCOPED_TRACE(std::string(c.name) + ": " + name);
      const std::string folder = dir_.file("pictures"), file = folder + "/" + name;
      std::filesystem::remove_all(folder);
      ASSERT_TRUE(std::filesystem::create_directory(folder));
      ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
      if (c.old_file) {
        writeimagefile(file.c_str(), 0, 0, 1, 0);  // a small picture to keep
        ASSERT_EQ(graphresult(), grOk);
      }
      const std::string before = contents(file);
      if (c.failure == Failure::folder_locked) {
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
      }
      if (c.failure == Failure::file_read_only) {
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
      }
      // The run ends with the graphresult's code as its status.
      EXPECT_EXIT(
          {
            if (c.failure == Failure::disk_full) {
              support::limit_file_size(2048);
            } else {
              support::give_up_privileges();
            }
            writeimagefile(file.c_str(), 0, 0, width - 1, height - 1);
            std::_Exit(-graphresult());
          },
          ::testing::ExitedWithCode(-grIOerror), "");
      ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
      EXPECT_EQ(support::names_in(folder),
                c.old_file ? std::vector<std::string>{name} : std::vector<std::string>{})
          << "nothing of the new file is left";
      if (c.old_file) {
        const std::string after = contents(file);
        EXPECT_TRUE(after == before)
            << "the old file is not as it was: " << after.size() << " bytes, not " << before.size();
      }
    }
  }
}

// A file that replaces another keeps that file's permissions; a device such as
// /dev/full is written as it is, and not removed when the write fails.
TEST_F(Images, WriteimagefileReplacesAFileWholeAndWritesADeviceAsItIs) {
  const std::string file = dir_.file("kept.png");
  paint(0, 0, {"RG"});
  writeimagefile(file.c_str(), 0, 0, 1, 0);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  paint(0, 0, {"BW"});
  writeimagefile(file.c_str(), 0, 0, 1, 0);
  EXPECT_EQ(graphresult(), grOk);
  const std::optional<support::Image> image = support::read_png(file);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(pagemaps::map_of(image->pixels.data(), image->width, 0, 0, image->width, image->height),
            Lines{"BW"});
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(support::names_in(dir_.path()), std::vector<std::string>{"kept.png"});

  const std::string full = dir_.file("full.png");
  ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
  writeimagefile(full.c_str(), 0, 0, 1, 0);
  EXPECT_EQ(graphresult(), grIOerror);
  EXPECT_TRUE(std::filesystem::is_symlink(full)) << "the link to the device is left alone";
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

}  // namespace

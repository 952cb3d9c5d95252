// Image files that a hostile or broken source could hand a program: each is refused
// before the decoder spends memory or time on it, or reads what was never written,
// with the error that says why (bad_format: the library's grError).
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/images.h"
#include "platform/types.h"
#include "temp_dir.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::string write(const support::TempDir& dir, const std::string& name, const Bytes& bytes) {
  const std::string path = dir.file(name);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

Bytes read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put16le(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void put32le(Bytes& b, std::uint32_t v) {
  put16le(b, v & 0xFFFF);
  put16le(b, v >> 16);
}
void put32be(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
}

// A BMP's file header (the file's size, where its pixels start) and the size of the
// header that follows it.
Bytes bmp_start(std::uint32_t file_size, std::uint32_t pixels_offset, std::uint32_t header_size) {
  Bytes b = {'B', 'M'};
  put32le(b, file_size);
  put32le(b, 0);
  put32le(b, pixels_offset);
  put32le(b, header_size);
  return b;
}

// A BMP with the old 12-byte (OS/2) header claiming 16000 by 4000 pixels of 24 bits, in
// 86 bytes.
Bytes os2_bmp_beyond_the_file() {
  Bytes b = bmp_start(86, 26, 12);
  put16le(b, 16000);
  put16le(b, 4000);
  put16le(b, 1);
  put16le(b, 24);
  b.resize(86, 0x55);
  return b;
}

// The same header with the rows it claims: 2 by 2 pixels.
Bytes os2_bmp_whole() {
  Bytes b = bmp_start(26 + 16, 26, 12);
  put16le(b, 2);
  put16le(b, 2);
  put16le(b, 1);
  put16le(b, 24);
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 6; ++i) b.push_back(0xFF);
    b.push_back(0);
    b.push_back(0);
  }
  return b;
}

// A BMP of 86 bytes with the Windows header, claiming 19 by 6553600 pixels (from the top
// down) of 0 bits each: rows of no bytes, which the decoder refuses once it has reserved
// the picture.
Bytes bmp_of_no_bits() {
  Bytes b = bmp_start(86, 54, 40);
  put32le(b, 19);
  put32le(b, static_cast<std::uint32_t>(-6553600));
  put16le(b, 1);
  put16le(b, 0);  // bits a pixel
  put32le(b, 0);  // no compression
  b.resize(86, 0);
  return b;
}

// A GIF whose logical screen and image are 0 by 0.
Bytes gif_of_no_screen() {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  put16le(b, 0);
  put16le(b, 0);
  b.insert(b.end(), {0x80, 0, 0});                 // a global table of 2 colours
  b.insert(b.end(), {0, 0, 0, 0xFF, 0xFF, 0xFF});  // black, white
  b.push_back(0x2C);                               // an image
  put16le(b, 0);
  put16le(b, 0);
  put16le(b, 0);
  put16le(b, 0);
  b.push_back(0);
  b.insert(b.end(), {2, 2, 0x4C, 0x01, 0, 0x3B});  // its data, the end
  return b;
}

// A PNG's chunk: its length, type and data, and a CRC (the decoder does not check it).
void chunk(Bytes& b, const char* type, const Bytes& data, std::uint32_t length_said) {
  put32be(b, length_said);
  b.insert(b.end(), type, type + 4);
  b.insert(b.end(), data.begin(), data.end());
  put32be(b, 0);
}

Bytes png(std::uint32_t width, std::uint32_t height, const Bytes& data, std::uint32_t length_said) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  put32be(header, width);
  put32be(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  chunk(b, "IHDR", header, 13);
  chunk(b, "IDAT", data, length_said);
  chunk(b, "IEND", {}, 0);
  return b;
}

// A JPEG of 16 by 8 pixels (293 bytes) whose frame claims `width` by `height`.
Bytes jpeg_claiming(unsigned width, unsigned height) {
  Bytes b = read(BGI_SOURCE_DIR "/tests/graphics/images/halves.jpg");
  EXPECT_EQ(b.size(), 293u);
  EXPECT_EQ(b[158 + 1], 0xC0);  // its frame's header: height, then width, at 163
  b[163] = static_cast<unsigned char>(height >> 8);
  b[164] = static_cast<unsigned char>(height);
  b[165] = static_cast<unsigned char>(width >> 8);
  b[166] = static_cast<unsigned char>(width);
  return b;
}

// The JPEG with three bytes that are no marker after its first segment (the decoder
// skips them on its way to the next marker).
Bytes with_bytes_between_segments(Bytes jpeg) {
  EXPECT_EQ(jpeg[20], 0xFF);  // halves.jpg's second segment, after its 16 bytes of APP0
  jpeg.insert(jpeg.begin() + 20, {0x00, 0x2C, 0x00});
  return jpeg;
}

// A zlib stream of a few bytes (one empty stored block).
const Bytes few_bytes = {0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01};

// A PNG of 16 by 16 pixels whose file ends `after_type` bytes (0 to 3) into a second
// data chunk, past its length (`length`) and type: short of the chunk's 12 bytes of
// length, type and CRC.
Bytes png_cut_in_a_chunk(std::uint32_t length, std::size_t after_type) {
  Bytes b = png(16, 16, few_bytes, 11);
  b.resize(b.size() - 12);  // its IEND left out
  put32be(b, length);
  static constexpr unsigned char data[] = {'I', 'D', 'A', 'T', 0x78, 0x01, 0x01};
  b.insert(b.end(), data, data + 4 + after_type);
  return b;
}

const std::string bad_format =
    "error " + std::to_string(static_cast<unsigned>(plat::Error::bad_format));

class ImageFiles : public ::testing::Test {
 protected:
  // Loads the file: the picture's size, or the error that refused it.
  std::string load(const std::string& path) {
    plat::set_last_error(plat::Error::none);
    plat::Bitmap* bitmap = plat::load_image(path.c_str());
    if (bitmap == nullptr)
      return "error " + std::to_string(static_cast<unsigned>(plat::last_error()));
    const std::string size = std::to_string(bitmap->width) + "x" + std::to_string(bitmap->height);
    plat::delete_object(bitmap);
    return size;
  }
  // Loads the file in a process of its own, prepared by `prepare`: bad_format, "another
  // error", "read" (a picture came back) or "no exit" (it crashed).
  std::string load_apart(const std::string& path, void (*prepare)()) {
    const pid_t child = fork();
    if (child == 0) {
      prepare();
      const std::string result = load(path);
      _exit(result == bad_format ? 0 : result.rfind("error", 0) == 0 ? 1 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "no exit";
    return WEXITSTATUS(status) == 0   ? bad_format
           : WEXITSTATUS(status) == 1 ? "another error"
                                      : "read";
  }
  // The address space may grow by 64 MiB at most: a decoder that reserved the hundreds
  // of megabytes a file claims, before refusing it, would run out (out_of_memory)
  // instead of refusing the file (bad_format). Not under AddressSanitizer, whose shadow
  // memory needs the whole address space.
  std::string load_in_64_mib(const std::string& path) {
#if defined(__SANITIZE_ADDRESS__)
    return load(path);
#else
    return load_apart(path, [] {
      long pages = 0;
      if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
      }
      const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (64 << 20);
      const rlimit r{limit, limit};
      setrlimit(RLIMIT_AS, &r);
    });
#endif
  }
  // The heap hands out memory filled with garbage (glibc's M_PERTURB), as a heap that
  // has been used does: what a decoder reads without having written it is not zero.
  std::string load_on_a_used_heap(const std::string& path) {
    return load_apart(path, [] { mallopt(M_PERTURB, 0xF0); });
  }
  support::TempDir dir_;
};

// Files whose header claims far more than they hold: refused before the decoder
// reserves what the header claims.
TEST_F(ImageFiles, FilesThatClaimHundredsOfMegabytesAreRefusedBeforeTheyAreDecoded) {
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"an OS/2 BMP of 86 bytes claiming 16000 by 4000 pixels", os2_bmp_beyond_the_file()},
      {"a PNG of a few bytes claiming 8192 by 8192 pixels", png(8192, 8192, few_bytes, 11)},
      {"a PNG whose data chunk claims 2 GiB", png(16, 16, few_bytes, 0x7FFFFFF0u)},
      {"a JPEG of 293 bytes claiming 8192 by 8192 pixels", jpeg_claiming(8192, 8192)},
      {"the same with bytes between its segments",
       with_bytes_between_segments(jpeg_claiming(8192, 8192))},
      {"a BMP of 86 bytes claiming 19 by 6553600 pixels of 0 bits", bmp_of_no_bits()},
      // The fuzzer's file of 140 bytes ended two bytes past the type; the length and type
      // alone are enough for the decoder to reserve what the chunk claims.
      {"a PNG cut right after a data chunk's type, the chunk claiming 1.25 GiB",
       png_cut_in_a_chunk(0x50000000u, 0)},
      {"the same cut two bytes into the chunk", png_cut_in_a_chunk(0x50000000u, 2)},
      {"the same cut a byte short of the chunk's 12", png_cut_in_a_chunk(0x50000000u, 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(load_in_64_mib(write(dir_, "file", c.bytes)), bad_format) << c.name;
  }
}

TEST_F(ImageFiles, FilesThatCannotHoldWhatTheyClaimAreRefused) {
  Bytes undefined_table = read(BGI_SOURCE_DIR "/tests/graphics/images/halves.jpg");
  ASSERT_EQ(undefined_table.size(), 293u);
  // The scan's second and third components name Huffman tables 2, which no DHT defines.
  ASSERT_EQ(undefined_table[267 + 8], 0x11);
  undefined_table[267 + 8] = 0x22;
  undefined_table[267 + 10] = 0x22;
  const struct {
    const char* name;
    Bytes bytes;
    std::string result;
  } cases[] = {
      {"a JPEG as it is", read(BGI_SOURCE_DIR "/tests/graphics/images/halves.jpg"), "16x8"},
      {"a JPEG whose scan names a Huffman table no DHT defines", undefined_table, bad_format},
      {"a JPEG with bytes between its segments",
       with_bytes_between_segments(read(BGI_SOURCE_DIR "/tests/graphics/images/halves.jpg")),
       "16x8"},
      {"an OS/2 BMP with its rows", os2_bmp_whole(), "2x2"},
      {"an OS/2 BMP of 86 bytes claiming 16000 by 4000 pixels", os2_bmp_beyond_the_file(),
       bad_format},
      {"a GIF whose screen is 0 by 0", gif_of_no_screen(), bad_format},
      {"a PNG of a few bytes claiming 8192 by 8192 pixels", png(8192, 8192, few_bytes, 11),
       bad_format},
      {"a PNG whose data chunk claims 2 GiB", png(16, 16, few_bytes, 0x7FFFFFF0u), bad_format},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(load(write(dir_, "file", c.bytes)), c.result) << c.name;
  }
}

// The scan that names a Huffman table no DHT defines was decoded from memory never
// written: on a heap of garbage it read past its tables, or came back as a picture.
TEST_F(ImageFiles, AJpegScanWithAnUndefinedTableIsRefusedOnAUsedHeap) {
  Bytes bytes = read(BGI_SOURCE_DIR "/tests/graphics/images/halves.jpg");
  ASSERT_EQ(bytes.size(), 293u);
  bytes[267 + 8] = 0x22;
  bytes[267 + 10] = 0x22;
  EXPECT_EQ(load_on_a_used_heap(write(dir_, "file.jpg", bytes)), bad_format);
}

// A FIFO with no writer would block for ever, a device would be read without end: a
// path that is not a regular file is refused before it is opened.
TEST_F(ImageFiles, WhatIsNotARegularFileIsRefusedAtOnce) {
  const std::string fifo = dir_.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), dir_.path()}) {
    EXPECT_EQ(load(path), bad_format) << path;
  }
  EXPECT_EQ(load(dir_.file("missing")),
            "error " + std::to_string(static_cast<unsigned>(plat::Error::file_not_found)));
}

}  // namespace

// Image files: BMP, PNG, JPEG and GIF files read into 32-bit bitmaps through
// stb_image, and bitmaps written as 24-bit BMP or PNG files through stb_image_write,
// whole or not at all (whole_file.h). Both are header-only, compiled here alone, with
// their functions kept to this file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "internal.h"
#include "platform/images.h"
#include "whole_file.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace plat {

namespace {

template <typename T>
T fail(Error e, T value) {
  set_last_error(e);
  return value;
}

void write_bytes(void* context, void* data, int size) {
  if (size > 0)
    static_cast<backend::WholeFile*>(context)->write(data, static_cast<std::size_t>(size));
}

// The largest picture read: 16384 on a side, 64 Mi pixels in all (8192 by 8192, 256 MiB
// as 32-bit pixels).
constexpr int max_image_side = 16384;
constexpr long long max_image_pixels = 1LL << 26;

// The whole of a file, or false when it cannot be read or is larger than the decoder
// takes (2 GiB).
bool read_file(std::FILE* file, std::vector<unsigned char>& bytes) {
  unsigned char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (bytes.size() + n > 0x7FFFFFFF) return false;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return std::ferror(file) == 0;
}

// A JPEG Huffman table lists at most 256 codes. stb_image trusts the counts of a
// table (a DHT segment) and writes past its tables when they add up to more, so a file
// with such a table is refused before it is decoded. Every place where a DHT marker
// could begin is looked at, in any segment and between scans (where progressive files
// put their tables): more than the decoder itself reads, so none of its tables escapes.
bool jpeg_tables_fit(const std::vector<unsigned char>& bytes) {
  // A JPEG to the decoder: a start marker, 0xFF 0xD8, with any number of fill bytes
  // (0xFF) between the two.
  std::size_t start = 0;
  while (start < bytes.size() && bytes[start] == 0xFF) ++start;
  if (start == 0 || start == bytes.size() || bytes[start] != 0xD8) return true;  // not a JPEG
  auto at = [&](std::size_t i) -> unsigned { return i < bytes.size() ? bytes[i] : 0u; };
  for (std::size_t m = start; m + 1 < bytes.size(); ++m) {
    if (bytes[m] != 0xFF || bytes[m + 1] != 0xC4) continue;
    long left = static_cast<long>(at(m + 2) << 8 | at(m + 3)) - 2;
    std::size_t i = m + 4;
    while (left > 0 && i < bytes.size()) {
      const unsigned q = at(i);
      if (q >> 4 > 1 || (q & 15) > 3) break;  // the decoder refuses this table itself
      long codes = 0;
      for (std::size_t k = 1; k <= 16; ++k) codes += at(i + k);
      if (codes > 256) return false;
      i += 17 + static_cast<std::size_t>(codes);
      left -= 17 + codes;
    }
  }
  return true;
}

// A BMP holds its pixels in the file, row by row: the decoder reads every kind but the
// run-length ones so, whatever else its header says, and reads what a shorter file
// lacks as zeros. A file of a hundred bytes that claims millions of rows would cost the
// time and memory of a picture it does not have: such a file is refused as cut short.
bool bmp_holds_its_pixels(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < 34 || bytes[0] != 'B' || bytes[1] != 'M') return true;  // not a BMP
  auto u16 = [&](std::size_t i) {
    return std::uint32_t{bytes[i]} | std::uint32_t{bytes[i + 1]} << 8;
  };
  auto u32 = [&](std::size_t i) { return u16(i) | u16(i + 2) << 16; };
  const std::uint32_t offset = u32(10), header = u32(14);
  if (header < 40) return true;  // an old OS/2 header: small sides, 16 bits each
  const auto width = static_cast<std::int32_t>(u32(18)),
             height = static_cast<std::int32_t>(u32(22));
  const std::uint32_t bits = u16(28), compression = u32(30);
  if (compression == 1 || compression == 2) return true;  // run-length: the decoder refuses it
  if (offset > bytes.size()) return false;
  const std::uint64_t w = width < 0 ? 0u - static_cast<std::uint64_t>(width) : width;
  const std::uint64_t h = height < 0 ? 0u - static_cast<std::uint64_t>(height) : height;
  const std::uint64_t row = (w * bits + 31) / 32 * 4;  // below 2^48: no overflow
  return row == 0 || h <= (bytes.size() - offset) / row;
}

// A PNG's empty IDAT chunks are left out: they add nothing to the picture's data, and
// stb_image copies an empty first one from a buffer it has not made yet (a null
// pointer to memcpy). The chunks are walked from the signature on; a length that
// runs past the file ends the walk, leaving the rest to the decoder.
void drop_empty_png_data_chunks(std::vector<unsigned char>& bytes) {
  static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) return;
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
                                 std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (length == 0 && std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) {
      bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + 12));
      continue;
    }
    if (length > bytes.size() - at - 12) return;
    at += 12 + length;
  }
}

}  // namespace

Bitmap* load_image(const char* path) {
  if (path == nullptr) return fail<Bitmap*>(Error::invalid_argument, nullptr);
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return fail<Bitmap*>(Error::file_not_found, nullptr);
  std::vector<unsigned char> bytes;
  bool read = false;
  try {
    read = read_file(file, bytes);
  } catch (const std::bad_alloc&) {
    std::fclose(file);
    return fail<Bitmap*>(Error::out_of_memory, nullptr);
  }
  std::fclose(file);
  if (!read || !jpeg_tables_fit(bytes) || !bmp_holds_its_pixels(bytes))
    return fail<Bitmap*>(Error::bad_format, nullptr);
  drop_empty_png_data_chunks(bytes);
  // The picture's size, from its header, before any of it is decoded: a file of a few
  // bytes can claim a picture of gigabytes (a GIF's screen of 20000 by 20000).
  int width = 0, height = 0, channels = 0;
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &channels) &&
      (width > max_image_side || height > max_image_side ||
       static_cast<long long>(width) * height > max_image_pixels))
    return fail<Bitmap*>(Error::out_of_memory, nullptr);
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                           &height, &channels, 3);
  if (decoded == nullptr) {
    const char* reason = stbi_failure_reason();
    const bool memory = reason != nullptr && std::strcmp(reason, "outofmem") == 0;
    return fail<Bitmap*>(memory ? Error::out_of_memory : Error::bad_format, nullptr);
  }
  Bitmap* bitmap = create_bitmap(width, height, 1, 32, nullptr);
  if (bitmap != nullptr) {
    const stbi_uc* p = decoded;
    for (std::uint32_t& pixel : bitmap->pixels) {
      pixel = rgb(p[0], p[1], p[2]);
      p += 3;
    }
  }
  stbi_image_free(decoded);
  return bitmap;
}

bool save_image(const char* path, const Bitmap* bitmap, ImageFormat format) {
  if (bitmap == nullptr || bitmap->bits_per_pixel != 32) return fail(Error::invalid_handle, false);
  if (path == nullptr || (format != ImageFormat::bmp && format != ImageFormat::png))
    return fail(Error::invalid_argument, false);
  std::vector<unsigned char> bytes;
  try {
    bytes.resize(bitmap->pixels.size() * 3);
  } catch (const std::bad_alloc&) {
    return fail(Error::out_of_memory, false);
  }
  unsigned char* q = bytes.data();
  for (const std::uint32_t pixel : bitmap->pixels) {
    q[0] = static_cast<unsigned char>(pixel >> 16);
    q[1] = static_cast<unsigned char>(pixel >> 8);
    q[2] = static_cast<unsigned char>(pixel);
    q += 3;
  }
  // A file that fails is never left half written, and a file that stood at the path
  // stays as it was: the new one replaces it only once complete. Making the names of
  // the file beside it takes memory too.
  try {
    backend::WholeFile out(path);
    if (out.get() == nullptr) return fail(Error::write_fault, false);
    const int encoded =
        format == ImageFormat::png
            ? stbi_write_png_to_func(write_bytes, &out, bitmap->width, bitmap->height, 3,
                                     bytes.data(), bitmap->width * 3)
            : stbi_write_bmp_to_func(write_bytes, &out, bitmap->width, bitmap->height, 3,
                                     bytes.data());
    if (encoded == 0 && !out.failed()) return fail(Error::out_of_memory, false);
    if (!out.commit().empty()) return fail(Error::write_fault, false);
  } catch (const std::bad_alloc&) {
    return fail(Error::out_of_memory, false);
  }
  return true;
}

}  // namespace plat

// Image files: BMP, PNG, JPEG and GIF files read into 32-bit bitmaps through
// stb_image, and bitmaps written as 24-bit BMP or PNG files through stb_image_write,
// whole or not at all (whole_file.h). Both are header-only, compiled here alone, with
// their functions kept to this file.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "internal.h"
#include "platform/images.h"
#include "whole_file.h"

// The decoder's memory comes zeroed: whatever a corrupt file leaves unwritten reads as
// zeros, never as what the heap held before.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(pointer, size) std::realloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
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

// A scan decodes with the Huffman tables its header names (a DC and an AC table for
// each component), and stb_image decodes from a table that no DHT segment defined as
// if it were there: from memory never written, reading past its 256-entry lookups. So
// the segments are walked in the decoder's order, keeping which tables the DHT segments
// before each scan define, and a file whose scan names one they do not is refused. The
// scan's coded data that follows its header is stepped over up to the next marker (a
// 0xFF not followed by 0x00, a restart marker or a fill byte).
bool jpeg_scans_have_their_tables(const std::vector<unsigned char>& bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && bytes[at] == 0xFF) ++at;
  if (at == 0 || at == bytes.size() || bytes[at] != 0xD8) return true;  // not a JPEG
  ++at;
  bool defined[2][4] = {};  // [DC 0, AC 1][table 0..3]
  auto u16 = [&](std::size_t i) -> std::size_t {
    return i + 1 < bytes.size() ? std::size_t{bytes[i]} << 8 | bytes[i + 1] : 0;
  };
  while (at + 1 < bytes.size()) {
    if (bytes[at] != 0xFF) return true;  // not a marker: the decoder refuses the file
    const unsigned marker = bytes[at + 1];
    if (marker == 0xFF) {  // a fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0xD9) return true;                             // the end of the picture
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    const std::size_t length = u16(at + 2);
    if (length < 2) return true;  // the decoder refuses it
    const std::size_t end = std::min(bytes.size(), at + 2 + length);
    if (marker == 0xC4) {
      for (std::size_t i = at + 4; i < end;) {
        const unsigned q = bytes[i];
        if (q >> 4 > 1 || (q & 15) > 3) break;  // the decoder refuses this table itself
        std::size_t codes = 0;
        for (std::size_t k = 1; k <= 16 && i + k < end; ++k) codes += bytes[i + k];
        defined[q >> 4][q & 15] = true;
        i += 17 + codes;
      }
    } else if (marker == 0xDA) {
      const std::size_t count = at + 4 < bytes.size() ? bytes[at + 4] : 0;
      const std::size_t spectrum = at + 5 + 2 * count;  // Ss, Se, then Ah and Al
      if (spectrum + 2 >= bytes.size()) return true;    // cut short: the decoder refuses it
      const unsigned ss = bytes[spectrum], se = bytes[spectrum + 1], ah = bytes[spectrum + 2] >> 4;
      for (std::size_t c = 0; c < count; ++c) {
        const unsigned tables = bytes[at + 6 + 2 * c];
        const unsigned dc = tables >> 4, ac = tables & 15;
        if (ss == 0 && ah == 0 && (dc > 3 || !defined[0][dc])) return false;
        if (se > 0 && (ac > 3 || !defined[1][ac])) return false;
      }
      // The coded data, up to the next marker.
      at = end;
      while (at + 1 < bytes.size() &&
             !(bytes[at] == 0xFF && bytes[at + 1] != 0x00 && bytes[at + 1] != 0xFF &&
               !(bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7)))
        ++at;
      continue;
    }
    at += 2 + length;
  }
  return true;
}

// Each 8 by 8 block of each component of a JPEG is coded in at least one bit (no
// Huffman code is shorter), and the decoder reserves the whole frame from its header,
// then decodes a file that runs out as if zeros followed. A file of a few hundred bytes
// can claim a frame of hundreds of megabytes: one shorter than a bit a block of its
// smallest component is refused before the decoder reserves them. The segments are
// walked up to the frame's header (baseline, extended or progressive), past any bytes
// between them, as the decoder goes.
bool jpeg_holds_its_blocks(const std::vector<unsigned char>& bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && bytes[at] == 0xFF) ++at;
  if (at == 0 || at == bytes.size() || bytes[at] != 0xD8) return true;  // not a JPEG
  ++at;
  while (at + 3 < bytes.size()) {
    if (bytes[at] != 0xFF) {  // not a marker: the decoder looks for the next one
      ++at;
      continue;
    }
    const unsigned marker = bytes[at + 1];
    if (marker == 0xFF) {  // a fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return true;           // no frame before them
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    const std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (length < 2) return true;  // the decoder refuses it
    if (marker >= 0xC0 && marker <= 0xC2) {
      // The precision, the height, the width, the count of components, then for each
      // its number, its sampling factors (horizontal, vertical) and its table.
      const std::size_t frame = at + 4;
      if (frame + 6 > bytes.size()) return true;
      const long long height = bytes[frame + 1] << 8 | bytes[frame + 2];
      const long long width = bytes[frame + 3] << 8 | bytes[frame + 4];
      const std::size_t count = bytes[frame + 5];
      if (count == 0 || frame + 6 + 3 * count > bytes.size()) return true;
      long long most_h = 1, most_v = 1;
      for (std::size_t c = 0; c < count; ++c) {
        const unsigned sampling = bytes[frame + 7 + 3 * c];
        most_h = std::max<long long>(most_h, sampling >> 4);
        most_v = std::max<long long>(most_v, sampling & 15);
      }
      long long fewest = -1;
      for (std::size_t c = 0; c < count; ++c) {
        const unsigned sampling = bytes[frame + 7 + 3 * c];
        const long long w = (width * (sampling >> 4) + most_h - 1) / most_h;
        const long long h = (height * (sampling & 15) + most_v - 1) / most_v;
        const long long blocks = (w + 7) / 8 * ((h + 7) / 8);
        if (fewest < 0 || blocks < fewest) fewest = blocks;
      }
      return static_cast<long long>(bytes.size()) * 8 >= fewest;
    }
    at += 2 + length;
  }
  return true;
}

// A BMP holds its pixels in the file, row by row: the decoder reads every kind but the
// run-length ones so, whatever else its header says, and reads what a shorter file
// lacks as zeros. A file of a hundred bytes that claims millions of rows would cost the
// time and memory of a picture it does not have: such a file is refused as cut short.
bool bmp_holds_its_pixels(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return true;  // not a BMP
  auto u16 = [&](std::size_t i) {
    return i + 1 < bytes.size() ? std::uint32_t{bytes[i]} | std::uint32_t{bytes[i + 1]} << 8 : 0u;
  };
  auto u32 = [&](std::size_t i) { return u16(i) | u16(i + 2) << 16; };
  const std::uint32_t offset = u32(10), header = u32(14);
  std::int64_t width, height;
  std::uint32_t bits, compression = 0;
  if (header == 12) {  // the old OS/2 header: sides of 16 bits, no compression
    width = u16(18);
    height = u16(20);
    bits = u16(24);
  } else if (header >= 40 && bytes.size() >= 34) {
    width = static_cast<std::int32_t>(u32(18));
    height = static_cast<std::int32_t>(u32(22));
    bits = u16(28);
    compression = u32(30);
  } else {
    return true;  // a header the decoder refuses
  }
  if (compression == 1 || compression == 2) return true;  // run-length: the decoder refuses it
  // Below 16 bits a pixel the decoder reads 1, 4 and 8 only, and refuses the others once
  // it has reserved the whole picture (0 bits took no room in the file's rows at all).
  if (bits < 16 && bits != 1 && bits != 4 && bits != 8) return false;
  if (offset > bytes.size()) return false;
  const std::uint64_t w = static_cast<std::uint64_t>(width < 0 ? -width : width);
  const std::uint64_t h = static_cast<std::uint64_t>(height < 0 ? -height : height);
  const std::uint64_t row = (w * bits + 31) / 32 * 4;  // below 2^48: no overflow
  return row == 0 || h <= (bytes.size() - offset) / row;
}

// A PNG's pixels are in its IDAT chunks, deflated: deflate makes at most 1032 bytes of
// one, so data that could not hold the rows the header claims is refused before the
// decoder reserves them (a file of a hundred bytes can claim hundreds of megabytes),
// as is a data chunk that claims to run past the end of the file.
bool png_holds_its_pixels(const std::vector<unsigned char>& bytes) {
  static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 33 || std::memcmp(bytes.data(), signature, 8) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return true;  // not a PNG, or none the decoder takes
  auto u32 = [&](std::size_t i) {
    return std::uint32_t{bytes[i]} << 24 | std::uint32_t{bytes[i + 1]} << 16 |
           std::uint32_t{bytes[i + 2]} << 8 | bytes[i + 3];
  };
  const std::uint64_t width = u32(16), height = u32(20), depth = bytes[24];
  unsigned channels = 0;
  switch (bytes[25]) {
    case 0:
    case 3:
      channels = 1;
      break;
    case 2:
      channels = 3;
      break;
    case 4:
      channels = 2;
      break;
    case 6:
      channels = 4;
      break;
    default:
      return true;  // the decoder refuses it
  }
  if (width > 1u << 24 || height > 1u << 24) return true;  // the decoder refuses it
  const std::uint64_t rows = height * ((width * channels * depth + 7) / 8 + 1);
  std::uint64_t data = 0;
  // Every chunk whose length and type are there: the decoder takes one that the file
  // cuts short (its CRC missing too) at the length it claims.
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint64_t length = u32(at);
    if (at + 12 > bytes.size() || length > bytes.size() - at - 12) {
      if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) return false;
      break;
    }
    if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) data += length;
    at += 12 + length;
  }
  return rows <= 1032 * data + 1024;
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
    const std::uint32_t length = std::uint32_t{bytes[at]} << 24 |
                                 std::uint32_t{bytes[at + 1]} << 16 |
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
  // Only a regular file holds a picture: a FIFO would block the program until a writer
  // came, a device (/dev/zero) would be read without end. Such a path is refused before
  // it is opened.
  struct stat status;
  if (stat(path, &status) == 0 && !S_ISREG(status.st_mode))
    return fail<Bitmap*>(Error::bad_format, nullptr);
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
  if (!read || !jpeg_tables_fit(bytes) || !jpeg_scans_have_their_tables(bytes) ||
      !jpeg_holds_its_blocks(bytes) || !bmp_holds_its_pixels(bytes) || !png_holds_its_pixels(bytes))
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
  if (width < 1 || height < 1) {  // a GIF's screen of 0 by 0: no picture in it
    stbi_image_free(decoded);
    return fail<Bitmap*>(Error::bad_format, nullptr);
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

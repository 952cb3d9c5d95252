// Image files: BMP, PNG, JPEG and GIF files read into 32-bit bitmaps through
// stb_image, and bitmaps written as 24-bit BMP or PNG files through stb_image_write,
// whole or not at all (whole_file.h). Both are header-only, compiled here alone, with
// their functions kept to this file.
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

}  // namespace

Bitmap* load_image(const char* path) {
  if (path == nullptr) return fail<Bitmap*>(Error::invalid_argument, nullptr);
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return fail<Bitmap*>(Error::file_not_found, nullptr);
  int width = 0, height = 0, channels = 0;
  stbi_uc* decoded = stbi_load_from_file(file, &width, &height, &channels, 3);
  std::fclose(file);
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

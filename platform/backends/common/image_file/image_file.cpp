// Picture files: PNG through libpng, P6 PPM by hand, each written whole or not at
// all (whole_file.h). Failures come back as text so the caller decides how to stop;
// nothing here exits or throws.
#include "image_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <string_view>
#include <vector>

#include "whole_file.h"

namespace plat::backend::image_file {
namespace {

// Converts one row of 0x00RRGGBB pixels to packed RGB bytes.
void to_rgb(const std::uint32_t* pixels, int width, unsigned char* rgb) {
  for (int x = 0; x < width; ++x) {
    std::uint32_t p = pixels[x];
    rgb[3 * x] = static_cast<unsigned char>(p >> 16);
    rgb[3 * x + 1] = static_cast<unsigned char>(p >> 8);
    rgb[3 * x + 2] = static_cast<unsigned char>(p);
  }
}

const std::uint32_t* row_of(const Surface& surface, int y) {
  return surface.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.stride);
}

// What libpng's error handler leaves for the caller. Plain data only: the writer
// below returns through longjmp, which skips destructors.
struct PngJob {
  FILE* file;
  const Surface* surface;
  unsigned char* row;
  int saved_errno;
  char message[200];
};

void png_failed(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  job->saved_errno = errno;
  std::snprintf(job->message, sizeof job->message, "%s", message);
  png_longjmp(png, 1);
}

void png_warned(png_structp, png_const_charp) {}

bool write_png_stream(PngJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, png_failed, png_warned);
  if (!png) {
    std::snprintf(job.message, sizeof job.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(job.message, sizeof job.message, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const Surface& surface = *job.surface;
  png_init_io(png, job.file);
  // Snapshots serve tests and drivers: their cost is kept small by one fixed row
  // filter (libpng otherwise tries each filter on every row and keeps the best) and
  // zlib's fastest level. The same pixels always give the same bytes.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width),
               static_cast<png_uint_32>(surface.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < surface.height; ++y) {
    to_rgb(row_of(surface, y), surface.width, job.row);
    png_write_row(png, job.row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::string write_png_file(WholeFile& file, const Surface& surface) {
  if (file.already_there()) return image_file::already_there;
  if (!file.get()) return file.open_error();
  std::vector<unsigned char> row(static_cast<std::size_t>(surface.width) * 3);
  PngJob job{file.get(), &surface, row.data(), 0, {}};
  if (!write_png_stream(job)) {
    if (!std::ferror(file.get())) return std::string("PNG error: ") + job.message;
    file.write_failed(job.saved_errno);
  }
  return file.commit();
}

}  // namespace

std::string write_png(const std::string& path, const Surface& surface) {
  WholeFile file(path);
  return write_png_file(file, surface);
}

std::string write_new_png(const std::string& path, const Surface& surface) {
  WholeFile file(path, WholeFile::Existing::keep);
  std::string failed = write_png_file(file, surface);
  return file.already_there() ? image_file::already_there : failed;
}

std::string write_ppm(const std::string& path, const Surface& surface) {
  WholeFile file(path);
  if (!file.get()) return file.open_error();
  char header[64];
  int length =
      std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", surface.width, surface.height);
  file.write(header, static_cast<std::size_t>(length));
  std::vector<unsigned char> row(static_cast<std::size_t>(surface.width) * 3);
  for (int y = 0; y < surface.height && !file.failed(); ++y) {
    to_rgb(row_of(surface, y), surface.width, row.data());
    file.write(row.data(), row.size());
  }
  return file.commit();
}

std::string write(const std::string& path, const Surface& surface) {
  constexpr std::string_view ppm = ".ppm";
  bool is_ppm =
      path.size() >= ppm.size() && path.compare(path.size() - ppm.size(), ppm.size(), ppm) == 0;
  return is_ppm ? write_ppm(path, surface) : write_png(path, surface);
}

}  // namespace plat::backend::image_file

// A file written whole or not at all (see whole_file.h): what is the same on every
// system. Opening the file, putting it into place and discarding it are the system's
// (whole_file_posix.cpp, whole_file_windows.cpp).
#include "whole_file.h"

#include <cerrno>
#include <cstring>

namespace plat::backend {

std::string WholeFile::reason(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error ? error : EIO);
}

WholeFile::~WholeFile() { discard(); }

void WholeFile::write(const void* data, std::size_t size) {
  if (error_ != 0 || !file_ || size == 0) return;
  errno = 0;
  if (std::fwrite(data, 1, size, file_) != size) write_failed(errno);
}

void WholeFile::write_failed(int error) {
  if (error_ == 0) error_ = error ? error : EIO;
}

std::string WholeFile::commit() {
  if (!file_) return open_error_;
  errno = 0;
  if (std::fflush(file_) != 0) write_failed(errno);
  if (std::ferror(file_)) write_failed(0);
  errno = 0;
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (closed != 0) write_failed(errno);
  if (error_ != 0) {
    discard();
    return reason("cannot write", error_);
  }
  return place();
}

}  // namespace plat::backend

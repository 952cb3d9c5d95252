/*
 * Makes a uniquely named folder with mkdtemp and deletes its whole tree on destruction.
 */
#include "temp_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace support {

TempDir::TempDir(Where where) {
  namespace fs = std::filesystem;
  std::error_code error;
  const bool memory = where == Where::memory && fs::is_directory("/dev/shm", error) &&
                      ::access("/dev/shm", W_OK) == 0;
  std::string pattern =
      ((memory ? fs::path("/dev/shm") : fs::temp_directory_path()) / "bgi-test-XXXXXX").string();
  // mkdtemp replaces the six X in place, so pattern holds the real name only after this call
  // succeeds.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace support

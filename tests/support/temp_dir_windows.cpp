// A folder of the test's own on Windows: a new folder under the system's temporary
// folder, named so that no other test's is likely to clash (Windows has no mkdtemp).
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "temp_dir.h"

namespace support {

TempDir::TempDir(Where) {
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path();
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate =
        base / ("bgi-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(GetTickCount64()) + "-" + std::to_string(attempt));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace support

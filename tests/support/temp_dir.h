// A folder of its own for one test or session, removed with everything in it at the
// end: in the temporary folder, or in memory (/dev/shm) where that can be written, for
// a driver that writes thousands of snapshots.
#pragma once

#include <string>

namespace support {

class TempDir {
 public:
  enum class Where { temporary, memory };
  // Throws std::runtime_error when no folder can be made.
  explicit TempDir(Where where = Where::temporary);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace support

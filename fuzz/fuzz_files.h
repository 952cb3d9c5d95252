// The files of a fuzz target: a folder of its own (removed when the target ends), and
// whole files read and written in one call.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Removes everything in a folder, folders and all.
inline void empty_folder(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string inside = path + "/" + name;
    struct stat s;
    if (::lstat(inside.c_str(), &s) == 0 && S_ISDIR(s.st_mode)) {
      ::chmod(inside.c_str(), 0700);
      empty_folder(inside);
      ::rmdir(inside.c_str());
    } else {
      ::unlink(inside.c_str());
    }
  }
  ::closedir(dir);
}

// A new folder for the target, TMPDIR/NAME.XXXXXX, removed with all it holds when the
// process ends; the target ends with a line when there can be none.
inline const std::string& own_folder(const char* name) {
  static std::string folder;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp ? tmp : "/tmp") + "/" + name + ".XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "%s: no folder of its own: ", name);
    std::perror(pattern.c_str());
    std::exit(1);
  }
  folder = pattern;
  std::atexit([] {
    empty_folder(folder);
    ::rmdir(folder.c_str());
  });
  return folder;
}

// What can be read from a descriptor now, up to its end.
inline std::string read_all(int fd) {
  std::string bytes;
  char chunk[65536];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
    bytes.append(chunk, static_cast<std::size_t>(n));
  return bytes;
}

// A file's bytes (without waiting, should it be a FIFO), empty when it cannot be read.
inline std::string read_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes = read_all(fd);
  ::close(fd);
  return bytes;
}

// Makes or replaces a file with these bytes; false when it cannot.
inline bool write_file(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool whole = bytes.empty() ||
                     ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return whole;
}

}  // namespace fuzz

// Ways for a test's child process (a death test's) to make its own file writes fail as
// a full disk or a locked folder would, and a look at what a folder holds after.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

// From here on a write that would take a file past `bytes` fails with EFBIG (SIGXFSZ
// is ignored, so the write fails instead of the process dying), as on a full disk.
// For a child process only: the limit cannot be raised again.
inline void limit_file_size(rlim_t bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    std::perror("setrlimit");
    std::_Exit(99);
  }
}

// From here on the process runs as the unprivileged user `nobody` when it ran as root,
// so that the permissions of files and folders bind it. For a child process only.
inline void give_up_privileges() {
  if (::geteuid() != 0) return;
  constexpr uid_t nobody = 65534;
  if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
    std::perror("giving up root");
    std::_Exit(99);
  }
}

// The names in a folder, sorted.
inline std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace support

// A file written whole or not at all, on Linux (see whole_file.h): a new file beside
// the old one (never over an existing name), renamed over it once complete, or copied
// into it where a new file could not stand for it (other links to it, another owner);
// with Existing::keep, linked into place, which never replaces a file made there
// meanwhile.
#include <fcntl.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <sys/syscall.h>
#endif
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "whole_file.h"

namespace plat::backend {
namespace {

// Six characters for a name that no other writer is likely to have chosen.
std::string unique_suffix() {
  static std::atomic<std::uint64_t> counter{0};
  // The real time, straight from the kernel: in a headless run the program's clock
  // calls follow the virtual clock, and a read of it there would let time pass.
  // (A web page has no program clock of its own: the C library's call serves.)
  timespec now{};
#ifdef __EMSCRIPTEN__
  clock_gettime(CLOCK_REALTIME, &now);
#else
  ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
#endif
  std::uint64_t x =
      static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(now.tv_sec) << 30 ^
      static_cast<std::uint64_t>(::getpid()) << 40 ^ counter.fetch_add(1) * 0x9E3779B97F4A7C15u;
  // splitmix64's finaliser, so that neighbouring counts give unrelated names
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  x ^= x >> 31;
  static constexpr char symbols[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix;
  for (int i = 0; i < 6; ++i, x /= 62) suffix += symbols[x % 62];
  return suffix;
}

// Makes a new empty file beside `target` (the same folder, `.NAME.XXXXXX`, the name cut
// short enough to fit): its descriptor, or -1 with errno set.
int create_beside(const std::string& target, mode_t mode, std::string& name) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1, 200);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + "." + base + "." + unique_suffix();
    int fd;
    do fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;  // errno is EEXIST
}

}  // namespace

WholeFile::WholeFile(const std::string& path, Existing existing)
    : target_(path), keep_existing_(existing == Existing::keep) {
  struct stat named {};
  const bool exists = ::stat(path.c_str(), &named) == 0;
  const int stat_error = errno;
  struct stat link {};
  // Nothing there at all: not even a link whose file is missing (that is written
  // through, as opening it would).
  const bool nothing_there = !exists && stat_error == ENOENT && ::lstat(path.c_str(), &link) != 0;
  const bool beside =
      !path.empty() && path.back() != '/' && ((exists && S_ISREG(named.st_mode)) || nothing_there);
  if (keep_existing_ && !nothing_there) {
    already_there_ = true;
    open_error_ = reason("cannot open", EEXIST);
    return;
  }
  if (!beside && exists && S_ISFIFO(named.st_mode)) {
    // A FIFO takes the bytes when a reader has it open; with none, opening it would
    // wait until one came, so it is refused at once (ENXIO).
    int fd;
    do fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      open_error_ = reason("cannot open", errno == ENXIO ? ENXIO : errno);
      return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
      open_error_ = reason("cannot open", errno);
      ::close(fd);
    }
    return;
  }
  if (!beside) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) open_error_ = reason("cannot open", errno);
    return;
  }
  mode_t mode = 0666;  // a new file: what opening it would give, under the umask
  if (exists) {
    // Refused where opening it for writing would be: replacing goes round the file's
    // own permission.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      open_error_ = reason("cannot open", errno);
      return;
    }
    // A link is followed: the file it names is replaced, in that file's folder.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      char* resolved = ::realpath(path.c_str(), nullptr);
      if (!resolved) {
        open_error_ = reason("cannot open", errno);
        return;
      }
      target_ = resolved;
      std::free(resolved);
    }
    mode = 0600;  // until it takes the old file's permissions below
  }
  const int fd = create_beside(target_, mode, temporary_);
  if (fd < 0) {
    open_error_ = reason("cannot open", errno);
    temporary_.clear();
    return;
  }
  if (exists) {
    ::fchmod(fd, named.st_mode & 07777);  // at worst it keeps 0600
    // The new file stands for the old one only where it can be the same to everyone
    // who had it: no other name links to the old one, and the new one has its owner
    // and group. Otherwise the new bytes are copied into the old file at commit.
    const bool same_owner = ::fchown(fd, named.st_uid, named.st_gid) == 0 ||
                            (named.st_uid == ::geteuid() && named.st_gid == ::getegid());
    in_place_ = named.st_nlink > 1 || !same_owner;
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    open_error_ = reason("cannot open", errno);
    ::close(fd);
    discard();
  }
}

std::string WholeFile::place() {
  if (!temporary_.empty() && keep_existing_) {
    // link() never replaces: a file made at the path meanwhile is kept.
    if (::link(temporary_.c_str(), target_.c_str()) != 0) {
      const int error = errno;
      already_there_ = error == EEXIST;
      discard();
      return reason("cannot link into place", error);
    }
    discard();  // the name beside it goes; the file stays at the path
  } else if (!temporary_.empty() && in_place_) {
    const std::string error = copy_into_place();
    discard();
    return error;
  } else if (!temporary_.empty()) {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
      const int error = errno;
      discard();
      return reason("cannot rename into place", error);
    }
    temporary_.clear();
  }
  return {};
}

// The whole new file, complete beside the old one, copied into the old one: its links,
// owner and group stay. Only a failure of this copy itself (the disk filling up as it
// writes) can leave the old file part written.
std::string WholeFile::copy_into_place() {
  int from;
  do from = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
  while (from < 0 && errno == EINTR);
  if (from < 0) return reason("cannot copy into place", errno);
  int to;
  do to = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  while (to < 0 && errno == EINTR);
  if (to < 0) {
    const int error = errno;
    ::close(from);
    return reason("cannot copy into place", error);
  }
  int error = 0;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(from, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    for (ssize_t done = 0; done < n && error == 0;) {
      const ssize_t w = ::write(to, chunk + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) error = errno;
      else done += w;
    }
    if (error != 0) break;
  }
  ::close(from);
  if (::close(to) != 0 && error == 0) error = errno;
  return error != 0 ? reason("cannot copy into place", error) : std::string();
}

void WholeFile::discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace plat::backend

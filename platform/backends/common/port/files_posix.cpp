// The backends' file calls on Linux (see files.h): open(2) with O_CLOEXEC, the
// descriptor calls of unistd.h, files compared by device and inode.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "port/files.h"

namespace plat::port {

int open_path(const char* path, Open how) {
  const int flags = how == Open::read ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
  int fd;
  // The mode applies only when O_CREAT makes the file, and the umask trims it. Close-on-exec is
  // set by the open itself, so a fork and exec in another thread cannot slip in before it.
  do fd = ::open(path, flags | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Plain dup would leave close-on-exec off in the copy, and child processes would inherit it.
int duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

long read_some(int fd, char* into, std::size_t size) {
  ssize_t n;
  do n = ::read(fd, into, size);
  while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

long write_some(int fd, const char* from, std::size_t size) {
  ssize_t n;
  do n = ::write(fd, from, size);
  while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

void close_descriptor(int fd) { ::close(fd); }

bool is_directory(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

int standard_stream_named(const char* path) {
  if (std::strcmp(path, "-") == 0) return 1;
  struct stat named {};
  if (::stat(path, &named) != 0) return -1;
  // Standard output is tried first, so a path that both streams write to gives 1.
  for (int fd : {1, 2}) {
    struct stat open {};
    if (::fstat(fd, &open) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino)
      return fd;
  }
  return -1;
}

// This holds for the whole process, and programs started through exec inherit the ignored signal.
void ignore_broken_pipe() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace plat::port

// The backends' file calls on Windows (see files.h): the C runtime's descriptors over
// CreateFileW handles, so a path may be a file or a named pipe (\\.\pipe\NAME), opened
// in binary mode and not inherited; files compared by volume and file index.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>

#include "port/errors_windows.h"
#include "port/files.h"
#include "port/wide_windows.h"

namespace plat::port {
namespace {

bool same_file(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION x, y;
  return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

}  // namespace

int open_path(const char* path, Open how) {
  const std::wstring wide = widen(path);
  const bool read = how == Open::read;
  // A directory opens only with backup semantics: it is opened so that it can be told.
  // For writing, a file is made or emptied (a pipe or a device cannot be emptied: it is
  // opened as it is).
  HANDLE h = CreateFileW(wide.c_str(), read ? GENERIC_READ : GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         read ? OPEN_EXISTING : OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL | (read ? FILE_FLAG_BACKUP_SEMANTICS : 0), nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errno_of(GetLastError());
    return -1;
  }
  if (!read && GetFileType(h) == FILE_TYPE_DISK && !SetEndOfFile(h)) {
    errno = errno_of(GetLastError());
    CloseHandle(h);
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), (read ? _O_RDONLY : 0) | _O_BINARY);
  if (fd < 0) CloseHandle(h);
  return fd;
}

int duplicate(int fd) { return _dup(fd); }

long read_some(int fd, char* into, std::size_t size) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD n = 0;
  if (ReadFile(h, into, static_cast<DWORD>(size), &n, nullptr)) return static_cast<long>(n);
  const DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;  // the writer closed
  errno = errno_of(error);
  return -1;
}

long write_some(int fd, const char* from, std::size_t size) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD n = 0;
  if (WriteFile(h, from, static_cast<DWORD>(size), &n, nullptr)) return static_cast<long>(n);
  errno = errno_of(GetLastError());
  return -1;
}

void close_descriptor(int fd) { _close(fd); }

bool is_directory(int fd) {
  BY_HANDLE_FILE_INFORMATION info;
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return GetFileInformationByHandle(h, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int standard_stream_named(const char* path) {
  if (std::strcmp(path, "-") == 0) return 1;
  // A pipe or a device (\\.\NAME) is never opened to be compared: opening a pipe
  // would take the connection that the channel itself is to have.
  if (std::strncmp(path, "\\\\.\\", 4) == 0) return -1;
  HANDLE named =
      CreateFileW(widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return -1;
  int found = -1;
  for (int fd : {1, 2}) {
    HANDLE open = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (open != INVALID_HANDLE_VALUE && same_file(open, named)) {
      found = fd;
      break;
    }
  }
  CloseHandle(named);
  return found;
}

// A write to a pipe without a reader fails (ERROR_NO_DATA) rather than raising a signal.
void ignore_broken_pipe() {}

}  // namespace plat::port

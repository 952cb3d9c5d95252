// A file written whole or not at all, on Windows (see whole_file.h): a new file beside
// the old one (CreateFileW, never over an existing name), moved over it once complete
// with MoveFileExW and MOVEFILE_REPLACE_EXISTING; with Existing::keep, moved without
// it, so that a file made at the path meanwhile is kept. Windows has no symbolic links
// that programs make in passing, and no FIFOs: a path that is not a regular file (a
// device such as NUL or CON, a named pipe) is written directly.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "port/errors_windows.h"
#include "port/wide_windows.h"
#include "whole_file.h"

namespace plat::backend {
namespace {

// A path as a wide string goes into a buffer of this size, so that committing and
// discarding allocate nothing (discarding runs in the destructor).
constexpr int wide_path_size = 4096;

// Six characters for a name that no other writer is likely to have chosen.
std::string unique_suffix() {
  static std::atomic<std::uint64_t> counter{0};
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  std::uint64_t x = static_cast<std::uint64_t>(now.QuadPart) ^
                    static_cast<std::uint64_t>(GetCurrentProcessId()) << 40 ^
                    counter.fetch_add(1) * 0x9E3779B97F4A7C15u;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  x ^= x >> 31;
  static constexpr char symbols[] = "abcdefghijklmnopqrstuvwxyz0123456789";  // no case clash
  std::string suffix;
  for (int i = 0; i < 6; ++i, x /= 36) suffix += symbols[x % 36];
  return suffix;
}

}  // namespace

WholeFile::WholeFile(const std::string& path, Existing existing)
    : target_(path), keep_existing_(existing == Existing::keep) {
  const std::wstring wide = port::widen(path);
  const DWORD attributes =
      wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  const DWORD missing = exists ? 0 : GetLastError();
  const bool nothing_there =
      !exists && (missing == ERROR_FILE_NOT_FOUND || missing == ERROR_PATH_NOT_FOUND);
  const bool device = path.rfind("\\\\.\\", 0) == 0;
  const bool regular = exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  const bool beside = !path.empty() && path.back() != '/' && path.back() != '\\' && !device &&
                      (regular || nothing_there);
  if (keep_existing_ && !nothing_there) {
    already_there_ = true;
    open_error_ = reason("cannot open", EEXIST);
    return;
  }
  if (!beside) {
    file_ = _wfopen(wide.c_str(), L"wb");
    if (!file_) open_error_ = reason("cannot open", errno);
    return;
  }
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    open_error_ = reason("cannot open", EACCES);  // as opening it for writing would be
    return;
  }
  const std::size_t slash = target_.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string base = target_.substr(slash == std::string::npos ? 0 : slash + 1, 200);
  HANDLE h = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    temporary_ = folder + "." + base + "." + unique_suffix();
    h = CreateFileW(port::widen(temporary_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  }
  if (h == INVALID_HANDLE_VALUE) {
    open_error_ = reason("cannot open", port::errno_of(error));
    temporary_.clear();
    return;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
  file_ = fd < 0 ? nullptr : _fdopen(fd, "wb");
  if (!file_) {
    open_error_ = reason("cannot open", errno);
    if (fd >= 0)
      _close(fd);
    else
      CloseHandle(h);
    discard();
  }
}

std::string WholeFile::place() {
  if (!temporary_.empty()) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (keep_existing_ ? 0 : MOVEFILE_REPLACE_EXISTING);
    wchar_t from[wide_path_size], to[wide_path_size];
    const bool fit = port::widen_into(temporary_, from) && port::widen_into(target_, to);
    if (!fit || !MoveFileExW(from, to, flags)) {
      const int error = fit ? port::errno_of(GetLastError()) : ENAMETOOLONG;
      already_there_ = keep_existing_ && error == EEXIST;
      discard();
      return reason(keep_existing_ ? "cannot link into place" : "cannot rename into place", error);
    }
    temporary_.clear();
  }
  return {};
}

void WholeFile::discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  wchar_t wide[wide_path_size];
  if (!temporary_.empty() && port::widen_into(temporary_, wide)) DeleteFileW(wide);
  temporary_.clear();
}

}  // namespace plat::backend

// A file written whole or not at all: the headless backend's snapshots and the
// platform's image files go through it, so that a write that fails (a full disk, a
// file size limit, a folder that cannot be written) never leaves a truncated file or
// destroys the good one that stood there.
//
// A regular file, or a path where nothing stands yet, is written to a new file beside
// it (in the same folder, named `.NAME.XXXXXX`) that is renamed over the path only once
// every byte is written and flushed; on failure it is removed and the old file stays as
// it was. A file that could not be opened for writing (no write permission) is refused
// before anything is made. A symbolic link to a regular file is followed: the file it
// names is replaced, the link stays. A file that other names link to, or whose owner
// or group the new file cannot be given, is written whole beside it first all the
// same, then copied into it at commit, so that its links, owner and group stay (on
// Linux; only a failure of that copy itself can leave it part written). A FIFO is
// written directly when a reader has it open, and refused at once (ENXIO) when none
// has; anything else (a device such as /dev/stdout or /dev/full) is written directly,
// as it is opened.
//
// A file opened with `Existing::keep` is only ever new: it is written beside the path
// in the same way and linked into place at commit, which fails on a file that is
// there by then (already_there()), so nothing that stands at the path is replaced.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace plat::backend {

class WholeFile {
 public:
  // What becomes of a file that stands at the path: replaced, or kept as it is.
  enum class Existing { replace, keep };

  // Opens the file for writing; check open_error().
  explicit WholeFile(const std::string& path, Existing existing = Existing::replace);
  // Without a successful commit(): closes the file and removes the file beside it.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // The stream to write to; null when the file could not be opened.
  std::FILE* get() const { return file_; }
  // Why the file could not be opened ("cannot open: ..."), or empty when it is open.
  const std::string& open_error() const { return open_error_; }

  // Writes bytes; the first failure is kept, and later writes do nothing.
  void write(const void* data, std::size_t size);
  // Notes a write failure seen by another writer of get() (errno, or 0 for unknown).
  void write_failed(int error);
  bool failed() const { return error_ != 0; }
  // With Existing::keep: a file stood at the path, so nothing was written there.
  bool already_there() const { return already_there_; }

  // Flushes and closes the stream and, when written beside the path, renames the file
  // into place. Empty on success, otherwise the reason ("cannot write: ..."); after a
  // failure nothing of the new file is left and an old file is untouched.
  std::string commit();

 private:
  // The file written beside the path moved into place (the system's part of commit).
  std::string place();
  // Closes the file and removes the file beside the path.
  void discard();
  // The file beside the path copied into the file at the path (where in_place_).
  std::string copy_into_place();
  static std::string reason(const char* what, int error);

  std::FILE* file_ = nullptr;
  std::string target_;     // the file that the new one replaces
  std::string temporary_;  // the new file beside it; empty when written directly
  std::string open_error_;
  int error_ = 0;
  bool keep_existing_ = false;
  bool in_place_ = false;  // the old file takes the new bytes (other links, another owner)
  bool already_there_ = false;
};

}  // namespace plat::backend

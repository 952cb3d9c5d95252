// A real program run headless and driven through its script and reply channels, on
// Windows (see fifo_program.h): the channels are named pipes (\\.\pipe\...) that this
// driver creates and the program opens as a client, the reply channel first. Each wait
// is bounded: the connections by overlapped waits, reads by looking at what a pipe
// holds in short steps.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "fifo_program.h"

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": error " + std::to_string(GetLastError()));
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The server end of a new pipe, inbound (the program writes) or outbound.
HANDLE make_pipe(const std::string& name, bool inbound) {
  HANDLE h = CreateNamedPipeA(name.c_str(),
                              (inbound ? PIPE_ACCESS_INBOUND : PIPE_ACCESS_OUTBOUND) |
                                  FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                              PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 65536, 65536, 0,
                              nullptr);
  if (h == INVALID_HANDLE_VALUE) fail("CreateNamedPipe " + name);
  return h;
}

// Waits at most `ms` for the program to open the pipe.
bool connect_within(HANDLE pipe, DWORD ms) {
  OVERLAPPED o{};
  o.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  bool connected = ConnectNamedPipe(pipe, &o) != 0;
  if (!connected) {
    const DWORD error = GetLastError();
    if (error == ERROR_PIPE_CONNECTED) {
      connected = true;
    } else if (error == ERROR_IO_PENDING) {
      DWORD ignored;
      if (WaitForSingleObject(o.hEvent, ms) == WAIT_OBJECT_0)
        connected = GetOverlappedResult(pipe, &o, &ignored, FALSE) != 0;
      else
        CancelIo(pipe);
    }
  }
  CloseHandle(o.hEvent);
  return connected;
}

// Writes all of it, waiting at most until `deadline`.
bool write_within(HANDLE pipe, const char* data, DWORD size, Clock::time_point deadline) {
  OVERLAPPED o{};
  o.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD written = 0;
  bool ok = WriteFile(pipe, data, size, &written, &o) != 0;
  if (!ok && GetLastError() == ERROR_IO_PENDING) {
    if (WaitForSingleObject(o.hEvent, static_cast<DWORD>(remaining(deadline).count())) ==
        WAIT_OBJECT_0) {
      ok = GetOverlappedResult(pipe, &o, &written, FALSE) != 0;
    } else {
      CancelIo(pipe);
      ok = false;
    }
  }
  CloseHandle(o.hEvent);
  return ok && written == size;
}

}  // namespace

FifoProgram::FifoProgram(const std::vector<std::string>& argv, const std::string& dir,
                         const Settings& settings) {
  (void)dir;  // the pipes have names of their own, outside any folder
  static std::atomic<int> made{0};
  const std::string base = "\\\\.\\pipe\\bgi-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(made++);
  const std::string script = base + "-script", replies = base + "-reply";
  HANDLE reply_pipe = make_pipe(replies, true);
  HANDLE script_pipe = make_pipe(script, false);
  reply_fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(reply_pipe), _O_RDONLY | _O_BINARY);
  script_fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(script_pipe), _O_BINARY);
  Settings env{{"BGI_BACKEND", "headless"}, {"BGI_SCRIPT", script}, {"BGI_REPLY", replies}};
  env.insert(env.end(), settings.begin(), settings.end());
  child_ = std::make_unique<Child>(argv, env);
  // The program opens the reply channel first, then the script; each within 10 s.
  if (!connect_within(reply_pipe, 10000)) {
    _close(script_fd_);
    _close(reply_fd_);
    throw std::runtime_error(argv.at(0) + " did not open its reply channel " + replies);
  }
  if (!connect_within(script_pipe, 10000)) {
    _close(script_fd_);
    _close(reply_fd_);
    throw std::runtime_error(argv.at(0) + " did not open its script " + script);
  }
}

FifoProgram::~FifoProgram() {
  if (script_fd_ >= 0) _close(script_fd_);
  child_.reset();  // kills it if still running
  if (reply_fd_ >= 0) _close(reply_fd_);
}

bool FifoProgram::send(const std::string& lines) {
  if (script_fd_ < 0) return false;
  return write_within(handle_of(script_fd_), lines.data(), static_cast<DWORD>(lines.size()),
                      Clock::now() + 30s);
}

std::string FifoProgram::reply(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    const std::size_t feed = buffer_.find('\n');
    if (feed != std::string::npos) {
      std::string line = buffer_.substr(0, feed);
      buffer_.erase(0, feed + 1);
      return line;
    }
    if (at_end_) return "<eof>";
    HANDLE pipe = handle_of(reply_fd_);
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
      at_end_ = true;  // the program closed its end
      continue;
    }
    if (available == 0) {
      if (remaining(deadline).count() == 0) return "<timeout>";
      Sleep(1);
      continue;
    }
    char chunk[512];
    OVERLAPPED o{};
    o.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD got = 0;
    BOOL ok = ReadFile(pipe, chunk, std::min<DWORD>(available, sizeof chunk), &got, &o);
    if (!ok && GetLastError() == ERROR_IO_PENDING) ok = GetOverlappedResult(pipe, &o, &got, TRUE);
    CloseHandle(o.hEvent);
    if (!ok || got == 0)
      at_end_ = true;
    else
      buffer_.append(chunk, got);
  }
}

void FifoProgram::close_script() {
  if (script_fd_ >= 0) _close(script_fd_);
  script_fd_ = -1;
}

void FifoProgram::close_replies() {
  if (reply_fd_ >= 0) _close(reply_fd_);
  reply_fd_ = -1;
  buffer_.clear();
  at_end_ = true;
}

std::optional<int> FifoProgram::wait_for(std::chrono::milliseconds limit) {
  return child_->wait_for(limit);
}

}  // namespace support

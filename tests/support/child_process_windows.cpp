// Child processes for the tests on Windows (see child_process.h): CreateProcessW with
// an environment block of this process's variables and the launch's, standard streams
// on pipes or NUL, and every child in one job object that kills them when the test
// process ends, however it ends.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "child_process.h"
#include "port/wide_windows.h"

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

using plat::port::widen;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": error " + std::to_string(GetLastError()));
}

// One argument as the C runtime's command-line parser reads it back.
std::wstring quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// The job that every child joins: closed (so its children killed) when this process ends.
HANDLE children_job() {
  static HANDLE job = [] {
    HANDLE j = CreateJobObjectW(nullptr, nullptr);
    if (j) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      SetInformationJobObject(j, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    return j;
  }();
  return job;
}

// A pipe whose read end this process keeps (as a descriptor) and whose write end the
// child inherits.
void make_pipe(int& read_fd, HANDLE& write_end) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) fail("CreatePipe");
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  read_fd = _open_osfhandle(reinterpret_cast<intptr_t>(read_end), _O_RDONLY | _O_BINARY);
}

HANDLE null_device(bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(L"NUL", write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
}

HANDLE inheritable(HANDLE h) {
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, TRUE,
                  DUPLICATE_SAME_ACCESS);
  return copy;
}

// What a pipe holds now, read without waiting; false at its end.
bool read_available(int fd, std::string& into) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD available = 0;
  if (!PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) return false;
  while (available > 0) {
    char chunk[4096];
    DWORD got = 0;
    if (!ReadFile(h, chunk, std::min<DWORD>(available, sizeof chunk), &got, nullptr) || got == 0)
      return false;
    into.append(chunk, got);
    available -= got;
  }
  return true;
}

}  // namespace

std::chrono::milliseconds remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? left : 0ms;
}

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(';', start);
    if (end == std::string::npos) end = dirs.size();
    for (const char* suffix : {"", ".exe"}) {
      const std::string candidate = dirs.substr(start, end - start) + "\\" + name + suffix;
      const DWORD attributes = GetFileAttributesW(widen(candidate).c_str());
      if (end > start && attributes != INVALID_FILE_ATTRIBUTES &&
          (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return candidate;
    }
    start = end + 1;
  }
  return {};
}

Child::Child(const std::vector<std::string>& argv, const Launch& launch) {
  if (argv.empty()) throw std::invalid_argument("Child: empty command");
  // The environment block: this process's variables (less those replaced or dropped),
  // then the launch's, each ending in a 0, the block in another.
  std::wstring block;
  if (wchar_t* own = GetEnvironmentStringsW()) {
    for (const wchar_t* e = own; *e; e += std::wcslen(e) + 1) {
      const std::wstring entry = e;
      const std::wstring key = entry.substr(0, entry.find(L'=', 1));
      if (!launch.drop_prefix.empty() && key.rfind(widen(launch.drop_prefix), 0) == 0) continue;
      bool replaced = false;
      for (const auto& [k, v] : launch.env)
        replaced = replaced || _wcsicmp(widen(k).c_str(), key.c_str()) == 0;
      if (!replaced) block += entry + L'\0';
    }
    FreeEnvironmentStringsW(own);
  }
  for (const auto& [k, v] : launch.env) block += widen(k + "=" + v) + L'\0';
  block += L'\0';

  std::wstring command;
  for (const std::string& a : argv) command += (command.empty() ? L"" : L" ") + quoted(widen(a));

  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput =
      launch.no_input ? null_device(false) : inheritable(GetStdHandle(STD_INPUT_HANDLE));
  start.hStdOutput = inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
  start.hStdError = launch.quiet ? null_device(true) : inheritable(GetStdHandle(STD_ERROR_HANDLE));
  HANDLE out_write = nullptr, err_write = nullptr;
  if (launch.capture) {
    make_pipe(out_fd_, out_write);
    CloseHandle(start.hStdOutput);
    start.hStdOutput = out_write;
  }
  if (launch.out_fd >= 0) {
    CloseHandle(start.hStdOutput);
    start.hStdOutput = inheritable(reinterpret_cast<HANDLE>(_get_osfhandle(launch.out_fd)));
  }
  if (launch.capture_errors) {
    make_pipe(err_fd_, err_write);
    CloseHandle(start.hStdError);
    start.hStdError = err_write;
  }
  PROCESS_INFORMATION info{};
  const BOOL made = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                   CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, block.data(),
                                   nullptr, &start, &info);
  for (HANDLE h : {start.hStdInput, start.hStdOutput, start.hStdError})
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!made) fail("CreateProcess " + argv[0]);
  AssignProcessToJobObject(children_job(), info.hProcess);
  ResumeThread(info.hThread);
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  pid_ = static_cast<pid_t>(info.dwProcessId);
}

Child::~Child() {
  stop();
  if (out_fd_ >= 0) _close(out_fd_);
  if (err_fd_ >= 0) _close(err_fd_);
  if (process_) CloseHandle(static_cast<HANDLE>(process_));
}

// Standard error is a text stream, whose line ends Windows writes as CR LF: the errors
// are kept with LF alone, as the program wrote them.
void Child::read_errors() {
  if (err_fd_ < 0) return;
  std::string chunk;
  const bool open = read_available(err_fd_, chunk);
  for (std::size_t i = 0; i < chunk.size(); ++i)
    if (!(chunk[i] == '\r' && i + 1 < chunk.size() && chunk[i + 1] == '\n')) errors_ += chunk[i];
  if (!open) {
    _close(err_fd_);
    err_fd_ = -1;
  }
}

std::optional<int> Child::wait_for(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  HANDLE process = static_cast<HANDLE>(process_);
  while (!reaped_) {
    // In short steps, reading standard error meanwhile so that the child never waits
    // on a full pipe.
    read_errors();
    const DWORD step = static_cast<DWORD>(std::min<long long>(remaining(deadline).count(), 5));
    if (WaitForSingleObject(process, step) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(process, &code);
      status_ = static_cast<int>(code);
      reaped_ = true;
      break;
    }
    if (remaining(deadline).count() == 0) break;
  }
  if (!reaped_) return std::nullopt;
  while (err_fd_ >= 0) read_errors();
  return status_;
}

std::string Child::output(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  std::string out;
  while (out_fd_ >= 0) {
    if (!read_available(out_fd_, out)) {
      _close(out_fd_);
      out_fd_ = -1;
      break;
    }
    if (remaining(deadline).count() == 0) break;
    Sleep(1);
  }
  return out;
}

void Child::stop() {
  if (reaped_ || !process_) return;
  TerminateProcess(static_cast<HANDLE>(process_), 1);
  WaitForSingleObject(static_cast<HANDLE>(process_), 5000);
  reaped_ = true;
}

Result run(const std::vector<std::string>& argv, std::chrono::milliseconds limit, bool quiet) {
  Child::Launch launch;
  launch.capture = true;
  launch.quiet = quiet;
  Child child(argv, launch);
  Result result;
  result.out = child.output(limit);
  if (const auto status = child.wait_for(limit)) result.status = *status;
  return result;
}

}  // namespace support

// The program's own clock on Linux (see program_clock.h). The library defines the C
// library's clock calls itself, with default visibility: a program linked with
// libbgi.so finds them before the C library's (the library comes first in the
// program's search order), and a program linked with the static library or with the
// library's parts has them in its own executable, pulled in with the headless backend.
// Outside a headless run each call goes straight on to the definition that comes next,
// the C library's (dlsym with RTLD_NEXT); a fully static program, where dlsym finds
// nothing, asks the kernel.
#include <dlfcn.h>
#include <link.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "backend.h"
#include "program_clock.h"

#define BGI_PROGRAM_CLOCK_CALL extern "C" __attribute__((visibility("default")))

namespace plat::backend::program_clock {
namespace {

// What one read of the program's clock lets pass: what a poll that finds nothing does.
constexpr std::int64_t read_step_us = 1000;
constexpr std::int64_t us_per_s = 1000000;
// The moment a headless run starts at unless BGI_START sets another.
constexpr const char* default_start = "2026-09-01T09:00:00";

// ---- the real calls --------------------------------------------------------------------

template <typename Call>
Call next_definition(const char* name) {
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

int real_clock_gettime(clockid_t id, timespec* at) {
  using Call = int (*)(clockid_t, timespec*);
  static const Call call = next_definition<Call>("clock_gettime");
  if (call != nullptr) return call(id, at);
  return static_cast<int>(::syscall(SYS_clock_gettime, id, at));
}

// ---- the start -------------------------------------------------------------------------

// Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
std::int64_t days_from_civil(int year, int month, int day) {
  year -= month <= 2;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = year - era * 400;
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return std::int64_t{era} * 146097 + day_of_era - 719468;
}

bool digits(const char* text, int count, int& value) {
  value = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// YYYY-MM-DDTHH:MM:SS, in UTC, a trailing Z allowed: microseconds from 1970, or -1.
std::int64_t parse_start(const char* text) {
  const std::size_t length = std::strlen(text);
  if (length != 19 && !(length == 20 && text[19] == 'Z')) return -1;
  int year, month, day, hour, minute, second;
  if (!digits(text, 4, year) || text[4] != '-' || !digits(text + 5, 2, month) || text[7] != '-' ||
      !digits(text + 8, 2, day) || text[10] != 'T' || !digits(text + 11, 2, hour) ||
      text[13] != ':' || !digits(text + 14, 2, minute) || text[16] != ':' ||
      !digits(text + 17, 2, second))
    return -1;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  static constexpr int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1970 || month < 1 || month > 12 || day < 1 ||
      day > month_days[month - 1] + (month == 2 && leap) || hour > 23 || minute > 59 || second > 59)
    return -1;
  const std::int64_t seconds =
      days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return seconds * us_per_s;
}

// ---- the state -------------------------------------------------------------------------

enum class Mode { real, virtual_clock };

std::once_flag decided;
std::atomic<Mode> mode{Mode::real};
std::int64_t start_us = 0;  // the virtual clock's 0 on the calendar

// The thread whose reads move the clock: the process's first thread, or the one that
// started the headless backend.
std::atomic<pid_t> clock_thread{0};
Source* source = nullptr;    // the headless backend while it runs (the clock thread's)
std::int64_t before_us = 0;  // what passed outside the backend's runs (the clock thread's)
std::atomic<std::int64_t> published_us{0};  // what other threads read

void read_start() {
  const char* value = std::getenv("BGI_START");
  const char* text = value != nullptr && *value != '\0' ? value : default_start;
  start_us = parse_start(text);
  if (start_us < 0)
    bad_setting(
        "BGI_START=%s: expected a moment YYYY-MM-DDTHH:MM:SS in UTC, from 1970 on (for "
        "example %s)",
        text, default_start);
}

// The backends of this build in the table's order: unset, BGI_BACKEND is the first.
constexpr const char* backends[] = {
#define BGI_BACKEND(name, slow_start) #name,
#define BGI_BACKEND_MODULE(name, slow_start) #name,
#include "backend_list.h"
#undef BGI_BACKEND
#undef BGI_BACKEND_MODULE
};

// Whether this run's backend is the headless one, from the setting alone (the backend
// may not be made yet: a program reads its clock before it opens its window).
bool headless_run() {
  const char* backend = std::getenv("BGI_BACKEND");
  if (backend == nullptr || *backend == '\0') backend = backends[0];
  return std::strcmp(backend, "headless") == 0;
}

// BGI_CLOCK=real keeps the machine's clocks in a headless run (what a benchmark that
// times its own loops needs); unset or "virtual", a headless run's clock is virtual.
bool real_clock_asked() {
  const char* value = std::getenv("BGI_CLOCK");
  if (value == nullptr || *value == '\0' || std::strcmp(value, "virtual") == 0) return false;
  if (std::strcmp(value, "real") == 0) return true;
  bad_setting("BGI_CLOCK=%s: expected real or virtual", value);
}

void decide(bool headless_started) {
  std::call_once(decided, [headless_started] {
    clock_thread.store(static_cast<pid_t>(::getpid()));
    if ((headless_started || headless_run()) && !real_clock_asked()) {
      read_start();
      mode.store(Mode::virtual_clock);
    }
  });
}

bool virtual_run() {
  decide(false);
  return mode.load(std::memory_order_relaxed) == Mode::virtual_clock;
}

bool on_clock_thread() {
  static thread_local const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
  return self == clock_thread.load(std::memory_order_relaxed);
}

std::int64_t clock_thread_now() { return before_us + (source != nullptr ? source->now_us() : 0); }

// ---- whose read it is ------------------------------------------------------------------

// The program's own code: the main executable, and the C++ runtime through which a C++
// program reads std::chrono's clocks. Reads made by the libraries under this one
// (fontconfig's checks of its cache, a sanitizer's allocator) see the virtual clock
// but do not move it, so that what they do never changes when the program's frames
// fall.
struct Span {
  std::uintptr_t from = 0, to = 0;
};
constexpr int max_spans = 16;
Span program_spans[max_spans];
int span_count = 0;
std::once_flag spans_found;

int note_object(dl_phdr_info* info, std::size_t, void* data) {
  int& index = *static_cast<int*>(data);
  const bool main_program = index++ == 0;
  const bool cxx_runtime = info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/libstdc++");
  if (!main_program && !cxx_runtime) return 0;
  for (int i = 0; i < info->dlpi_phnum && span_count < max_spans; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
    const std::uintptr_t from = info->dlpi_addr + segment.p_vaddr;
    program_spans[span_count++] = Span{from, from + segment.p_memsz};
  }
  return 0;
}

bool from_program(const void* caller) {
  std::call_once(spans_found, [] {
    int index = 0;
    ::dl_iterate_phdr(note_object, &index);
  });
  const auto at = reinterpret_cast<std::uintptr_t>(caller);
  for (int i = 0; i < span_count; ++i)
    if (at >= program_spans[i].from && at < program_spans[i].to) return true;
  return false;
}

// One read of the virtual clock: microseconds on the calendar.
std::int64_t read_us(const void* caller) {
  if (!on_clock_thread()) return start_us + published_us.load(std::memory_order_acquire);
  const std::int64_t now = clock_thread_now();
  if (from_program(caller)) {
    if (source != nullptr) {
      source->pass(read_step_us);
    } else {
      before_us += read_step_us;
    }
    publish();
  }
  return start_us + now;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0); }

void to_timespec(std::int64_t us, timespec* at) {
  at->tv_sec = static_cast<time_t>(floor_div(us, us_per_s));
  at->tv_nsec = static_cast<long>((us - floor_div(us, us_per_s) * us_per_s) * 1000);
}

// The clocks that follow the virtual one: the calendar's, and those counted from the
// run's start (the machine's uptime, the process's and thread's processor time).
enum class Kind { calendar, from_start, other };
Kind kind_of(clockid_t id) {
  switch (id) {
    case CLOCK_REALTIME:
    case CLOCK_REALTIME_COARSE:
    case CLOCK_TAI:
      return Kind::calendar;
    case CLOCK_MONOTONIC:
    case CLOCK_MONOTONIC_RAW:
    case CLOCK_MONOTONIC_COARSE:
    case CLOCK_BOOTTIME:
    case CLOCK_PROCESS_CPUTIME_ID:
    case CLOCK_THREAD_CPUTIME_ID:
      return Kind::from_start;
    default:
      return Kind::other;
  }
}

}  // namespace

void attach(Source& clock_source) {
  decide(true);
  clock_thread.store(static_cast<pid_t>(::syscall(SYS_gettid)));
  source = &clock_source;
  if (mode.load() != Mode::virtual_clock && !real_clock_asked()) {
    read_start();
    mode.store(Mode::virtual_clock);
  }
  publish();
}

void detach() {
  if (source == nullptr) return;
  before_us += source->now_us();
  source = nullptr;
  publish();
}

void publish() { published_us.store(clock_thread_now(), std::memory_order_release); }

}  // namespace plat::backend::program_clock

// ---- the calls the program makes -----------------------------------------------------------

using namespace plat::backend::program_clock;

BGI_PROGRAM_CLOCK_CALL time_t time(time_t* at) noexcept {
  if (!virtual_run()) {
    using Call = time_t (*)(time_t*);
    static const Call call = next_definition<Call>("time");
    if (call != nullptr) return call(at);
    timespec now{};
    real_clock_gettime(CLOCK_REALTIME, &now);
    if (at != nullptr) *at = now.tv_sec;
    return now.tv_sec;
  }
  const auto now = static_cast<time_t>(floor_div(read_us(__builtin_return_address(0)), us_per_s));
  if (at != nullptr) *at = now;
  return now;
}

BGI_PROGRAM_CLOCK_CALL clock_t clock() noexcept {
  if (!virtual_run()) {
    using Call = clock_t (*)();
    static const Call call = next_definition<Call>("clock");
    if (call != nullptr) return call();
    timespec used{};
    if (real_clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return static_cast<clock_t>(-1);
    return static_cast<clock_t>(used.tv_sec * CLOCKS_PER_SEC +
                                used.tv_nsec / (1000000000 / CLOCKS_PER_SEC));
  }
  const std::int64_t since_start = read_us(__builtin_return_address(0)) - start_us;
  return static_cast<clock_t>(since_start * CLOCKS_PER_SEC / us_per_s);
}

BGI_PROGRAM_CLOCK_CALL int gettimeofday(timeval* at, void* zone) noexcept {
  if (!virtual_run()) {
    using Call = int (*)(timeval*, void*);
    static const Call call = next_definition<Call>("gettimeofday");
    if (call != nullptr) return call(at, zone);
    return static_cast<int>(::syscall(SYS_gettimeofday, at, zone));
  }
  const std::int64_t us = read_us(__builtin_return_address(0));
  at->tv_sec = static_cast<time_t>(floor_div(us, us_per_s));
  at->tv_usec = static_cast<suseconds_t>(us - floor_div(us, us_per_s) * us_per_s);
  // The zone, an obsolete argument, is UTC's: no minutes west, no daylight saving.
  if (zone != nullptr) std::memset(zone, 0, 2 * sizeof(int));
  return 0;
}

BGI_PROGRAM_CLOCK_CALL int clock_gettime(clockid_t id, timespec* at) noexcept {
  const Kind kind = kind_of(id);
  if (!virtual_run() || kind == Kind::other) return real_clock_gettime(id, at);
  const std::int64_t us = read_us(__builtin_return_address(0));
  to_timespec(kind == Kind::calendar ? us : us - start_us, at);
  return 0;
}

BGI_PROGRAM_CLOCK_CALL int timespec_get(timespec* at, int base) noexcept {
  if (!virtual_run()) {
    using Call = int (*)(timespec*, int);
    static const Call call = next_definition<Call>("timespec_get");
    if (call != nullptr) return call(at, base);
    return base == TIME_UTC && real_clock_gettime(CLOCK_REALTIME, at) == 0 ? base : 0;
  }
  if (base != TIME_UTC) return 0;
  to_timespec(read_us(__builtin_return_address(0)), at);
  return base;
}

// The budget of one input of a fuzz target: processor time and heap growth far below
// libFuzzer's own limits (-timeout 60 s, -rss_limit_mb 2048), which an input that claims
// a huge picture or reads without end stays under: a file of a hundred bytes that costs
// half a second and 400 MB is a fault, though libFuzzer would let it pass.
//
// Over either budget the target stops at once, in the middle of the input, with one
// line that says which budget and a stack trace of where it was (the allocation that
// went over, or the code that was running when the time ran out), then aborts: libFuzzer
// keeps the input as a crash. The time is the process's processor time (every thread's,
// user and system), counted by the kernel (ITIMER_PROF), so a busy machine does not make
// an input slower; the heap is every allocation still live, counted by the sanitizer's
// allocation hooks, its peak during the input compared with what was live at its start.
#pragma once

#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

namespace budget_detail {

inline const char* target = "fuzz";
inline double seconds = 0;
inline double seconds_allowed = 0;       // of the input that runs: seconds and its calls' own
inline std::size_t target_bytes = 0;     // the heap budget of every input
inline std::size_t bytes = 0;            // of the input that runs
inline std::atomic<long long> live{0};   // bytes allocated while the hooks count
inline std::atomic<long long> limit{0};  // live beyond this is over the budget; 0: no input runs
inline std::atomic<long long> peak{0};   // the most live during the input
inline std::atomic<bool> over{false};

// A line on stderr without stdio or the heap: from a signal handler or an allocation.
inline void say(const char* what, double amount, double budget, const char* unit) {
  char line[200];
  const int n = std::snprintf(line, sizeof line,
                              "%s: the input went over its budget: %s %.0f %s (at most %.0f %s)\n",
                              target, what, amount, unit, budget, unit);
  if (n > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(n));
}

inline bool showing() {
  static const bool show = std::getenv("FUZZ_SHOW_BUDGET") != nullptr;
  return show;
}

inline void on_malloc(const volatile void*, std::size_t size) {
  const long long now = live.fetch_add(static_cast<long long>(size), std::memory_order_relaxed) +
                        static_cast<long long>(size);
  if (showing())
    for (long long was = peak.load(); now > was && !peak.compare_exchange_weak(was, now);) {
    }
  const long long most = limit.load(std::memory_order_relaxed);
  if (most == 0 || now <= most || over.exchange(true)) return;
  say("heap growth of",
      static_cast<double>(now - (most - static_cast<long long>(bytes))) / (1 << 20),
      static_cast<double>(bytes) / (1 << 20), "MiB");
  __sanitizer_print_stack_trace();
  std::abort();
}

inline void on_free(const volatile void* p) {
  if (p != nullptr)
    live.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)),
                   std::memory_order_relaxed);
}

inline void on_time_out(int) {
  if (over.exchange(true)) return;
  say("processor time over", seconds_allowed * 1000, seconds_allowed * 1000, "ms");
  __sanitizer_print_stack_trace();
  std::abort();
}

inline void set_timer(double s) {
  itimerval t{};
  t.it_value.tv_sec = static_cast<time_t>(s);
  t.it_value.tv_usec = static_cast<suseconds_t>((s - static_cast<double>(t.it_value.tv_sec)) * 1e6);
  ::setitimer(ITIMER_PROF, &t, nullptr);
}

}  // namespace budget_detail

// Once, in LLVMFuzzerInitialize: the target's name (its messages start with it), and the
// processor time and heap growth that each input may take.
inline void set_budget(const char* target, double seconds, double megabytes) {
  namespace d = budget_detail;
  d::target = target;
  d::seconds = seconds;
  d::target_bytes = static_cast<std::size_t>(megabytes * (1 << 20));
  struct sigaction action {};
  action.sa_handler = d::on_time_out;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGPROF, &action, nullptr);
  __sanitizer_install_malloc_and_free_hooks(d::on_malloc, d::on_free);
}

// One input under the budget: made at the start of LLVMFuzzerTestOneInput, it counts
// until the end of the scope; `megabytes`, when given, is this input's heap budget in
// place of the target's (an input whose own size entitles it to more). With
// FUZZ_SHOW_BUDGET set the budget is not enforced: each input ends with a line of what
// it took and what it may take (to choose a target's budget, or to see by how much an
// input goes over).
class BudgetedInput {
 public:
  explicit BudgetedInput(double megabytes = 0) {
    namespace d = budget_detail;
    d::bytes = megabytes > 0 ? static_cast<std::size_t>(megabytes * (1 << 20)) : d::target_bytes;
    d::seconds_allowed = d::seconds;
    start_ = d::live.load();
    d::peak = start_;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_);
    if (showing()) return;
    d::limit = start_ + static_cast<long long>(d::bytes);
    d::set_timer(d::seconds);
  }
  ~BudgetedInput() {
    namespace d = budget_detail;
    d::set_timer(0);
    d::limit = 0;
    if (!showing()) return;
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    const double ms = (now.tv_sec - cpu_.tv_sec) * 1e3 + (now.tv_nsec - cpu_.tv_nsec) * 1e-6;
    std::fprintf(stderr,
                 "%s: the input took %.1f ms of processor time (at most %.0f), %.2f MiB of heap "
                 "(at most %.0f)\n",
                 d::target, ms, d::seconds_allowed * 1000,
                 static_cast<double>(d::peak.load() - start_) / (1 << 20),
                 static_cast<double>(d::bytes) / (1 << 20));
  }
  BudgetedInput(const BudgetedInput&) = delete;
  BudgetedInput& operator=(const BudgetedInput&) = delete;

  // Adds to this input's budget what a call of it may take by right: the processor time
  // and the heap of a font's glyphs at the size it asked for (which the font keeps for
  // the life of the process).
  static void allow(double megabytes, double seconds) {
    namespace d = budget_detail;
    const auto more = static_cast<long long>(megabytes * (1 << 20));
    d::bytes += static_cast<std::size_t>(more);
    d::seconds_allowed += seconds;
    if (showing()) return;
    d::limit += more;
    itimerval left{};
    ::getitimer(ITIMER_PROF, &left);
    d::set_timer(static_cast<double>(left.it_value.tv_sec) +
                 static_cast<double>(left.it_value.tv_usec) * 1e-6 + seconds);
  }

 private:
  static bool showing() { return budget_detail::showing(); }

  long long start_ = 0;
  timespec cpu_{};
};

}  // namespace fuzz

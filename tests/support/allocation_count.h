// Counts every allocation the test program makes, so that a test can show that a
// drawing call or a frame makes none, and makes allocations fail on demand, so that a
// test can show what a call does when memory runs out at each of its allocations.
// Linking allocation_count.cpp replaces every form of the global operator new and
// delete, so that each allocation matches its release. Allocations through malloc
// (the C libraries': FreeType, fontconfig, stb) are neither counted nor made to fail.
#pragma once

namespace support {

long allocations();

// From now on `n` more allocations succeed and every one after fails (operator new
// throws std::bad_alloc, the nothrow forms return null), until allow_allocations().
void fail_allocations_after(long n);
void allow_allocations();
// Whether an allocation has failed since the last fail_allocations_after.
bool allocation_failed();

// Runs `attempt` with the allocations failing after n = 0, 1, 2, ... successful ones,
// and a last time with none failing: `check(n, failed)` follows each run, outside
// the failing. Returns how many runs had an allocation fail (the call's allocations).
template <typename Attempt, typename Check>
long step_allocation_failures(Attempt&& attempt, Check&& check, long limit = 100000) {
  for (long n = 0; n < limit; ++n) {
    fail_allocations_after(n);
    try {
      attempt();
    } catch (...) {
      allow_allocations();  // so that the test can report what escaped
      throw;
    }
    allow_allocations();
    const bool failed = allocation_failed();
    check(n, failed);
    if (!failed) return n;
  }
  return limit;
}

}  // namespace support

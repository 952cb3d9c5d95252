/*
 * Replaces the global operator new and delete with versions built on malloc and free. The forms of
 * new here share one function, which counts the call and, while a budget is set, refuses it once
 * the budget is spent.
 */
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> count{0};
// Allocations left before they fail; negative: none fails.
std::atomic<long> left{-1};
std::atomic<bool> failed{false};

void* allocate(std::size_t size) {
  ++count;
  // With left at 2, two calls see 2 and 1 and pass; the third sees 0 and fails. The store undoes
  // the step to -1, which would mean no limit.
  if (left.load() >= 0 && left.fetch_sub(1) <= 0) {
    left.store(0);
    failed.store(true);
    return nullptr;
  }
  // malloc(0) may return null, which would look like a failure.
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

long support::allocations() { return count; }

void support::fail_allocations_after(long n) {
  failed.store(false);
  left.store(n);
}

// Leaves `failed` as it is, so that allocation_failed() can still be asked afterwards.
void support::allow_allocations() { left.store(-1); }

bool support::allocation_failed() { return failed.load(); }

void* operator new(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // malloc's blocks, freed by free
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

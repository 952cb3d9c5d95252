// Zeroed memory for bitmaps' pixels: a block handed out already cleared, whose pages a
// large block takes from the system only as they are first touched (memory the system
// hands out zeroed), so that a screen-sized page that a program draws a corner of costs
// that corner alone. `ZeroedAllocator` puts it under a std::vector, whose elements it
// leaves as the memory holds them (zero) instead of writing them.
#pragma once

#include <cstddef>
#include <new>

namespace plat {

// A block of `bytes` bytes, every one zero; nullptr when memory is short. Freed with
// zeroed_free and the same size.
void* zeroed_allocate(std::size_t bytes);
void zeroed_free(void* block, std::size_t bytes);

template <class T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* block = zeroed_allocate(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t n) { zeroed_free(block, n * sizeof(T)); }
  // An element made without a value keeps what the memory holds: zero, when it is new.
  template <class U>
  void construct(U* at) {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(static_cast<Args&&>(args)...);
  }
  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const {
    return true;
  }
};

}  // namespace plat

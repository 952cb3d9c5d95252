// A fixed-capacity first-in first-out ring; it never allocates.
#pragma once

#include <array>
#include <cstddef>

namespace plat {

template <typename T, std::size_t N>
class Ring {
 public:
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == N; }
  std::size_t size() const { return count_; }
  // False (and nothing stored) when full.
  bool push(const T& v) {
    if (full()) return false;
    items_[(head_ + count_) % N] = v;
    ++count_;
    return true;
  }
  T& front() { return items_[head_]; }
  T& back() { return items_[(head_ + count_ - 1) % N]; }
  void pop() {
    head_ = (head_ + 1) % N;
    --count_;
  }
  void clear() { head_ = count_ = 0; }

 private:
  std::array<T, N> items_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace plat

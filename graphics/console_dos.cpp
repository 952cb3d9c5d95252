// The small services of dos.h and alloc.h: randomize and random(n) over the C
// library's generator, and the memory left as a classic program asks for it.
#include <cstdlib>
#include <ctime>

#include "alloc.h"
#include "dos.h"

void randomize() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

// random(num) scales rand() to 0..num - 1 (the high bits, which vary most), as the
// classic one did; random() is the C library's own where it has one.
int bgi_random(int withnumber, int num) {
  if (withnumber == 0) {
#if defined(_WIN32)
    return std::rand();
#else
    return static_cast<int>((random)());
#endif
  }
  if (num <= 1) return 0;
  return static_cast<int>(static_cast<long long>(std::rand()) * num /
                          (static_cast<long long>(RAND_MAX) + 1));
}

unsigned long coreleft() { return 655360ul; }
unsigned long farcoreleft() { return 655360ul; }

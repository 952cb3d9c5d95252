// The program's own clock in a headless run: the C library's clock calls (time, clock,
// gettimeofday, clock_gettime, timespec_get) answer from the virtual clock, counted from
// a fixed start (BGI_START), so that a program that seeds rand from the time or paces
// itself by clock() runs the same way every time. Each read on the program's main
// thread from the program's own code lets 1 ms of virtual time pass, as a poll that
// finds nothing does, so a program that spins on its clock still moves on. Where the
// headless backend does not run, the calls go to the C library as they would without
// this library.
#pragma once

#include <cstdint>

namespace plat::backend::program_clock {

// What the clock follows while the headless backend runs.
class Source {
 public:
  virtual ~Source() = default;
  // The virtual time, in microseconds from the backend's start.
  virtual std::int64_t now_us() = 0;
  // Lets `us` microseconds of virtual time pass (the program read its clock).
  virtual void pass(std::int64_t us) = 0;
};

// The headless backend attaches itself when it starts and detaches when it ends; the
// program's clock then keeps the time it had reached. Called on the program's thread.
void attach(Source& source);
void detach();
// Tells other threads the time the main thread's clock has reached; the backend calls
// it whenever its clock has moved.
void publish();

}  // namespace plat::backend::program_clock

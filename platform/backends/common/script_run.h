// A run of a script on a virtual clock: time passes only in the script's waits and in
// empty polls, each line takes effect when it is read, and the input lines reach the
// program as the events they stand for. The run reads the script and keeps the clock;
// the window's lines (resize, minimise, restore, expose) act on a window held in
// memory (memory_window.h) of the backend that it drives (its host), which hands up
// the events and keeps the snapshots and replies. Input, window and snapshot lines go
// to the window that the last `window` line named, else to the program's current one. The headless
// backend runs its BGI_SCRIPT this way, and a web page given a script runs it the same way, so that
// both see the same input at the same moments.
#pragma once

#include <cstdint>
#include <string>

#include "backend.h"
#include "memory_window.h"
#include "script.h"

namespace plat::backend::script {

// What a run asks of the backend it drives.
class Host {
 public:
  virtual ~Host() = default;
  // An input line's event (a key, the pointer, the close box), to be handed up.
  virtual void script_event(const Event& event) = 0;
  // The surface of window `window` (or the page it was last repainted from) kept at
  // `path`; false when there is nothing to keep (no such window, or a minimised one).
  virtual bool script_snap(int window, const std::string& path, bool page) = 0;
  // One line of the run's replies (snap PATH, sync MS).
  virtual void script_reply(const std::string& line) = 0;
};

class Run {
 public:
  // `named` names the script where the run says it is used up ("BGI_SCRIPT=PATH").
  Run(Reader reader, std::string named, Host& host, MemoryWindows& windows);

  std::int64_t now_us() const { return now_; }
  long lines_read() const { return script_.lines_read(); }
  // Reads lines until a wait or the end of the script (none after a `close` until the
  // program waits).
  void poll();
  // Reads lines until the deadline passes in a wait, or lines handed events up. A
  // script wait that ends at the deadline itself has its next lines read before the
  // program goes on. A script used up before the deadline ends the program (status 3).
  void wait(std::int64_t deadline_us);
  void idle() { wait(now_ + 1000); }
  // Lets time pass outside a wait (the program read its own clock): no line is read;
  // the lines that fall due meanwhile are read at the program's next poll or wait.
  void pass(std::int64_t us) {
    now_ += us;
    if (waiting_ && now_ >= wait_end_) waiting_ = false;
  }

 private:
  bool run_next_line();
  [[noreturn]] void used_up();
  void emit(const Event& event);

  void run(const Nothing&) {}
  void run(const Wait& command);
  void run(const Keys& command);
  void run(const Hold& command);
  void run(const Pointer& command);
  // The window's lines hand up the window's event, when there is one.
  void run(const Resize& command) {
    if (MemoryWindow* w = target()) events_handed_ += w->resize(command.width, command.height);
  }
  void run(const Minimize&) {
    if (MemoryWindow* w = target()) events_handed_ += w->minimise();
  }
  void run(const Restore&) {
    if (MemoryWindow* w = target()) events_handed_ += w->restore();
  }
  void run(const Expose&) {
    if (MemoryWindow* w = target()) events_handed_ += w->expose();
  }
  void run(const Close& command);
  void run(const Snap& command);
  void run(const Target& command) { named_window_ = command.window; }
  void run(const Sync& command);

  // The number of the window the lines go to now, and that window when it is open.
  int target_number() const { return named_window_ >= 0 ? named_window_ : windows_.active(); }
  MemoryWindow* target() const { return windows_.find(target_number()); }

  Host& host_;
  MemoryWindows& windows_;
  int named_window_ = -1;  // -1: the program's current window
  Reader script_;
  std::string named_;
  std::int64_t now_ = 0;
  bool waiting_ = false;  // a `wait` line is in progress until wait_end_
  std::int64_t wait_end_ = 0;
  long events_handed_ = 0;
  bool after_close_ = false;  // `close` was read: poll reads no line until the next wait
};

}  // namespace plat::backend::script

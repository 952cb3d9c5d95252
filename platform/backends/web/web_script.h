// A page's program driven by a script, in the headless backend's script language, on
// a virtual clock: the same input at the same moments as a headless run of the same
// script, so that what the canvas shows can be compared with that run's snapshots.
// The run reads the script, keeps the clock and hands its commands to the backend
// (the host), which puts them into the page: events up to the program, the canvas
// resized, exposed or snapped.
#pragma once

#include <cstdint>
#include <string>

#include "../headless/script.h"
#include "backend.h"

namespace plat::backend {

// What a scripted run asks of the backend it drives.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual void script_event(const Event& event) = 0;
  // These hand up the window's event themselves, and are true when they did. The
  // client area becomes width by height (the surface keeps what fits); minimised (0 by
  // 0) and back; cleared to black and in need of repainting.
  virtual bool script_resize(int width, int height) = 0;
  virtual bool script_minimize() = 0;
  virtual bool script_restore() = 0;
  virtual bool script_expose() = 0;
  virtual bool script_window_open() const = 0;
  // The canvas (or the page it was last repainted from) kept under `name`; false when
  // there is nothing to keep (a minimised window).
  virtual bool script_snap(const std::string& name, bool page) = 0;
  // One line of the run's replies (snap NAME, sync MS).
  virtual void script_reply(const std::string& line) = 0;
};

// The clock and the input of a scripted run: now, poll, wait and idle as the headless
// backend's, with the script given as text.
class ScriptedRun {
 public:
  ScriptedRun(std::string text, ScriptHost& host);

  std::int64_t now_us() const { return now_; }
  void poll();
  void wait(std::int64_t deadline_us);
  void idle() { wait(now_ + 1000); }

 private:
  bool run_next_line();
  [[noreturn]] void used_up();
  void emit(const Event& event);

  void run(const script::Nothing&) {}
  void run(const script::Wait& command);
  void run(const script::Keys& command);
  void run(const script::Pointer& command);
  void run(const script::Resize& command) {
    events_handed_ += host_.script_resize(command.width, command.height);
  }
  void run(const script::Minimize&) { events_handed_ += host_.script_minimize(); }
  void run(const script::Restore&) { events_handed_ += host_.script_restore(); }
  void run(const script::Expose&) { events_handed_ += host_.script_expose(); }
  void run(const script::Close& command);
  void run(const script::Snap& command);
  void run(const script::Sync& command);

  ScriptHost& host_;
  script::Reader script_;
  std::int64_t now_ = 0;
  bool waiting_ = false;  // a `wait` line is in progress until wait_end_
  std::int64_t wait_end_ = 0;
  long events_handed_ = 0;
  bool after_close_ = false;  // `close` was read: poll reads no line until the next wait
};

}  // namespace plat::backend

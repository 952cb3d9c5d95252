// The window events of a fuzz target: a script source in the process that hands the
// headless backend the lines the target queues, one a read, and `wait 1` when there
// are none, so that the program's waits let virtual time pass and never block or end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "graphics.h"
#include "inspect.h"  // whether the program has closed its window
#include "script.h"   // the script source in this process

namespace fuzz {

class Feed final : public plat::backend::script::Source {
 public:
  long read(char* into, std::size_t size) override {
    std::string line = "wait 1\n";
    if (lines_.empty()) {
      ++idles_;
    } else {
      line = std::move(lines_.front());
      lines_.pop_front();
    }
    const std::size_t n = std::min(size, line.size());
    std::memcpy(into, line.data(), n);
    return static_cast<long>(n);
  }
  // Queues a line (without its line feed); with FUZZ_SHOW set, prints it.
  void push(std::string line) {
    static const bool show = std::getenv("FUZZ_SHOW") != nullptr;
    if (show) std::fprintf(stderr, "event %s\n", line.c_str());
    lines_.push_back(std::move(line) + "\n");
    untaken_ = true;
  }
  bool empty() const { return lines_.empty(); }
  // Lines were queued since the library last took every event: some may have been read
  // since (the queue is empty again), and not yet handled.
  bool untaken() const { return untaken_; }
  // Forgets the lines not read yet (those queued for a window the program closed).
  void clear() {
    lines_.clear();
    untaken_ = false;
  }
  long idles() const { return idles_; }

  // Waits until the backend has read every queued line (it asked for one more after
  // them) and the library has handled what they brought. A wait in a window the program
  // has closed sleeps instead (the console's delay), so it waits no more then.
  void take_events() {
    const long before = idles_;
    for (int i = 0; i < 1000 && (!empty() || idles_ == before); ++i) {
      delay(1);
      if (bgi::inspect::opening().closedbyprogram) return;
    }
    delay(1);
    untaken_ = false;
  }

  // Before the library's first call: this feed becomes the headless backend's script.
  static Feed& provide() {
    auto source = std::make_unique<Feed>();
    Feed& feed = *source;
    plat::backend::script::provide_source(std::move(source));
    return feed;
  }

 private:
  std::deque<std::string> lines_;
  long idles_ = 0;
  bool untaken_ = false;
};

}  // namespace fuzz

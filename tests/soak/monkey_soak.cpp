// monkey_soak: a game played headless by a monkey for many virtual hours, its memory
// watched as it goes.
//
//   monkey_soak PROGRAM HOURS [SEED]
//
// The monkey sends bursts of random input through the script FIFO: keys (letters,
// digits, Space, Enter, arrows, function keys; never N or Esc, which would answer the
// games' "play again?" with no and end the run), pointer moves, clicks of either
// button, presses and releases, double clicks, now and then the window minimised and
// restored, uncovered (expose) or resized and put back, each input after a random
// pause of 5 to 400 ms. Between bursts it leaves the keyboard for a while: mostly
// seconds, sometimes minutes, now and then an hour or two, first pressing Q twice (a
// game goes to its "play again?" question) and Y after. Virtual time makes the hours
// cheap. After each burst a `sync` gives the virtual time and the program's resident
// memory is read (VmRSS of /proc/PID/status). At the end it clicks the close box: the
// program must end with status 0.
//
// The memory must level off: the most resident memory of the run's second half may
// exceed the most of its first half by at most 2 MiB. The run prints its samples'
// curve (about 20 points), the peak and the end; status 1 when a check fails.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "headless_session.h"

namespace {

struct Sample {
  double hours;
  long rss_kib;
};

long resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

class Monkey {
 public:
  Monkey(unsigned seed, int width, int height) : random_(seed), width_(width), height_(height) {}

  // One burst of input, each line followed by its pause.
  std::string burst() {
    std::string lines;
    for (int n = pick(20, 200); n > 0; --n) {
      lines += input();
      lines += "wait " + std::to_string(pick(5, 400)) + "\n";
      ++inputs_;
    }
    return lines;
  }

  // Away from the keyboard: mostly seconds, sometimes minutes, now and then hours.
  std::string away() {
    const int roll = pick(0, 99);
    if (roll < 60) return "wait " + std::to_string(pick(1000, 30000)) + "\n";
    const long ms = roll < 90 ? pick(60, 1800) * 1000L : pick(3600, 7200) * 1000L;
    return "key q\nwait 200\nkey q\nwait " + std::to_string(ms) + "\nkey y\nwait 500\n";
  }

  long inputs() const { return inputs_; }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string point() {
    return std::to_string(pick(-20, width_ + 20)) + " " + std::to_string(pick(-20, height_ + 20));
  }

  std::string input() {
    static const char* const named[] = {"Space", "Enter", "Left", "Right", "Up",  "Down",
                                        "Home",  "End",   "F1",   "F5",    "Tab", "Backspace"};
    static const std::string letters =
        "abcdefghijklmopqrstuvwxyzABCDEFGHIJKLMOPQRSTUVWXYZ0123456789";
    const int roll = pick(0, 999);
    if (roll < 300) return "key " + std::string(1, letters[pick(0, letters.size() - 1)]) + "\n";
    if (roll < 380) return "key y\n";
    if (roll < 450) return std::string("key ") + named[pick(0, 11)] + "\n";
    if (roll < 650) return "move " + point() + "\n";
    if (roll < 850) return "click " + point() + (pick(0, 3) == 0 ? " right" : "") + "\n";
    if (roll < 900)
      return "press " + point() + "\nwait " + std::to_string(pick(10, 300)) + "\nrelease " +
             point() + "\n";
    if (roll < 960) return "dblclick " + point() + "\n";
    if (roll < 975) return "expose\n";
    if (roll < 990) return "minimize\nwait " + std::to_string(pick(10, 5000)) + "\nrestore\n";
    return "resize " + std::to_string(pick(100, 1000)) + " " + std::to_string(pick(100, 800)) +
           "\nwait " + std::to_string(pick(10, 500)) + "\nresize " + std::to_string(width_) + " " +
           std::to_string(height_) + "\n";
  }

  std::mt19937 random_;
  int width_, height_;
  long inputs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: monkey_soak PROGRAM HOURS [SEED]\n");
    return 2;
  }
  const std::string program = argv[1];
  const double hours = std::atof(argv[2]);
  const unsigned seed = argc == 4 ? static_cast<unsigned>(std::atol(argv[3])) : 1u;
  const std::string name = program.substr(program.rfind('/') + 1);
  try {
    support::HeadlessSession session(program);
    // The window's client size, from a first snapshot.
    session.send("wait 100");
    const support::Image first = session.snap();
    Monkey monkey(seed, first.width, first.height);

    std::vector<Sample> samples;
    double now_hours = 0;
    long bursts = 0;
    while (now_hours < hours) {
      session.send(monkey.burst() + monkey.away());
      now_hours = session.sync() / 3.6e6;
      samples.push_back({now_hours, resident_kib(session.pid())});
      ++bursts;
    }
    session.send("close");
    const std::optional<int> status = session.finish(std::chrono::seconds(60));

    const std::size_t half = samples.size() / 2;
    long first_half = 0, second_half = 0, peak = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      (i < half ? first_half : second_half) =
          std::max(i < half ? first_half : second_half, samples[i].rss_kib);
      peak = std::max(peak, samples[i].rss_kib);
    }
    std::printf("monkey_soak %s: %.1f virtual hours, %ld bursts, %ld inputs, seed %u\n",
                name.c_str(), now_hours, bursts, monkey.inputs(), seed);
    std::printf("monkey_soak %s: resident memory (virtual hours: KiB):", name.c_str());
    const std::size_t step = (samples.size() + 19) / 20;
    for (std::size_t i = 0; i < samples.size(); i += step)
      std::printf(" %.1f:%ld", samples[i].hours, samples[i].rss_kib);
    std::printf(" %.1f:%ld\n", samples.back().hours, samples.back().rss_kib);
    std::printf(
        "monkey_soak %s: first %ld KiB, peak %ld KiB, final %ld KiB; most of the first "
        "half %ld KiB, of the second %ld KiB\n",
        name.c_str(), samples.front().rss_kib, peak, samples.back().rss_kib, first_half,
        second_half);

    bool ok = true;
    if (samples.size() >= 4 && second_half > first_half + 2048) {
      std::printf("monkey_soak %s: FAILED: the memory grows on (%ld KiB more in the second half)\n",
                  name.c_str(), second_half - first_half);
      ok = false;
    }
    if (!status || *status != 0) {
      std::printf(
          "monkey_soak %s: FAILED: the close box did not end the program with status 0 "
          "(%s)\n",
          name.c_str(), status ? std::to_string(*status).c_str() : "still running");
      ok = false;
    }
    if (ok) std::printf("monkey_soak %s: ok\n", name.c_str());
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::printf("monkey_soak %s: FAILED: %s\n", name.c_str(), e.what());
    return 1;
  }
}

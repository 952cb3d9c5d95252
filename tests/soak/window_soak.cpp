// window_soak: a game in a real window (the SDL backend) under an X server of its
// own (Xvfb), played with random input through xdotool for a while, then closed with
// its close box.
//
//   window_soak PROGRAM SECONDS [SEED]
//
// The input: keys (letters, digits, Space, Return, arrows, function keys; never N or
// Escape, which would answer "play again?" with no and end the game early), pointer
// moves and clicks of either button inside the window, each after a pause of 5 to
// 150 ms. Every second the program's resident memory (VmRSS) is read. At the end the
// close box is clicked (WM_DELETE_WINDOW, as a window manager sends it): the program
// must end with status 0 within 10 s. Status 1 when it does not, or ends earlier;
// status 77 when Xvfb is not installed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "x_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

long resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: window_soak PROGRAM SECONDS [SEED]\n");
    return 2;
  }
  const std::string program = argv[1];
  const int seconds = std::atoi(argv[2]);
  const unsigned seed = argc == 4 ? static_cast<unsigned>(std::atol(argv[3])) : 1u;
  const std::string name = program.substr(program.rfind('/') + 1);
  if (!support::XServer::available()) {
    std::printf("window_soak %s: skipped: no Xvfb\n", name.c_str());
    return 77;
  }
  try {
    support::XServer server;
    support::Child game({program}, {{"BGI_BACKEND", "sdl"}});
    const auto window = server.wait_window("Windows BGI");
    if (!window) {
      std::printf("window_soak %s: FAILED: no window\n", name.c_str());
      return 1;
    }
    const std::string id = std::to_string(window->id);
    server.xdotool({"windowfocus", "--sync", id});

    std::mt19937 random(seed);
    auto pick = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    static const char* const keys[] = {"space", "Return", "Left", "Right", "Up", "Down",
                                       "F1",    "F5",     "Tab",  "y",     "q",  "g",
                                       "c",     "a",      "z",    "1",     "7",  "BackSpace"};
    long inputs = 0, first = -1, peak = 0, last = 0;
    const auto start = Clock::now(), end = start + std::chrono::seconds(seconds);
    auto next_sample = start;
    while (Clock::now() < end) {
      if (game.wait_for(0ms)) {
        std::printf("window_soak %s: FAILED: the program ended during the soak\n", name.c_str());
        return 1;
      }
      const int roll = pick(0, 99);
      const std::string x = std::to_string(pick(0, window->width - 1));
      const std::string y = std::to_string(pick(0, window->height - 1));
      if (roll < 45) {
        server.xdotool({"key", keys[pick(0, 17)]});
      } else if (roll < 70) {
        server.xdotool({"mousemove", "--window", id, x, y});
      } else {
        server.xdotool({"mousemove", "--window", id, x, y, "click", roll < 92 ? "1" : "3"});
      }
      ++inputs;
      std::this_thread::sleep_for(std::chrono::milliseconds(pick(5, 150)));
      if (Clock::now() >= next_sample) {
        last = resident_kib(game.pid());
        if (first < 0) first = last;
        peak = std::max(peak, last);
        next_sample += 1s;
      }
    }
    server.request_close(window->id);
    const std::optional<int> status = game.wait_for(10s);
    std::printf(
        "window_soak %s: %d s, %ld inputs, seed %u; resident memory first %ld KiB, peak "
        "%ld KiB, last %ld KiB\n",
        name.c_str(), seconds, inputs, seed, first, peak, last);
    if (!status || *status != 0) {
      std::printf(
          "window_soak %s: FAILED: the close box did not end the program with status 0 "
          "(%s)\n",
          name.c_str(), status ? std::to_string(*status).c_str() : "still running");
      return 1;
    }
    std::printf("window_soak %s: ok\n", name.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::printf("window_soak %s: FAILED: %s\n", name.c_str(), e.what());
    return 1;
  }
}

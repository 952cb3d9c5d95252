// The file that SDL's disk audio driver writes (SDL_AUDIODRIVER=disk, to
// SDL_DISKAUDIOFILE): its 16-bit samples, waiting for it to grow, and what a square
// wave's samples say.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace tone_file {

using namespace std::chrono_literals;

// Points SDL's audio at the disk driver writing `path`.
inline void use_disk_driver(const std::string& path) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
}

// What the device has written so far, in samples.
inline std::uintmax_t samples_in(const std::string& path) {
  std::error_code e;
  const std::uintmax_t bytes = std::filesystem::file_size(path, e);
  return e ? 0 : bytes / sizeof(std::int16_t);
}

// Waits until the file holds at least `count` samples (bounded: a device that writes
// nothing fails the test instead of hanging it).
inline bool grows_to(const std::string& path, std::uintmax_t count) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (samples_in(path) < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

inline std::vector<std::int16_t> samples_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::int16_t> samples(samples_in(path));
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
  return samples;
}

// A tone followed by silence: where the first and the last sound are (the device plays
// silence before the tone starts, for as long as opening it took, and after it ends),
// and the rising edges between.
struct Wave {
  std::size_t begin = 0;           // the first sample that is not silence
  std::size_t end = 0;             // one past the last sample that is not silence
  std::vector<std::size_t> rises;  // samples where the level goes from low to high
  bool silent_inside = false;      // a sample of silence between `begin` and `end`
  double mean_period() const {
    return rises.size() < 2 ? 0.0
                            : static_cast<double>(rises.back() - rises.front()) /
                                  static_cast<double>(rises.size() - 1);
  }
};

inline Wave wave_of(const std::vector<std::int16_t>& samples) {
  Wave w;
  w.end = samples.size();
  while (w.end > 0 && samples[w.end - 1] == 0) --w.end;
  while (w.begin < w.end && samples[w.begin] == 0) ++w.begin;
  w.silent_inside = std::count(samples.begin() + w.begin, samples.begin() + w.end, 0) != 0;
  for (std::size_t i = w.begin + 1; i < w.end; ++i)
    if (samples[i - 1] < 0 && samples[i] > 0) w.rises.push_back(i);
  return w;
}

}  // namespace tone_file

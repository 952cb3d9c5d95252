// The SDL backend's tone through SDL's audio, without a display: SDL's disk audio
// driver writes the samples to a file, in which the square wave's period and level and
// the silence after it are checked.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "backends/sdl/tone.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;
using plat::backend::SquareTone;

// What the device has written so far, in samples.
std::uintmax_t samples_in(const std::string& path) {
  std::error_code e;
  const std::uintmax_t bytes = std::filesystem::file_size(path, e);
  return e ? 0 : bytes / sizeof(std::int16_t);
}

// Waits until the file holds at least `count` samples (bounded: a device that writes
// nothing fails the test instead of hanging it).
bool grows_to(const std::string& path, std::uintmax_t count) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (samples_in(path) < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

std::vector<std::int16_t> samples_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::int16_t> samples(samples_in(path));
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
  return samples;
}

TEST(SdlTone, PlaysASquareWaveOfTheFrequencyThenSilence) {
  struct ToneCase {
    int hz;
    double period;  // samples per period
  };
  const ToneCase cases[] = {
      {441, 100.0},    // a whole number of samples
      {1000, 44.1},    // periods of 44 and 45 samples, 44.1 on average
      {30000, 2.0},    // above half the sample rate: half the sample rate
  };
  constexpr std::uintmax_t buffer = 512;  // the device's samples per callback
  for (const ToneCase& c : cases) {
    SCOPED_TRACE(c.hz);
    support::TempDir dir;
    const std::string file = dir.file("tone.raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
      SquareTone tone;
      tone.play(c.hz);
      ASSERT_TRUE(grows_to(file, 20 * buffer)) << "the disk driver wrote nothing";
      tone.play(0);
      ASSERT_TRUE(grows_to(file, samples_in(file) + 4 * buffer));
    }
    const std::vector<std::int16_t> samples = samples_of(file);

    // Only the two levels and silence; the wave first, then silence to the end.
    const std::set<int> levels(samples.begin(), samples.end());
    EXPECT_EQ(levels, (std::set<int>{-SquareTone::amplitude, 0, SquareTone::amplitude}));
    std::size_t last = samples.size();
    while (last > 0 && samples[last - 1] == 0) --last;
    EXPECT_GE(samples.size() - last, 2 * buffer) << "no silence after the tone";
    EXPECT_EQ(std::count(samples.begin(), samples.begin() + last, 0), 0)
        << "silence inside the tone";

    // The period: from one rising edge to the next, whole samples around the exact one,
    // and the exact one on average.
    std::vector<std::size_t> rises;
    for (std::size_t i = 1; i < last; ++i)
      if (samples[i - 1] < 0 && samples[i] > 0) rises.push_back(i);
    ASSERT_GE(rises.size(), 50u);
    for (std::size_t i = 1; i < rises.size(); ++i) {
      const double d = static_cast<double>(rises[i] - rises[i - 1]);
      EXPECT_TRUE(d == std::floor(c.period) || d == std::ceil(c.period)) << d;
    }
    const double mean = static_cast<double>(rises.back() - rises.front()) /
                        static_cast<double>(rises.size() - 1);
    EXPECT_NEAR(mean, c.period, 0.01);
  }
}

}  // namespace

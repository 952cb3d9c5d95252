// The SDL backend's tone through SDL's audio, without a display: SDL's disk audio
// driver writes the samples to a file, in which the square wave's period and levels and
// the silence after it are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <set>

#include "backends/sdl/tone.h"
#include "temp_dir.h"
#include "tone_file.h"

namespace {

using plat::backend::SquareTone;
using namespace tone_file;

TEST(SdlTone, PlaysASquareWaveOfTheFrequencyThenSilence) {
  struct ToneCase {
    int hz;
    double period;  // samples per period
  };
  const ToneCase cases[] = {
      {441, 100.0},  // a whole number of samples
      {1000, 44.1},  // periods of 44 and 45 samples, 44.1 on average
      {30000, 2.0},  // above half the sample rate: half the sample rate
  };
  constexpr std::uintmax_t buffer = 512;  // the device's samples per callback
  for (const ToneCase& c : cases) {
    SCOPED_TRACE(c.hz);
    support::TempDir dir;
    const std::string file = dir.file("tone.raw");
    use_disk_driver(file);
    {
      SquareTone tone;
      tone.play(c.hz);
      ASSERT_TRUE(grows_to(file, 20 * buffer)) << "the disk driver wrote nothing";
      tone.play(0);
      ASSERT_TRUE(grows_to(file, samples_in(file) + 4 * buffer));
    }
    const std::vector<std::int16_t> samples = samples_of(file);

    // Only the two levels and silence: the wave (after the silence the device plays
    // while it opens), then silence to the end.
    const std::set<int> levels(samples.begin(), samples.end());
    EXPECT_EQ(levels, (std::set<int>{-SquareTone::amplitude, 0, SquareTone::amplitude}));
    const Wave wave = wave_of(samples);
    EXPECT_GE(samples.size() - wave.end, 2 * buffer) << "no silence after the tone";
    EXPECT_FALSE(wave.silent_inside);

    // The period: from one rising edge to the next, whole samples around the exact one,
    // and the exact one on average.
    ASSERT_GE(wave.rises.size(), 50u);
    for (std::size_t i = 1; i < wave.rises.size(); ++i) {
      const double d = static_cast<double>(wave.rises[i] - wave.rises[i - 1]);
      EXPECT_TRUE(d == std::floor(c.period) || d == std::ceil(c.period)) << d;
    }
    EXPECT_NEAR(wave.mean_period(), c.period, 0.01);
  }
}

// Without a sound device (ALSA on a machine with no sound card, as here and on most
// servers), the sound libraries' own lines stay off stderr: one line of the program's
// says that sound plays nothing, once, however many tones follow.
TEST(SdlTone, WithoutADeviceOneLineSaysSo) {
  if (std::FILE* cards = std::fopen("/proc/asound/cards", "r")) {
    char line[64] = "";
    const bool none = std::fgets(line, sizeof line, cards) == nullptr ||
                      std::string(line).find("no soundcards") != std::string::npos;
    std::fclose(cards);
    if (!none) GTEST_SKIP() << "this machine has a sound card";
  }
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  ::testing::internal::CaptureStderr();
  {
    SquareTone tone;
    tone.play(440);
    tone.play(880);
    tone.play(0);
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("sound: no sound device (", 0), 0u) << said;
}

}  // namespace

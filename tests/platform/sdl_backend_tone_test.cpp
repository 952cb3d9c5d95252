// The SDL backend's tone and silence through its interface, on a fresh X server, with
// SDL's disk audio driver writing what the sound device plays.
#include <gtest/gtest.h>

#include "backend.h"
#include "temp_dir.h"
#include "tone_file.h"
#include "x_server.h"

namespace {

using namespace tone_file;

TEST(SdlBackendTone, ToneThenSilenceReachTheSoundDevice) {
  support::XServer server;
  support::TempDir dir;
  const std::string file = dir.file("tone.raw");
  use_disk_driver(file);
  {
    const auto backend = plat::backend::make_sdl();
    EXPECT_EQ(samples_in(file), 0u) << "the device opened before the first tone";
    backend->tone(441);
    ASSERT_TRUE(grows_to(file, 10000));
    backend->silence();
    ASSERT_TRUE(grows_to(file, samples_in(file) + 2048));
  }
  const Wave wave = wave_of(samples_of(file));
  EXPECT_FALSE(wave.silent_inside);
  EXPECT_GE(samples_of(file).size() - wave.end, 1024u);
  ASSERT_GE(wave.rises.size(), 50u);
  EXPECT_DOUBLE_EQ(wave.mean_period(), 100.0);  // 44100 samples a second at 441 Hz
}

}  // namespace

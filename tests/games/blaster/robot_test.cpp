// Robots on the real binary, headless: they see only snapshots of the window and act
// through the pointer, its buttons and keys. One wins the game with shots alone,
// through the warning screen and the last phase; one loses it under the enemy's fire.
#include "robot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "headless_session.h"
#include "sight.h"

namespace {

using blastertest::against_reference;
using blastertest::Outcome;
using support::HeadlessSession;

const std::string blaster = BGI_BUILD_DIR "/games/blaster/blaster";

void through_the_intro(HeadlessSession& s) {
  s.send("wait 100\nkey a\nwait 100\nkey a\nwait 100\nmove 400 300\nkey a\n");
}

TEST(BlasterRobot, WinsWithShotsAloneThroughTheLastPhase) {
  const auto start = std::chrono::steady_clock::now();
  HeadlessSession s(blaster, "800x600");
  through_the_intro(s);
  const Outcome out = blastertest::play_to_win(s, 400);
  const double real_s =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("the robot's game: %d shots, %d frames, %.1f s of virtual time, %.1f s real\n",
              out.shots, out.frames, out.virtual_ms / 1000, real_s);
  ::testing::Test::RecordProperty("shots", out.shots);
  ::testing::Test::RecordProperty("virtual_ms", static_cast<int>(out.virtual_ms));
  ::testing::Test::RecordProperty("real_ms", static_cast<int>(real_s * 1000));
  ASSERT_TRUE(out.won) << out.note << (out.lost ? "the game was lost" : "");
  EXPECT_TRUE(out.warned) << "won without the last phase";
  EXPECT_EQ(against_reference(s.snap(), "winning"), "");
  s.send("key x\nwait 100\nkey n\nwait 100\nkey x\n");
  EXPECT_EQ(s.finish(), 0);
}

// Nine hits end the game: the prompt comes over the last frame, which still shows
// the health from before its hits.
TEST(BlasterRobot, LosesUnderTheFire) {
  HeadlessSession s(blaster, "800x600");
  through_the_intro(s);
  const Outcome out = blastertest::play_to_lose(s, 400);
  ASSERT_TRUE(out.lost) << out.note;
  EXPECT_EQ(against_reference(s.snap(), "prompt_lost"), "");
  s.send("key n\nwait 100\nkey x\n");
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace

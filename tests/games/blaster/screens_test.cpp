// The real blaster binary, headless, driven through FIFOs: its screens and chosen
// frames of a scripted game against reference pictures, and the ways a game and the
// program end. blaster draws no random numbers, so the same input at the same virtual
// times gives the same pictures on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "headless_session.h"
#include "sight.h"

namespace {

using blastertest::against_reference;
using blastertest::Image;
using support::HeadlessSession;

const std::string blaster = BGI_BUILD_DIR "/games/blaster/blaster";

// Keys for the story screens and the instructions, 100 ms apart; the first game
// starts at 300 ms with the pointer at (400, 300).
void through_the_intro(HeadlessSession& s, bool look = false) {
  for (const char* screen : {"story1", "story2", "instructions"}) {
    s.send("wait 100\n");
    if (look) {
      EXPECT_EQ(against_reference(s.snap(), screen), "");
    }
    if (std::string(screen) != "instructions") s.send("key a\n");
  }
  s.send("move 400 300\nkey a\n");
}

std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// A whole game on a script: pointer moves and presses, then the key c (one point a
// frame) up to the warning screen, the last phase and the win; the prompt over the
// winning screen and the credits.
TEST(BlasterScreens, AScriptedGameFromTheStoryToTheCredits) {
  HeadlessSession s(blaster, "800x600");
  through_the_intro(s, true);
  s.send("wait 500\n");
  EXPECT_EQ(against_reference(s.snap(), "play_start"), "");
  s.send("press 250 300\nrelease 250 300\nwait 400\n");
  EXPECT_EQ(against_reference(s.snap(), "play_shot"), "");
  s.send("move 600 300\ntext " + repeat('c', 10) + "\nwait 500\n");
  EXPECT_EQ(against_reference(s.snap(), "play_level2"), "");
  s.send("text " + repeat('c', 30) + "\nwait 1000\n");
  EXPECT_EQ(against_reference(s.snap(), "warning"), "");
  s.send("key x\nmove 200 300\nwait 700\n");
  EXPECT_EQ(against_reference(s.snap(), "last_phase"), "");
  s.send("text " + repeat('c', 15) + "\nwait 500\n");
  EXPECT_EQ(against_reference(s.snap(), "winning"), "");
  s.send("key x\nwait 200\n");
  EXPECT_EQ(against_reference(s.snap(), "prompt_won"), "");
  s.send("key n\nwait 200\n");
  EXPECT_EQ(against_reference(s.snap(), "credits"), "");
  s.send("key x\n");
  EXPECT_EQ(s.finish(), 0);
}

// A quit key ends only the game: the prompt comes over its last frame, other keys
// leave the prompt as it is, y starts a new game from level 1, score 0 and health 9,
// and only N (after q in the second game) leads to the credits and the end.
TEST(BlasterScreens, QuitKeysEndOnlyTheGameAndThePromptDecides) {
  HeadlessSession s(blaster, "800x600");
  through_the_intro(s);
  s.send("wait 500\n");
  EXPECT_EQ(against_reference(s.snap(), "play_start"), "");
  s.send("key Esc\nwait 200\n");
  const Image prompt = s.snap();
  EXPECT_EQ(against_reference(prompt, "prompt_quit"), "");
  s.send("text xqQcg\nkey Enter\nwait 100\n");
  EXPECT_EQ(support::difference(s.snap(), prompt), "")
      << "a key other than y or n changed the prompt";

  // At 1175 ms the new game starts 56 ticks after the first, so its frames fall as
  // the first game's did: 500 ms on, it shows the same picture.
  s.send("wait 75\nmove 400 300\nkey y\nwait 500\n");
  EXPECT_EQ(against_reference(s.snap(), "play_start"), "");
  s.send("key q\nwait 200\n");
  EXPECT_EQ(against_reference(s.snap(), "prompt_quit"), "");
  s.send("key N\nwait 200\n");
  EXPECT_EQ(against_reference(s.snap(), "credits"), "");
  s.send("key x\n");
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace

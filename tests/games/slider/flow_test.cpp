// The whole program's course, run in this process from a script with random draws
// chosen by the test: how many draws each level's scramble makes after quitting or
// solving, which way a pass ends that both solves and quits, keys typed ahead, and
// the skip of the opening scramble. Every script ends with a long wait, so a key that
// went missing leaves the program waiting until the script is used up (status 3).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game.h"
#include "harness.h"

namespace {

using namespace slidertest;
using Runs = std::vector<int>;

class SliderFlow : public ::testing::Test {
 protected:
  // Runs the program on the script; its result is what run() returned.
  int run(int (*rule)(), const std::string& script) {
    preparebackend(dir_, script + "wait 30000\n");
    choosedraws(rule);
    return slider::run();
  }
  std::string file(const std::string& name) const { return dir_.file(name); }
  TempDir dir_;
};

// The title's key and a second one typed with it, after the title is done: the opening
// scramble is skipped, and the draws come as runs: the title's 11, then each level's.
const std::string titlekeys = "wait 3000\nkey a\nkey b\n";

TEST_F(SliderFlow, QuitAndYesReplaysWithTheSameDraws) {
  const std::string level = file("level.ppm");
  EXPECT_EQ(run(oneleftthenborder, titlekeys + "wait 2000\nsnap " + level +
                                       "\nkey q\nwait 500\nkey y\nwait 2000\nkey Q\n"
                                       "wait 500\nkey n\n"),
            0);
  EXPECT_EQ(drawruns(), (Runs{11, 14, 14}));
  // The play screen: instructions, miniature, and the board one move from solved.
  const auto shot = support::read_ppm(level);
  ASSERT_TRUE(shot);
  EXPECT_EQ(against_reference(*shot, areas::besideboard, "beside-board"), "");
  const Cells expected{{{1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 0}, {4, 8, 12, 15}}};
  EXPECT_EQ(recognise(*shot), expected) << describe(recognise(*shot));
}

// Every level's scramble leaves the picture whole: each ends in "DONE!" at its first
// pass, and each Y adds 7 draws: 14, 21, 28, then 35 after three solved levels.
TEST_F(SliderFlow, EachSolvedLevelPlayedOnScramblesSevenMore) {
  EXPECT_EQ(run(always<0>, titlekeys + "wait 4000\nkey y\nwait 4000\nkey Y\nwait 4000\n"
                                       "key y\nwait 4000\nkey N\n"),
            0);
  EXPECT_EQ(drawruns(), (Runs{11, 14, 21, 28, 35}));
}

// The click that completes the picture and the quit key come in one pass: the level
// ends solved (level-complete screen, 7 more draws after Y).
TEST_F(SliderFlow, APassThatSolvesAndReadsAQuitKeyEndsSolved) {
  const std::string end = file("end.ppm");
  EXPECT_EQ(run(oneleftthenborder, titlekeys +
                                       "wait 2000\nclick 500 360\nkey q\nwait 4000\n"
                                       "snap " +
                                       end +
                                       "\nkey y\nwait 2000\nkey Esc\n"
                                       "wait 500\nkey n\n"),
            0);
  EXPECT_EQ(drawruns(), (Runs{11, 14, 21}));
  const auto shot = support::read_ppm(end);
  ASSERT_TRUE(shot);
  EXPECT_EQ(against_reference(*shot, areas::completeabove, "complete-above"), "");
  EXPECT_EQ(against_reference(*shot, areas::completebelow, "complete-below"), "");
}

// Keys typed ahead wait in the keyboard queue and answer the prompt when it comes.
TEST_F(SliderFlow, AKeyTypedDuringTheDonePauseAnswersThePrompt) {
  EXPECT_EQ(run(always<0>, titlekeys + "wait 1000\nkey n\n"), 0);
  EXPECT_EQ(drawruns(), (Runs{11, 14}));
  // The level-complete screen was drawn before the key ended the program.
  EXPECT_EQ(against_reference(page(), areas::completeabove, "complete-above"), "");
}

TEST_F(SliderFlow, AKeyTypedRightAfterTheQuitKeyAnswersThePrompt) {
  EXPECT_EQ(run(oneleftthenborder, titlekeys + "wait 1000\nkey q\nkey N\n"), 0);
  EXPECT_EQ(drawruns(), (Runs{11, 14}));
  EXPECT_EQ(against_reference(page(), areas::goodbye, "goodbye"), "");
}

// Without a second key the opening scramble runs, showing its invitation, until a key
// comes; its draws and the first level's then make one run. With a key waiting after
// the title's, not one opening draw is made.
TEST_F(SliderFlow, AKeyWaitingAfterTheTitleSkipsTheOpeningScramble) {
  EXPECT_EQ(run(oneleftthenborder, titlekeys + "wait 1000\nkey q\nwait 500\nkey n\n"), 0);
  EXPECT_EQ(drawruns(), (Runs{11, 14}));
}

TEST_F(SliderFlow, WithoutAWaitingKeyTheOpeningScrambleRunsUntilAKey) {
  const std::string opening = file("opening.ppm");
  EXPECT_EQ(run(oneleftthenborder, "wait 3000\nkey a\nwait 500\nsnap " + opening +
                                       "\nkey b\nwait 1000\nkey q\nwait 500\nkey n\n"),
            0);
  const Runs runs = drawruns();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], 11);
  EXPECT_GT(runs[1], 14 + 100) << "about one opening draw per ms of polling, then 14";
  const auto shot = support::read_ppm(opening);
  ASSERT_TRUE(shot);
  EXPECT_EQ(against_reference(*shot, areas::scrambletext, "scramble-text"), "");
}

}  // namespace

// What the game draws, against the reference pictures of ref/: the sixteen cell
// pictures, the title, the opening scramble's invitation, the instructions and the
// miniature beside the board, "DONE!", and the two end screens. Each is drawn here by
// the game's own routines; the end-to-end tests then find the same pictures on the
// screen of the real program. BGI_UPDATE_REFERENCES=1 rewrites the references.
#include <gtest/gtest.h>

#include "board.h"
#include "decorations.h"
#include "game.h"
#include "graphics.h"
#include "harness.h"
#include "screens.h"

namespace {

using namespace slidertest;

class SliderPictures : public ::testing::Test {
 protected:
  void open(const std::string& script = "") { openwindow(dir_, script); }
  static void fill(int colour) {
    setfillstyle(SOLID_FILL, colour);
    bar(0, 0, 640, 480);
  }
  TempDir dir_;
};

class SliderCellPicture : public SliderPictures, public ::testing::WithParamInterface<int> {};

// Each picture covers its whole square (drawn here over cyan) and then gets its frame.
TEST_P(SliderCellPicture, MatchesItsReference) {
  open();
  fill(CYAN);
  slider::placetile(2, 3, GetParam());
  EXPECT_EQ(against_reference(page(), cellarea(2, 3), tilereference(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Values, SliderCellPicture, ::testing::Range(0, 16));

TEST_F(SliderPictures, TitleWithoutItsCorners) {
  open("wait 5000\n");
  choosedraws(always<0>);
  slider::drawtitle();
  EXPECT_EQ(against_reference(page(), areas::title, "title"), "");
}

// The blinking makes 11 draws; the last draw of 1 or 2 decides the corners; draws of
// 0 and 3 leave them untouched. Each corner is sampled at two pixels: one on a stripe
// of the thick rising hatching (x and y multiples of 8) and one beside it (x + 1),
// which only a solid square fills.
TEST_F(SliderPictures, TitleCornersBlinkByTheDraws) {
  struct Case {
    int (*rule)();
    const char* corners;  // top-left, bottom-right, top-right, bottom-left: stripe, beside
  };
  const Case cases[] = {
      {always<0>, ".. .. .. .."},
      {always<3>, ".. .. .. .."},
      {always<1>, "RR RR G. G."},  // solid red; green hatching
      {always<2>, "W. W. WW WW"},  // white hatching; solid white
  };
  auto symbol = [](std::uint32_t rgb) {
    switch (rgb) {
      case 0x000000:
        return '.';
      case 0xFF0000:
        return 'R';
      case 0x00FF00:
        return 'G';
      case 0xFFFFFF:
        return 'W';
      default:
        return '?';
    }
  };
  open("wait 10000\n");
  for (const Case& c : cases) {
    fill(BLACK);
    choosedraws(c.rule);
    slider::drawtitle();
    EXPECT_EQ(drawcount(), 11u);
    const Image shown = page();
    std::string seen;
    for (const auto& [x, y] : {std::pair{8, 8}, {584, 424}, {584, 8}, {8, 424}}) {
      if (!seen.empty()) seen += ' ';
      seen += symbol(shown.at(x, y));
      seen += symbol(shown.at(x + 1, y));
    }
    EXPECT_EQ(seen, c.corners);
  }
}

TEST_F(SliderPictures, OpeningScrambleInvitation) {
  open();
  slider::scrambletext();
  EXPECT_EQ(against_reference(page(), areas::scrambletext, "scramble-text"), "");
}

// The play screen before its scramble: the instructions and the miniature left of the
// board. The instruction text reaches over the board's left column; the part over the
// board is kept as a reference of its own, drawn over cyan so that it shows where
// text lies: the recogniser lays it over cell pictures that were not drawn again.
TEST_F(SliderPictures, InstructionsAndMiniatureBesideTheBoard) {
  open();
  slider::resetboard();
  slider::instructions();
  slider::drawminiature();
  EXPECT_EQ(against_reference(page(), areas::besideboard, "beside-board"), "");
  fill(CYAN);
  slider::instructions();
  EXPECT_EQ(against_reference(page(), areas::board, "instructions-over-board"), "");
}

TEST_F(SliderPictures, DoneOverTheSolvedPicture) {
  open();
  slider::resetboard();
  slider::instructions();
  slider::drawminiature();
  slider::donebanner();
  EXPECT_EQ(against_reference(page(), areas::done, "done"), "");
}

TEST_F(SliderPictures, LevelCompleteScreenButItsMoveCount) {
  open();
  fill(CYAN);
  slider::levelcomplete(12);
  const Image shown = page();
  EXPECT_EQ(against_reference(shown, areas::completeabove, "complete-above"), "");
  EXPECT_EQ(against_reference(shown, areas::completebelow, "complete-below"), "");
}

TEST_F(SliderPictures, GoodByeScreen) {
  open();
  fill(CYAN);
  slider::quitscreen();
  EXPECT_EQ(against_reference(page(), areas::goodbye, "goodbye"), "");
}

}  // namespace

// The rules in which the two profiles differ, side by side: one row for each, what a
// program sees of it in this library's own window and on the classic screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "classic_maps.h"
#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"
#include "platform/platform.h"

namespace {

using bgi::Profile;
using bgi::ProfileSetting;
namespace inspect = bgi::inspect;

// The profile of the case that runs, and the script of its process.
Profile profile = Profile::window;
std::optional<support::HeadlessScript> script;

// A 40 by 30 window of the case's profile, its input from `lines`.
void open(const char* lines = "wait 100000\n") {
  script.emplace(lines, "320x240");
  inspect::setprofilesetting(profile == Profile::classic ? ProfileSetting::classic
                                                         : ProfileSetting::window);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 40, 30);
}

// Row y of the page from x, n pixels, in the symbols of classic_maps.
std::string row(int x, int y, int n) { return classic_maps::shown(x, y, n, 1)[0]; }

std::string hex(std::uint32_t pixel) {
  char s[8];
  std::snprintf(s, sizeof s, "%06x", static_cast<unsigned>(pixel));
  return s;
}

// ---- the rows

std::string detect() {
  script.emplace("wait 100000\n", "1280x1024");
  classic_maps::open_as_program(profile);
  return std::to_string(getmaxx() + 1) + "x" + std::to_string(getmaxy() + 1);
}

std::string lineends() {
  open();
  line(1, 0, 4, 0);
  return row(0, 0, 6);
}

std::string circles() {
  open();
  circle(3, 3, 2);
  std::string map;
  for (const std::string& r : classic_maps::shown(0, 0, 7, 7)) map += r + "/";
  return map;
}

std::string arcends() {
  open();
  arc(15, 15, 30, 150, 8);
  arccoordstype a;
  getarccoords(&a);
  const auto drawn = [](int x, int y) { return classic_maps::pixel(x, y) != 0 ? "drawn" : "not"; };
  return std::string(drawn(a.xstart, a.ystart)) + " " + drawn(a.xend, a.yend);
}

std::string colours() {
  open();
  std::string s;
  for (const int c : {BLUE, BROWN, LIGHTGRAY, DARKGRAY, LIGHTGREEN, LIGHTMAGENTA}) {
    putpixel(c, 0, c);
    s += hex(classic_maps::pixel(c, 0)) + " ";
  }
  return s;
}

std::string textbox() {
  open();
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 39, 29);
  outtextxy(2, 2, "i");
  // The pixel at the top left of the character's box is no glyph's.
  return classic_maps::pixel(2, 2) == classic_maps::pixel(0, 0) ? "the picture" : "a box";
}

std::string background() {
  open();
  cleardevice();
  setbkcolor(CYAN);
  return hex(classic_maps::pixel(10, 10));
}

std::string recolour() {
  open();
  putpixel(10, 10, BLUE);
  setpalette(BLUE, RED);
  return hex(classic_maps::pixel(10, 10));
}

std::string delays() {
  open();
  delay(1);  // on a tick of the window's clock
  std::string s;
  for (const int ms : {20, 1}) {
    const std::int64_t start = plat::now_us();
    delay(ms);
    s += std::to_string(plat::now_us() - start) + " ";
  }
  return s;
}

std::string arrows() {
  open("wait 10\nkey Left\nwait 100000\n");
  delay(50);
  std::string s;
  while (kbhit()) s += std::to_string(getch()) + " ";
  return s.empty() ? "nothing" : s;
}

struct RuleCase {
  const char* name;
  std::string (*observe)();
  const char* window;
  const char* classic;
  const char* classicneeds;  // the platform's piece the classic rule waits for
};

const RuleCase rule_cases[] = {
    {"DetectOpens", detect, "900x480", "640x480", nullptr},
    {"ALineDrawsItsLastPoint", lineends, ".###..", ".####.", nullptr},
    {"ACircleIsSymmetricAboutItsCentre", circles,
     "......./..##.../.#..#../.#..#../..##.../......./......./",
     "......./..###../.#...#./.#...#./.#...#./..###../......./", nullptr},
    {"AnArcEndsWhereGetarccoordsSays", arcends, "not not", "drawn drawn", nullptr},
    {"ColoursAreTheVgaOnes", colours, "0000ff a52a2a d3d3d3 2f4f4f 20b2aa db7093 ",
     "0000aa aa5500 aaaaaa 555555 55ff55 ff55ff ", nullptr},
    {"TextDrawsOnlyItsGlyphs", textbox, "a box", "the picture", nullptr},
    {"SetbkcolorTurnsTheBackgroundAtOnce", background, "000000", "00aaaa", nullptr},
    {"SetpaletteRecoloursWhatWasDrawn", recolour, "0000ff", "aa0000", nullptr},
    {"DelayLastsItsMilliseconds", delays, "31250 15625 ", "20000 1000 ", nullptr},
    {"ArrowKeysGiveZeroThenTheirScanCode", arrows, "nothing", "0 75 ", nullptr},
};

class ProfileRules : public ::testing::TestWithParam<classic_maps::InProfile<RuleCase>> {};

TEST_P(ProfileRules, AreThoseOfTheProfile) {
  const RuleCase& rule = *GetParam().row;
  profile = GetParam().profile;
  if (inspect::window().window != nullptr)
    GTEST_SKIP() << "needs a process of its own (run it through ctest)";
  if (profile == Profile::classic && rule.classicneeds != nullptr)
    GTEST_SKIP() << "the classic screen's rule needs the platform's " << rule.classicneeds;
  EXPECT_EQ(rule.observe(), profile == Profile::classic ? rule.classic : rule.window);
}

INSTANTIATE_TEST_SUITE_P(Rules, ProfileRules,
                         ::testing::ValuesIn(classic_maps::in_both_profiles(rule_cases)),
                         classic_maps::case_name<RuleCase>);

}  // namespace

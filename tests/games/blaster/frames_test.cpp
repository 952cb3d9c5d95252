// BlasterFrames of the play loop, run in this process on the headless backend: each test
// sets up a game's state, feeds input through a script at chosen frames, runs frames
// and looks at the state and at the page's pixels. Every test runs in a process of
// its own, so each opens a fresh window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "flow.h"
#include "graphics.h"
#include "inspect.h"  // the page's pixels
#include "playloop.h"
#include "shared.h"
#include "sky.h"

namespace inspect = bgi::inspect;

namespace {

using blaster::Craft;
using blaster::Game;
using blaster::POOLSIZE;
using blaster::ShotPool;
using Lines = std::vector<std::string>;

// One character per colour the tests look at; '?' for any other.
char symbol_of(std::uint32_t rgb) {
  switch (rgb) {
    case 0x000000:
      return '.';
    case 0xFFFFFF:
      return 'W';  // 15: player shots, stars
    case 0xFF0000:
      return 'R';  // 4: craft A's outline
    case 0x0000FF:
      return 'B';  // 1: craft B's outline
    case 0xFFFF00:
      return 'Y';  // 14: craft C's outline
    case 0xF0F8FF:
      return 'a';  // 16: craft A's shots at the start
    case 0xA9A9A9:
      return 'g';  // 39: the moon's outline
    default:
      return '?';
  }
}

char pixel(int x, int y) {
  const plat::Bitmap* b = inspect::window().pagebitmap;
  return symbol_of(b->pixels[static_cast<std::size_t>(y) * b->width + x]);
}

// Column x of the page from row y0 to row y1 - 1, top first.
std::string column(int x, int y0, int y1) {
  std::string s;
  for (int y = y0; y < y1; ++y) s += pixel(x, y);
  return s;
}

// Row y of the page from column x0 to x1 - 1.
std::string row(int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x < x1; ++x) s += pixel(x, y);
  return s;
}

// The centre of the disc drawn on `r` in outline colour `outline` between columns x0
// and x1: 20 right of its left edge (columns centre - 20 to centre + 19), or 19 left
// of its right edge when the page cuts off the left one.
std::optional<int> disc_centre(int r, char outline, int x0, int x1) {
  int left = -1, right = -1;
  for (int x = std::max(x0, 0); x < x1; ++x)
    if (pixel(x, r) == outline) {
      if (left < 0) left = x;
      right = x;
    }
  if (left < 0) return std::nullopt;
  return right - left < 39 && right < 40 + 19 ? right - 19 : left + 20;
}

// Inputs for the frames of a test: the lines given for frame n reach the game during
// the pause of frame n (frames start on the ticks of the 64 Hz clock).
using Inputs = std::map<int, Lines>;

class BlasterFrames : public ::testing::Test {
 protected:
  // Opens the window on a 1024 by 768 page, so that what is drawn right of the 800
  // columns stays visible to the test; sets the variables as before a game.
  void open(const Inputs& inputs = {}) {
    char dir[] = "/tmp/blaster-frames-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    dir_ = dir;
    std::ofstream script(dir_ + "/script");
    double now = 0;
    for (const auto& [frame, lines] : inputs) {
      const double at = std::floor((frame - 1) * 15.625) + 8;
      if (at > now) script << "wait " << at - now << "\n";
      now = std::max(now, at);
      for (const std::string& line : lines) script << line << "\n";
    }
    script << "wait 100000000\n";
    script.close();
    setenv("BGI_BACKEND", "headless", 1);
    setenv("BGI_SCREEN", "1024x768", 1);
    setenv("BGI_SCRIPT", (dir_ + "/script").c_str(), 1);
    unsetenv("BGI_REPLY");
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "", 800, 600);
    ASSERT_NE(inspect::window().pagebitmap, nullptr);
    settextstyle(EUROPEAN_FONT, HORIZ_DIR, 2);
    blaster::level = 1;
    blaster::score = 0;
    blaster::hits = 0;
    blaster::setupgame();
    game_.emplace(1);
  }

  void TearDown() override {
    // (Where an open file cannot be removed, as on Windows while the library still
    // reads its script, the folder stays behind.)
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  Game& game() { return *game_; }

  // Runs n frames; the result of the last.
  bool frames(int n) {
    bool going = true;
    for (int i = 0; i < n; ++i) going = game_->frame();
    return going;
  }

  static void put(ShotPool& p, int slot, double x, double y) {
    p.x[slot] = x;
    p.y[slot] = y;
  }

  std::string dir_;
  std::optional<Game> game_;
};

// --- the frame as a whole --------------------------------------------------------------

// Frames allocate nothing: the pools, craft and status buffers are the game's own
// fixed data. In the 200 frames counted, a shot of the ship flies and scores (at
// craft C's place), craft A fires, and its first shot hits the ship, which stands
// where craft A fired it. The input comes in the first frames, which are not
// counted; the library makes a pen per colour and a glyph per character on first
// use, so those are made before, below the window.
TEST_F(BlasterFrames, PlayAllocatesNothing) {
  open({{1, {"move 222 300"}}, {2, {"press 100 300", "release 100 300", "move 222 300"}}});
  setcolor(16);  // craft A's shots
  line(0, 700, 10, 700);
  setcolor(15);
  outtextxy(0, 700, "Score: Health: Level: 0123456789");
  frames(5);
  const long before = support::allocations();
  frames(200);
  EXPECT_EQ(support::allocations() - before, 0);
  EXPECT_EQ(blaster::score, 1);
  EXPECT_GT(blaster::hits, 0);
  EXPECT_GT(game().a.shots.next, 0);
}

// --- the ship's shots ---------------------------------------------------------------

// The press fires at its column while the ship has gone on with the pointer; the new
// shot moves in the frame of its press, so its first line runs from 545 to 565.
TEST_F(BlasterFrames, ANewShotsFirstLineRunsFrom545To565) {
  open({{1, {"press 400 300", "release 400 300", "move 100 300"}}});
  frames(1);
  EXPECT_EQ(game().shots.x[0], 400);
  EXPECT_EQ(game().shots.y[0], 545);
  EXPECT_EQ(game().shots.next, 1);
  EXPECT_EQ(game().ship.x, 100);
  const std::string dark(3, '.'), lit = ".W.";
  Lines expected;
  for (int y = 542; y < 568; ++y) expected.push_back(y >= 545 && y < 565 ? lit : dark);
  Lines shown;
  for (int y = 542; y < 568; ++y) shown.push_back(row(y, 399, 402));
  EXPECT_EQ(shown, expected);
}

// With 30 shots in flight next has wrapped to 0: the next press replaces only slot
// 0's column. That shot climbs on from its height in the new column, and its last
// line in the old column stays on the screen.
TEST_F(BlasterFrames, AFireOntoAShotInFlightMovesItsColumnAndLeavesItsLine) {
  open({{2, {"press 700 300", "release 700 300", "move 650 300"}}});
  ShotPool& p = game().shots;
  for (int i = 0; i < POOLSIZE; ++i) put(p, i, 100 + 10 * i, 400 + 5 * i);
  p.next = 0;
  frames(1);  // every line drawn; slot 0's from 395 to 415
  EXPECT_EQ(column(100, 393, 417), "..WWWWWWWWWWWWWWWWWWWW..");
  frames(1);
  EXPECT_EQ(p.x[0], 700);
  EXPECT_EQ(p.y[0], 390);
  EXPECT_EQ(p.next, 1);
  EXPECT_EQ(column(100, 393, 417), "..WWWWWWWWWWWWWWWWWWWW..") << "the old line stays";
  EXPECT_EQ(column(700, 388, 412), "..WWWWWWWWWWWWWWWWWWWW..");
  EXPECT_EQ(p.x[1], 110);
  EXPECT_EQ(p.y[1], 395);  // the others climb as before
}

// A press at the window's left edge gives a shot whose column is 0: the scan takes
// it for an empty slot and stops there, so a later shot behind it never moves.
TEST_F(BlasterFrames, AShotAtColumnZeroStopsTheScan) {
  open({{1, {"press 0 300", "release 0 300", "move 500 300"}},
        {2, {"press 300 300", "release 300 300", "move 500 300"}}});
  frames(1);
  EXPECT_EQ(game().shots.next, 1);
  EXPECT_EQ(game().shots.x[0], 0);
  frames(3);
  EXPECT_EQ(game().shots.next, 2);
  EXPECT_EQ(game().shots.x[1], 300);
  EXPECT_EQ(game().shots.y[1], 550) << "the shot behind the column-0 slot moved";
  EXPECT_EQ(column(300, 520, 570), std::string(50, '.'));
}

// --- hits on craft ------------------------------------------------------------------

// Two shots that score in the same frame take the score from 39 to 41: the 40 row
// never applies, there is no last phase, and 55 is then won against craft A. (The
// shot that moves down into a scoring shot's slot is not moved in that frame, so the
// second scoring shot is the one two slots behind.)
TEST_F(BlasterFrames, AThresholdPassedWithoutStandingOnItIsSkipped) {
  open({{60, {"key x"}}});  // for the winning screen
  blaster::score = 39;
  game().currentlevel = 4;
  game().a.x = 398;
  game().a.dx = 2;  // to 400 in the frame
  put(game().shots, 0, 400, 205);
  put(game().shots, 1, 300, 450);
  put(game().shots, 2, 404, 210);
  game().shots.next = 3;
  EXPECT_TRUE(frames(1));
  EXPECT_EQ(blaster::score, 41);
  EXPECT_EQ(game().currentlevel, 4);
  EXPECT_FALSE(game().lastphase);
  EXPECT_EQ(game().shots.next, 1);
  EXPECT_EQ(game().shots.x[0], 300);
  EXPECT_EQ(game().shots.y[0], 450);  // moved down into slot 0, not moved

  blaster::score = 54;
  put(game().shots, 0, 402, 205);  // craft A moves on to 402
  game().shots.x[1] = 0;
  game().shots.next = 1;
  EXPECT_FALSE(frames(1));
  EXPECT_EQ(blaster::score, 55);
  EXPECT_TRUE(blaster::gameover);
  EXPECT_FALSE(game().lastphase);
}

struct OverlapCase {
  const char* name;
  std::vector<std::pair<double, double>> shots;  // column, height before the frame
  int nextafter;
  std::vector<std::pair<double, double>> left;  // what the pool holds afterwards
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class BlasterOverlap : public BlasterFrames, public ::testing::WithParamInterface<OverlapCase> {};

// In the last phase, craft B at 420 and craft C at 430: a shot at (425, 150) is
// within 15 of both and scores 2. The second count removes the shot that moved down
// into its slot, unmoved and unscored, or an empty slot when there was none.
TEST_P(BlasterOverlap, OneShotWithinReachOfBothCraftScoresTwo) {
  open();
  Game& g = game();
  g.lastphase = true;
  g.b.x = 415.5;
  g.c.x = 425.5;
  const auto& shots = GetParam().shots;
  for (std::size_t i = 0; i < shots.size(); ++i)
    put(g.shots, static_cast<int>(i), shots[i].first, shots[i].second);
  g.shots.next = static_cast<int>(shots.size());
  frames(1);
  EXPECT_EQ(g.b.x, 420);
  EXPECT_EQ(g.c.x, 430);
  EXPECT_EQ(blaster::score, 2);
  EXPECT_EQ(g.shots.next, GetParam().nextafter);
  std::vector<std::pair<double, double>> left;
  for (int i = 0; i < POOLSIZE && g.shots.x[i] != 0; ++i)
    left.emplace_back(g.shots.x[i], g.shots.y[i]);
  EXPECT_EQ(left, GetParam().left);
}

const OverlapCase overlap_cases[] = {
    {"TheLastShotInFlight", {{425, 155}}, 0, {}},
    {"TheShotBehindIsRemovedUnscored", {{425, 155}, {300, 400}}, 0, {}},
    {"TheThirdShotStaysUnmoved", {{425, 155}, {300, 400}, {310, 450}}, 1, {{310, 450}}},
};

INSTANTIATE_TEST_SUITE_P(LastPhase, BlasterOverlap, ::testing::ValuesIn(overlap_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Before the last phase the hit zones of craft B and C count where they stand, at
// (537, 150) and (93, 150), though nothing is drawn there.
TEST_F(BlasterFrames, TheHitZonesOfCraftNotInPlayScore) {
  open();
  put(game().shots, 0, 537, 155);
  put(game().shots, 1, 93 + 15, 200);  // 15 right of C's place when it reaches 195
  game().shots.next = 2;
  frames(1);
  EXPECT_EQ(blaster::score, 1);
  // The second moved down into slot 0 unmoved; ten more steps bring it to row 150.
  frames(9);
  EXPECT_EQ(blaster::score, 1);
  frames(1);
  EXPECT_EQ(blaster::score, 2);
  EXPECT_EQ(game().shots.next, 0);
}

// --- enemy shots against the ship ---------------------------------------------------

struct EnemyCase {
  const char* name;
  std::vector<std::pair<double, double>> shots;  // in craft A's pool, before the frame
  int hits;
  std::vector<std::pair<double, double>> left;
};

void PrintTo(const EnemyCase& c, std::ostream* os) { *os << c.name; }

class BlasterEnemyShots : public BlasterFrames, public ::testing::WithParamInterface<EnemyCase> {};

// The ship stands at 400. A shot hits it once its y is below 540 within 20 columns;
// a shot past 590 is removed first, and the slot is then tested as it stands: with
// the shot that moved down into it, not moved in this frame.
TEST_P(BlasterEnemyShots, HitTheShipOnlyLowEnoughAndCloseEnough) {
  open({{1, {"move 400 300"}}});
  Game& g = game();
  const auto& shots = GetParam().shots;
  for (std::size_t i = 0; i < shots.size(); ++i)
    put(g.a.shots, static_cast<int>(i), shots[i].first, shots[i].second);
  g.a.shots.next = static_cast<int>(shots.size());
  frames(1);
  EXPECT_EQ(g.ship.x, 400);
  EXPECT_EQ(blaster::hits, GetParam().hits);
  EXPECT_EQ(g.ship.flash, GetParam().hits > 0);
  std::vector<std::pair<double, double>> left;
  for (int i = 0; i < POOLSIZE && g.a.shots.x[i] != 0; ++i)
    left.emplace_back(g.a.shots.x[i], g.a.shots.y[i]);
  EXPECT_EQ(left, GetParam().left);
}

const EnemyCase enemy_cases[] = {
    {"PastTheBottomIsRemovedBeforeTheShipTest", {{400, 586}}, 0, {}},
    {"TheShotMovedDownIsTestedUnmoved", {{400, 586}, {400, 545}}, 1, {}},
    {"TheShotMovedDownOutOfReachStays", {{400, 586}, {430, 545}}, 0, {{430, 545}}},
    {"JustBelow540AtTheEdgeOfReach", {{420, 536}}, 1, {}},
    {"At540NotYet", {{400, 535}}, 0, {{400, 540}}},
    {"OneColumnOutOfReach", {{379, 545}}, 0, {{379, 550}}},
};

INSTANTIATE_TEST_SUITE_P(CraftA, BlasterEnemyShots, ::testing::ValuesIn(enemy_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The status texts are drawn at the start of a frame: the frame of the ninth hit
// still shows the health from before it.
TEST_F(BlasterFrames, TheNinthHitEndsTheGameWithHealthOneShown) {
  open({{1, {"move 400 300"}}});
  blaster::hits = 8;
  put(game().a.shots, 0, 410, 545);
  game().a.shots.next = 1;
  EXPECT_FALSE(frames(1));
  EXPECT_EQ(blaster::hits, 9);
  EXPECT_TRUE(blaster::gameover);
  EXPECT_FALSE(game().running);
  EXPECT_STREQ(game().healthtext, "Health: 1");
}

// --- craft --------------------------------------------------------------------------

struct TurnCase {
  const char* name;
  char craft;
  double x, dx;
  int drawn;       // column of the disc drawn in the frame
  double dxafter;  // after that frame
  int drawnnext;   // the column drawn in the frame after
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class BlasterTurns : public BlasterFrames, public ::testing::WithParamInterface<TurnCase> {};

// The turn is tested after the disc is drawn: the craft is drawn once beyond its
// limit and comes back in the next frame.
TEST_P(BlasterTurns, ACraftIsDrawnOnceBeyondItsLimitBeforeItTurns) {
  const TurnCase& t = GetParam();
  open();
  Game& g = game();
  g.lastphase = t.craft != 'A';
  Craft& craft = t.craft == 'A' ? g.a : t.craft == 'B' ? g.b : g.c;
  const char outline = t.craft == 'A' ? 'R' : t.craft == 'B' ? 'B' : 'Y';
  craft.x = t.x;
  craft.dx = t.dx;
  frames(1);
  EXPECT_EQ(disc_centre(craft.row, outline, t.drawn - 40, t.drawn + 40), t.drawn);
  EXPECT_EQ(craft.dx, t.dxafter);
  frames(1);
  EXPECT_EQ(disc_centre(craft.row, outline, t.drawn - 40, t.drawn + 40), t.drawnnext);
}

const TurnCase turn_cases[] = {
    {"APastItsRightLimit", 'A', 779, 2, 781, -2, 779},
    {"AOnItsRightLimitGoesOn", 'A', 778, 2, 780, 2, 782},
    {"APastItsLeftLimit", 'A', 21, -2, 19, 2, 21},
    {"BPastItsRightLimit", 'B', 783, 4.5, 787, -4.5, 783},
    {"BPastItsLeftLimit", 'B', 378, -4.5, 373, 4.5, 378},
    {"CPastItsRightLimit", 'C', 447, 4.5, 451, -4.5, 447},
    {"CPastItsLeftLimit", 'C', 17, -4.5, 12, 4.5, 17},
};

INSTANTIATE_TEST_SUITE_P(Limits, BlasterTurns, ::testing::ValuesIn(turn_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TimerCase {
  const char* name;
  char craft;
  int count;   // firecount before the frame
  bool fires;  // a shot in its pool after the next frame
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class BlasterFireTimers : public BlasterFrames, public ::testing::WithParamInterface<TimerCase> {};

// Craft A fires once its count has reached the gap; craft B and C only when the count
// equals it, so a count beyond the gap never fires again.
TEST_P(BlasterFireTimers, CraftFireWhenTheirCountMeetsTheGap) {
  const TimerCase& t = GetParam();
  open();
  Game& g = game();
  g.lastphase = t.craft != 'A';
  Craft& craft = t.craft == 'A' ? g.a : t.craft == 'B' ? g.b : g.c;
  blaster::firegap = 7;
  craft.firecount = t.count;
  frames(2);
  EXPECT_EQ(craft.shots.next, t.fires ? 1 : 0);
  if (t.fires) {
    EXPECT_EQ(craft.shots.x[0], craft.x);  // from its new column
  }
}

const TimerCase timer_cases[] = {
    {"AOneBeforeTheGap", 'A', 6, true},    {"ABeyondTheGap", 'A', 40, true},
    {"ATwoBeforeTheGap", 'A', 5, false},   {"BOneBeforeTheGap", 'B', 6, true},
    {"BBeyondTheGapNever", 'B', 8, false}, {"COneBeforeTheGap", 'C', 6, true},
    {"CBeyondTheGapNever", 'C', 8, false},
};

INSTANTIATE_TEST_SUITE_P(Counts, BlasterFireTimers, ::testing::ValuesIn(timer_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- keys and level changes ---------------------------------------------------------

struct KeyCase {
  const char* name;
  const char* key;   // a script key
  int score, level;  // before the frame
  bool lastphase;
  // after the frame
  bool going;
  int scoreafter, levelafter;
  double dx;
  int firegap, shotcolour, fillcolour;
  double shotspeed;
  int hits;
  bool lastphaseafter;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class BlasterKeys : public BlasterFrames, public ::testing::WithParamInterface<KeyCase> {};

// One key a frame. Craft A moves left (dx -2) before the frame, so every new dx shows
// its sign; the second frame, with the score unchanged, changes nothing more. A key
// comes later for the warning and winning screens.
TEST_P(BlasterKeys, AKeyAndTheLevelChangesOfTheScoreItMakes) {
  const KeyCase& k = GetParam();
  open({{1, {std::string("key ") + k.key}}, {60, {"key x"}}});
  Game& g = game();
  blaster::score = k.score;
  g.currentlevel = k.level;
  g.lastphase = k.lastphase;
  g.a.dx = -2;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "the frame of the key" : "the frame after");
    EXPECT_EQ(g.frame(), k.going);
    EXPECT_EQ(blaster::gameover, !k.going);
    EXPECT_EQ(blaster::score, k.scoreafter);
    EXPECT_EQ(g.currentlevel, k.levelafter);
    EXPECT_EQ(g.a.dx, k.dx);
    EXPECT_EQ(blaster::firegap, k.firegap);
    EXPECT_EQ(g.a.shotcolour, k.shotcolour);
    EXPECT_EQ(g.a.fillcolour, k.fillcolour);
    EXPECT_EQ(g.shots.speed[0], k.shotspeed);
    EXPECT_EQ(g.shots.speed[POOLSIZE - 1], k.shotspeed);
    EXPECT_EQ(blaster::hits, k.hits);
    EXPECT_EQ(g.lastphase, k.lastphaseafter);
    if (!k.going) break;
  }
}

const KeyCase key_cases[] = {
    {"CTo10", "c", 9, 1, false, true, 10, 2, 3.0, 15, 63, 48, -5, 0, false},
    {"CTo20", "c", 19, 2, false, true, 20, 3, 3.65, 10, 2, 40, -5, 0, false},
    {"CTo30", "c", 29, 3, false, true, 30, 4, 4.0, 7, 46, 34, -3.25, 0, false},
    {"CTo40", "c", 39, 4, false, true, 40, 5, -2, 25, 16, 63, -5, -1, true},
    {"CTo55", "c", 54, 5, true, false, 55, 5, -2, 25, 16, 63, -5, 0, true},
    {"CTo11ChangesNothing", "c", 10, 2, false, true, 11, 2, -2, 25, 16, 63, -5, 0, false},
    {"CapitalCIsDropped", "C", 9, 1, false, true, 9, 1, -2, 25, 16, 63, -5, 0, false},
    {"G", "g", 9, 1, false, true, 9, 1, -2, 25, 16, 63, -5, 0, false},
    {"OtherKeysAreDropped", "x", 9, 1, false, true, 9, 1, -2, 25, 16, 63, -5, 0, false},
    {"q", "q", 9, 1, false, false, 9, 1, -2, 25, 16, 63, -5, 0, false},
    {"Q", "Q", 9, 1, false, false, 9, 1, -2, 25, 16, 63, -5, 0, false},
    {"Esc", "Esc", 9, 1, false, false, 9, 1, -2, 25, 16, 63, -5, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Frame, BlasterKeys, ::testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The warning screen gives one hit back: unhit, the last phase begins with health 10.
TEST_F(BlasterFrames, TheLastPhaseBeginsWithHealth10) {
  open({{1, {"key c"}}, {60, {"key x"}}});
  blaster::score = 39;
  game().currentlevel = 4;
  frames(1);
  ASSERT_TRUE(game().lastphase);
  frames(1);
  EXPECT_STREQ(game().healthtext, "Health: 10");
  EXPECT_STREQ(game().leveltext, "Level: 5");
}

struct GCase {
  const char* name;
  bool lastphase;
  bool fires;
};

void PrintTo(const GCase& c, std::ostream* os) { *os << c.name; }

class BlasterGKey : public BlasterFrames, public ::testing::WithParamInterface<GCase> {};

// g makes craft A fire at its next step, from its new column; in the last phase craft
// A takes no steps, so g does nothing there.
TEST_P(BlasterGKey, MakesCraftAFireAtItsNextStep) {
  open({{1, {"key g"}}});
  Game& g = game();
  g.lastphase = GetParam().lastphase;
  frames(1);
  EXPECT_EQ(g.a.shots.next, 0);
  frames(1);
  if (GetParam().fires) {
    EXPECT_EQ(g.a.shots.next, 1);
    EXPECT_EQ(g.a.shots.x[0], 174);  // 170, and two steps of 2
    EXPECT_EQ(g.a.shots.y[0], 230);  // moved in the frame it was fired
    EXPECT_FALSE(g.a.firenow);
  } else {
    EXPECT_EQ(g.a.shots.next, 0);
    EXPECT_EQ(g.a.x, 170);
  }
}

const GCase g_cases[] = {{"BeforeTheLastPhase", false, true}, {"InTheLastPhase", true, false}};

INSTANTIATE_TEST_SUITE_P(Phases, BlasterGKey, ::testing::ValuesIn(g_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// When the frame loop has ended, one waiting key is dropped and the rest stay.
TEST_F(BlasterFrames, PlayloopDropsOneWaitingKeyAtItsEnd) {
  open({{1, {"text qzk"}}});
  blaster::playloop(1);
  EXPECT_TRUE(blaster::gameover);
  ASSERT_TRUE(kbhit());
  EXPECT_EQ(getch(), 'k');
  EXPECT_FALSE(kbhit());
}

// --- the prompt ---------------------------------------------------------------------

struct PromptCase {
  const char* name;
  const char* keys;  // a script text line
  bool again;
  int leftover;  // the key still waiting after the answer, or 0
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class BlasterPrompt : public BlasterFrames, public ::testing::WithParamInterface<PromptCase> {};

// BlasterKeys are taken one at a time until y, Y, n, N or Esc; every other key, the quit and
// cheat keys of play among them, is ignored.
TEST_P(BlasterPrompt, AnswersOnlyToItsKeys) {
  open({{1, {std::string("text ") + GetParam().keys}}});
  EXPECT_EQ(blaster::playagain(), GetParam().again);
  if (GetParam().leftover != 0) {
    ASSERT_TRUE(kbhit());
    EXPECT_EQ(getch(), GetParam().leftover);
  }
  EXPECT_FALSE(kbhit());
}

const PromptCase prompt_cases[] = {
    {"y", "y", true, 0},
    {"Y", "Yn", true, 'n'},
    {"n", "n", false, 0},
    {"N", "Ny", false, 'y'},
    {"Esc", "\x1b", false, 0},
    {"OthersIgnored", "qQcgx 1y", true, 0},
    {"OthersIgnoredBeforeNo", "aZ?N", false, 0},
};

INSTANTIATE_TEST_SUITE_P(Answers, BlasterPrompt, ::testing::ValuesIn(prompt_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the sky ------------------------------------------------------------------------

// The moon: a white disc with a colour 39 outline, cut to a crescent by a black
// ellipse; then 32 white stars, one right of the 800 columns.
TEST_F(BlasterFrames, TheSkyIsACrescentAnd32Stars) {
  open();
  blaster::drawsky();
  const int stars[][2] = {
      {160, 320}, {60, 320},  {60, 20},   {60, 30},   {6, 32},    {459, 320}, {354, 320},
      {567, 78},  {234, 546}, {333, 320}, {333, 555}, {333, 500}, {376, 265}, {376, 250},
      {660, 200}, {560, 150}, {500, 100}, {832, 150}, {453, 200}, {342, 255}, {123, 390},
      {729, 345}, {347, 212}, {768, 30},  {123, 40},  {678, 123}, {34, 423},  {345, 325},
      {790, 546}, {645, 320}, {684, 234}, {790, 400},
  };
  for (const auto& s : stars) EXPECT_EQ(pixel(s[0], s[1]), 'W') << s[0] << ", " << s[1];
  // Across the moon's middle: the black cut covers columns 55 to 74, the white
  // disc's left outline with them; the crescent runs from 75 to its outline at 94.
  EXPECT_EQ(row(75, 53, 97), "......................WWWWWWWWWWWWWWWWWWWg..");
  EXPECT_EQ(column(85, 53, 97), ".....gWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWg.....");
}

}  // namespace

// Set-up and state through graphics.h on the headless backend: initwindow's window,
// opening a window while one is open (the keys, clicks and drawing state that it keeps
// or resets), closegraph and restorecrtmode, the close box that initwindow may turn
// off, the driver and mode queries and setgraphmode, getmaxx and getmaxy, the colour
// limits, the aspect ratio, and the graph result with its messages.
//
// Each test runs in its own process (CTest runs every case alone).
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "graphics.h"
#include "ending_inside.h"
#include "headless_script.h"
#include "inspect.h"
#include "internal.h"  // plat::Window, for the title
#include "platform/platform.h"

namespace inspect = bgi::inspect;

namespace {

// SetUp asserts, so a test body does not run when case_begins fails. A child process that leaves
// through std::exit does not reach TearDown, which is why the EXPECT_EXIT blocks call case_ends
// themselves.
class GraphicsSetup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(support::case_begins()); }
  void TearDown() override { support::case_ends(); }

  // The headless backend on a script of these lines, on a 1280 by 1024 screen.
  void start(const std::string& script = "wait 100000\n") { script_.emplace(script, "1280x1024"); }

  // The parameters are taken by value so that callers can pass constants: initgraph writes its
  // outcome into these copies, which are then dropped. This is the five-argument form, so it opens
  // the library's own profile, and a side left at 0 takes the size from the mode table.
  static void open(int driver, int mode, int width = 0, int height = 0) {
    initgraph(&driver, &mode, "", width, height);
  }

  // Optional, because some tests need no script, and because start() may be called again to
  // replace the one in force.
  std::optional<support::HeadlessScript> script_;
};

// The rectangle includes the frame, so it is larger than the drawing area by frame_width and
// frame_height.
plat::Rect outer_rect() {
  plat::Rect r{};
  EXPECT_TRUE(plat::get_window_rect(inspect::window().window, r));
  return r;
}

// Pixels lie row after row, so the index is y times the width plus x. It reads the bitmap that
// drawing goes to, not the window, and checks no bounds: the caller must stay inside the page and
// have a window open.
std::uint32_t page_pixel(int x, int y) {
  const plat::Bitmap* page = inspect::window().pagebitmap;
  return page->pixels[static_cast<std::size_t>(y) * page->width + x];
}

constexpr std::uint32_t white = 0xFFFFFF;

// --- initwindow ----------------------------------------------------------------------

// What initwindow was asked for, as the window and the library's state show it.
struct Opened {
  const char* title;
  int left, top, width, height;
  bool doublebuffered, closeboxends;
};

// Returns void because the ASSERT macros need it. A window 640 wide at left 100 must have its
// right edge at 740 plus the frame's width, while getmaxx gives 639, so the size asked for is that
// of the drawing area and not of the outer window.
void expect_opened(const Opened& o) {
  ASSERT_TRUE(plat::is_window(inspect::window().window));
  EXPECT_EQ(inspect::window().window->title, o.title);
  const plat::Rect r = outer_rect();
  EXPECT_EQ(r.left, o.left);
  EXPECT_EQ(r.top, o.top);
  EXPECT_EQ(r.right, o.left + o.width + plat::frame_width);
  EXPECT_EQ(r.bottom, o.top + o.height + plat::frame_height);
  EXPECT_EQ(getmaxx(), o.width - 1);
  EXPECT_EQ(getmaxy(), o.height - 1);
  EXPECT_EQ(inspect::opening().doublebuffered, o.doublebuffered);
  EXPECT_EQ(inspect::opening().closeboxends, o.closeboxends);
  EXPECT_TRUE(inspect::input().extendedkeys);
  EXPECT_NE(inspect::window().pagedc, nullptr);  // the first paint has made the page
}

TEST_F(GraphicsSetup, InitwindowOpensTheWindowItIsAskedFor) {
  struct Case {
    const char* name;
    int (*call)();
    Opened opened;
  };
  // The sides 1 and 16384 are the ends of the accepted range; the next test refuses 0 and 16385. A
  // corner, in contrast, is limited and not refused: INT_MAX becomes 32767 and INT_MIN becomes
  // -32767, while -30 and -5 are kept as they are.
  const Case cases[] = {
      {"defaults",
       [] { return initwindow(300, 200); },
       {"Windows BGI", 0, 0, 300, 200, false, true}},
      {"title and corner",
       [] { return initwindow(640, 480, "Game", 100, 50); },
       {"Game", 100, 50, 640, 480, false, true}},
      {"corner off the screen",
       [] { return initwindow(10, 20, "T", -30, -5); },
       {"T", -30, -5, 10, 20, false, true}},
      {"far corner is the farthest one taken",
       [] { return initwindow(10, 20, "", INT_MAX, INT_MIN); },
       {"", 32767, -32767, 10, 20, false, true}},
      {"no title is the default one",
       [] { return initwindow(10, 20, nullptr); },
       {"Windows BGI", 0, 0, 10, 20, false, true}},
      {"double buffered",
       [] { return initwindow(50, 40, "D", 0, 0, true); },
       {"D", 0, 0, 50, 40, true, true}},
      {"close box kept",
       [] { return initwindow(50, 40, "K", 0, 0, false, false); },
       {"K", 0, 0, 50, 40, false, false}},
      {"the largest sides",
       [] { return initwindow(16384, 16384, "L"); },
       {"L", 0, 0, 16384, 16384, false, true}},
      {"the smallest sides",
       [] { return initwindow(1, 1, "S"); },
       {"S", 0, 0, 1, 1, false, true}},
  };
  start();
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // initwindow returns the number of the new window, and numbers count up from 0 in order of
    // opening, so the first case expects 0 and the second 1.
    EXPECT_EQ(c.call(), number++);
    expect_opened(c.opened);
    EXPECT_EQ(graphresult(), grOk);
  }
}

TEST_F(GraphicsSetup, InitwindowRefusesASizeItCannotShowAndKeepsTheWindowOpen) {
  start();
  const int open = initwindow(100, 100, "Open");
  // Each limit is passed on one side at a time as well as on both. Writing the first pair out in
  // full gives the list its element type. INT_MAX plus the width of a frame would overflow an int,
  // so a size has to be refused before anything is added to it.
  for (const auto& [width, height] :
       {std::pair{0, 100}, {100, 0}, {-5, 100}, {-1, -1}, {16385, 10}, {10, 16385},
        {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX, 10}, {10, INT_MIN}}) {
    SCOPED_TRACE(std::to_string(width) + " by " + std::to_string(height));
    EXPECT_EQ(initwindow(width, height), -1);
    EXPECT_EQ(graphresult(), grError);
    EXPECT_TRUE(plat::is_window(inspect::window().window));
    // A refusal leaves the earlier window current, with its number and its width of 100.
    EXPECT_EQ(inspect::opening().windownumber, open);
    EXPECT_EQ(getmaxx(), 99);
  }
}

TEST_F(GraphicsSetup, InitgraphAfterInitwindowHasItsOwnTitleCornerAndOptions) {
  start();
  initwindow(100, 100, "Mine", 40, 30, true, false);
  EXPECT_TRUE(inspect::input().extendedkeys);
  // Nothing of the earlier initwindow call carries over: title, corner, double buffering, close
  // box and extended keys go back to what initgraph gives. Number 1 shows that a second window was
  // opened and the first not reused.
  open(DETECT, 0, 320, 200);
  EXPECT_FALSE(inspect::input().extendedkeys) << "an initgraph window has plain keys";
  EXPECT_EQ(inspect::window().window->title, "Windows BGI");
  EXPECT_EQ(outer_rect().left, 0);
  EXPECT_EQ(outer_rect().top, 0);
  EXPECT_FALSE(inspect::opening().doublebuffered);
  EXPECT_TRUE(inspect::opening().closeboxends);
  EXPECT_EQ(inspect::opening().windownumber, 1);
}

// The calls of setup_forms.c, compiled as C.
extern "C" {
// C linkage ties these declarations to the functions that setup_forms.c defines, even though they
// stand in an unnamed namespace.
int setup_initwindow2(void);
int setup_initwindow3(void);
int setup_initwindow4(void);
int setup_initwindow5(void);
int setup_initwindow6(void);
int setup_initwindow7(void);
void setup_closegraph0(void);
void setup_closegraph1(int window);
}

// C has no default arguments, so graphics.h must fill in the missing ones by other means, and the
// results have to match the defaults that C++ callers get. The sizes differ from row to row, 30 by
// 20 up to 35 by 25, so a window left from the row before cannot pass for the new one.
TEST_F(GraphicsSetup, CProgramsLeaveOutTheTrailingArgumentsAsCppOnesDo) {
  struct Case {
    int (*call)();
    Opened opened;
  };
  const Case cases[] = {
      {setup_initwindow2, {"Windows BGI", 0, 0, 30, 20, false, true}},
      {setup_initwindow3, {"Three", 0, 0, 31, 21, false, true}},
      {setup_initwindow4, {"Four", 5, 0, 32, 22, false, true}},
      {setup_initwindow5, {"Five", 5, 6, 33, 23, false, true}},
      {setup_initwindow6, {"Six", 5, 6, 34, 24, true, true}},
      {setup_initwindow7, {"Seven", 5, 6, 35, 25, true, false}},
  };
  start();
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened.title);
    EXPECT_EQ(c.call(), number++);
    expect_opened(c.opened);
  }
  // Each opened beside the others, the last one current.
  EXPECT_EQ(getcurrentwindow(), number - 1);
  // The six windows have the numbers 0 to 5, so number is now 6 and names none of them. Closing 5
  // next makes 4 current.
  setup_closegraph1(number);  // no window's number
  EXPECT_EQ(graphresult(), grInvalidDeviceNum);
  EXPECT_TRUE(plat::is_window(inspect::window().window));
  setup_closegraph1(number - 1);  // the current one: the one opened before it is current now
  EXPECT_EQ(getcurrentwindow(), number - 2);
  EXPECT_TRUE(plat::is_window(inspect::window().window));
  setup_initwindow2();
  setup_closegraph0();  // ALL_WINDOWS
  for (const auto& w : plat::made_windows()) EXPECT_FALSE(plat::is_window(w.get()));
  EXPECT_EQ(graphresult(), grOk);
}

// --- opening a window while one is open ----------------------------------------------

TEST_F(GraphicsSetup, ReopeningKeepsTheKeysAndClicksAndResetsTheDrawingState) {
  // Two choices make four cases: whether the input has already left the queue when the first
  // window closes, and which call opens the second window. Input must survive in both places.
  struct Case {
    const char* name;
    bool dispatchfirst;  // a polling call has taken the input before the window closes
    bool withsetgraphmode;
  };
  const Case cases[] = {
      {"taken, initgraph", true, false},
      {"taken, setgraphmode", true, true},
      {"still queued, initgraph", false, false},
      {"still queued, setgraphmode", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs in a child process and reports through its exit code: 2 means kbhit saw no
    // key, 3 the second window is missing, 4 the drawing state was not reset, 5 the keys were lost
    // or out of order, 6 the click or the pointer was lost. Only 7, reached at the end, passes. It
    // also shows that closing the first window did not end the program, since delay ran first. The
    // pointer is expected at 7 because the move comes after the click at 30.
    EXPECT_EXIT(
        {
          support::case_ends();
          start("key a\nkey b\nclick 30 40\nmove 7 8\nwait 100000\n");
          open(DETECT, 0, 640, 480);
          if (c.dispatchfirst && kbhit() != 1) std::exit(2);
          setcolor(RED);
          setfillstyle(HATCH_FILL, GREEN);
          settextstyle(GOTHIC_FONT, VERT_DIR, 4);
          if (c.withsetgraphmode)
            setgraphmode(VGAMED);
          else
            open(VGA, VGAMED);
          if (!plat::is_window(inspect::window().window) || inspect::opening().windownumber != 1)
            std::exit(3);
          if (inspect::colour().drawcolor != WHITE || inspect::colour().fillpattern != SOLID_FILL ||
              inspect::colour().fillcolor != WHITE || inspect::text().font != DEFAULT_FONT ||
              inspect::text().direction != HORIZ_DIR || inspect::text().charsize != 1)
            std::exit(4);
          if (getch() != 'a' || getch() != 'b' || kbhit() != 0) std::exit(5);
          if (!clickhit() || clickx() != 30 || clicky() != 40 || pointerx() != 7) std::exit(6);
          delay(20);  // the new window's timer ends it; nothing ends the program
          std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
  }
}

TEST_F(GraphicsSetup, FiguresAfterReopeningDrawIntoTheNewPageInTheirColours) {
  start();
  open(DETECT, 0, 200, 100);
  line(0, 0, 5, 0);  // the white pen becomes the current one
  fillellipse(50, 50, 3, 3);
  outtextxy(20, 20, "W");
  // The first window has used a pen, a fill and a font. Its page and contexts are not those of the
  // new window, so each of these has to be set up again for the new page to show the figures
  // below.
  initwindow(300, 100);
  ASSERT_NE(inspect::window().pagebitmap, nullptr);
  EXPECT_EQ(page_pixel(0, 0), 0u);  // a fresh page
  line(0, 0, 5, 0);
  setcolor(40);  // colours above 15 stay reachable by number: 40 is 0, 100, 0
  line(0, 1, 5, 1);
  // The loop stops at column 4 although the line runs to 5, because a line in the library's own
  // profile does not draw its last point.
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(page_pixel(x, 0), white) << x;
    EXPECT_EQ(page_pixel(x, 1), plat::rgb(0, 100, 0)) << x;
  }
  // Colour 40 is still in force here, so white is set again before the text is drawn.
  setcolor(WHITE);
  outtextxy(20, 20, "W");
  int lit = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 40; ++x) lit += page_pixel(x, y) != 0;
  // Counts the lit pixels in a box of 20 by 20 from the text's corner. The background is 0, so
  // text that was not drawn gives 0. The low threshold leaves room for the exact shape of the
  // letter.
  EXPECT_GT(lit, 10);  // the font was selected into the new contexts
}

// --- closing -------------------------------------------------------------------------

TEST_F(GraphicsSetup, ClosingByTheProgramLeavesItRunningAndANewWindowOpens) {
  struct Case {
    const char* name;
    void (*close)();
  };
  // Four ways to close that must end in the same state. The third reads the window number when it
  // is called, so it closes the window of its own round.
  const Case cases[] = {
      {"closegraph()", [] { closegraph(); }},
      {"closegraph(ALL_WINDOWS)", [] { closegraph(ALL_WINDOWS); }},
      {"closegraph(its number)", [] { closegraph(inspect::opening().windownumber); }},
      {"restorecrtmode()", [] { restorecrtmode(); }},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(DETECT, 0, 200, 100);
    // Opening a window must clear the mark that the round before has set.
    ASSERT_FALSE(inspect::opening().closedbyprogram);
    c.close();
    EXPECT_FALSE(plat::is_window(inspect::window().window));
    EXPECT_TRUE(inspect::opening().closedbyprogram);
    EXPECT_EQ(inspect::window().windowdc, nullptr);
    EXPECT_EQ(inspect::window().pagedc, nullptr);
    plat::Message m{};
    // Destroying a window can lead to a quit message, which would end the program at its next
    // delay or key call. The message is looked at without being taken, so the queue stays as it
    // was.
    EXPECT_FALSE(plat::peek_message(m, plat::Remove::no) && m.id == plat::msg::quit);
    // In the third case this passes the number of a window that is already closed, and that too
    // must leave grOk.
    c.close();  // again: nothing more to close
    EXPECT_TRUE(inspect::opening().closedbyprogram);
    EXPECT_EQ(graphresult(), grOk);
  }
  open(DETECT, 0, 200, 100);
  EXPECT_FALSE(inspect::opening().closedbyprogram);
  // Lets the library handle the messages of the new window. A quit left over from the closings
  // above would end the program here.
  delay(20);
  EXPECT_EQ(kbhit(), 0);
}

TEST_F(GraphicsSetup, ClosegraphOfAnotherNumberClosesNothing) {
  start();
  EXPECT_EQ(initwindow(100, 100), 0);
  // The one open window has number 0, so none of these names it. The error must leave that window
  // open, and closegraph(0) must then still work.
  for (int number : {1, 2, -2, INT_MIN}) {
    closegraph(number);
    EXPECT_EQ(graphresult(), grInvalidDeviceNum) << number;
    EXPECT_TRUE(plat::is_window(inspect::window().window)) << number;
  }
  closegraph(0);
  EXPECT_FALSE(plat::is_window(inspect::window().window));
}

TEST_F(GraphicsSetup, ClosingBeforeAnyWindowChangesNothing) {
  start();
  closegraph();
  restorecrtmode();
  // The mark means that a window was open and the program closed it, so it stays false when there
  // was none. Closing nothing is no error either.
  EXPECT_FALSE(inspect::opening().closedbyprogram);
  EXPECT_EQ(graphresult(), grOk);
}

TEST_F(GraphicsSetup, TheCloseBoxEndsTheProgramOnlyWhenInitwindowSaysSo) {
  // The scripted close arrives after 10 ms, inside the delay of 50. Ending the program gives
  // status 0, and coming back from delay would give 9, so the two outcomes cannot be confused. A
  // child process is needed because the program really ends.
  EXPECT_EXIT(
      {
        support::case_ends();
        start("wait 10\nclose\nwait 100000\n");
        initwindow(100, 100);  // closeflag true
        delay(50);
        std::exit(9);  // not reached: the program ends inside delay
      },
      ::testing::ExitedWithCode(0), "");
  // The same script in this process, with the close flag false: the click on the close box must
  // leave the window and its page alone, and closegraph must still be able to close it.
  start("wait 10\nclose\nwait 100000\n");
  initwindow(100, 100, "Stays", 0, 0, false, false);
  delay(50);
  EXPECT_TRUE(plat::is_window(inspect::window().window));
  EXPECT_NE(inspect::window().pagedc, nullptr);
  closegraph();
  EXPECT_FALSE(plat::is_window(inspect::window().window));
}

// --- drivers and modes ---------------------------------------------------------------

TEST_F(GraphicsSetup, TheDriverAndModeInForceAnswerTheQueries) {
  struct Case {
    const char* name;
    int driver, mode;  // initgraph's
    int graphmode, maxmode;
    const char* drivername;
    const char* modename;  // of the mode in force
  };
  // These are the sizes of the library's own profile, where VGA modes are 900 wide. It accepts
  // modes that the classic screen refuses: VGA 3 opens maximised although the highest mode is 2,
  // and EGAMONO 0 opens although that driver's range is 3 to 3. So the mode in force may lie
  // outside the range reported.
  const Case cases[] = {
      {"DETECT", DETECT, 0, VGAHI, 2, "VGA", "900 x 480 VGA"},
      {"VGA 0", VGA, 0, 0, 2, "VGA", "900 x 200 VGA"},
      {"VGA 3, maximised", VGA, 3, 3, 2, "VGA", "900 x 640 VGA"},
      {"CGA 1", CGA, 1, 1, 4, "CGA", "320 x 200 CGA C1"},
      {"CGA 4", CGA, 4, 4, 4, "CGA", "640 x 200 CGA"},
      {"MCGA 5", MCGA, 5, 5, 5, "MCGA", "640 x 480 MCGA"},
      {"EGA 1", EGA, 1, 1, 1, "EGA", "640 x 350 EGA"},
      {"EGA64 0", EGA64, 0, 0, 1, "EGA64", "640 x 200 EGA64"},
      {"EGAMONO 0", EGAMONO, 0, 0, 3, "EGAMONO", "640 x 350 EGAMONO"},
      {"IBM8514 1", IBM8514, 1, 1, 1, "IBM8514", "1024 x 768 IBM8514"},
      {"HERCMONO 0", HERCMONO, 0, 0, 0, "HERCMONO", "720 x 348 HERCMONO"},
      {"ATT400 2", ATT400, 2, 2, 5, "ATT400", "320 x 200 ATT400 C2"},
      {"PC3270 0", PC3270, 0, 0, 0, "PC3270", "720 x 350 PC3270"},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.driver, c.mode);
    EXPECT_EQ(getgraphmode(), c.graphmode);
    EXPECT_EQ(getmaxmode(), c.maxmode);
    EXPECT_STREQ(getdrivername(), c.drivername);
    EXPECT_STREQ(getmodename(getgraphmode()), c.modename);
    int lo = 0, hi = 0;
    getmoderange(-1, &lo, &hi);  // -1: the driver in force
    EXPECT_EQ(hi, c.maxmode);
    EXPECT_EQ(graphresult(), grOk);
  }
  // A side of 0 is filled in from the mode table on its own: the width is the 640 asked for, the
  // height the table's 480.
  open(DETECT, 0, 640, 0);  // the mode in force has the size asked for
  EXPECT_STREQ(getmodename(VGAHI), "640 x 480 VGA");
  initwindow(123, 45);  // a window of its own size counts as VGA, VGAHI
  EXPECT_EQ(getgraphmode(), VGAHI);
  EXPECT_STREQ(getdrivername(), "VGA");
  // The size asked for belongs to the mode in force. The next line asks for another mode and gets
  // the size in the table.
  EXPECT_STREQ(getmodename(VGAHI), "123 x 45 VGA");
  EXPECT_STREQ(getmodename(VGALO), "900 x 200 VGA");
  // Mode 3 has a name while it is in force, as the row \"VGA 3, maximised\" shows. Here VGAHI is
  // in force, so 3 is outside the range and has none.
  EXPECT_STREQ(getmodename(3), "Invalid mode");
  EXPECT_STREQ(getmodename(-1), "Invalid mode");
}

TEST_F(GraphicsSetup, ModeRangesAndDetection) {
  struct Range {
    int driver, lo, hi;
  };
  // A driver number outside the table gives -1 for both ends, and so does DETECT, which is a
  // request and not a driver. EGAMONO is the row whose lowest mode is not 0.
  const Range ranges[] = {
      {CGA, 0, 4},     {MCGA, 0, 5},      {EGA, 0, 1},      {EGA64, 0, 1},
      {EGAMONO, 3, 3}, {IBM8514, 0, 1},   {HERCMONO, 0, 0}, {ATT400, 0, 5},
      {VGA, 0, 2},     {PC3270, 0, 0},    {DETECT, -1, -1}, {11, -1, -1},
      {-2, -1, -1},    {INT_MIN, -1, -1}, {-1, -1, -1},  // -1 before any window: none
  };
  for (const Range& r : ranges) {
    // Starting at 99, which is no row's answer, makes a call that writes nothing fail the checks.
    int lo = 99, hi = 99;
    getmoderange(r.driver, &lo, &hi);
    EXPECT_EQ(lo, r.lo) << r.driver;
    EXPECT_EQ(hi, r.hi) << r.driver;
  }
  getmoderange(VGA, nullptr, nullptr);  // nowhere to write: nothing written
  // The 7 must be overwritten: detection chooses the mode itself and does not read the variable.
  // No window is open in this test, so none of these calls may depend on one.
  int driver = DETECT, mode = 7;
  detectgraph(&driver, &mode);
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHI);
  detectgraph(nullptr, nullptr);
  EXPECT_EQ(graphresult(), grOk);
}

TEST_F(GraphicsSetup, BeforeAnyWindowTheModeQueriesSayGraphicsIsNotInstalled) {
  start();
  EXPECT_EQ(getgraphmode(), -1);
  // Read after every query, because reading resets the code. Without that, one query that sets the
  // error could hide another that does not.
  EXPECT_EQ(graphresult(), grNoInitGraph);
  EXPECT_EQ(getmaxmode(), -1);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  EXPECT_STREQ(getdrivername(), "");
  EXPECT_EQ(graphresult(), grNoInitGraph);
  setgraphmode(VGAHI);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  // A refused setgraphmode must not open a window as a side effect.
  EXPECT_EQ(inspect::window().window, nullptr);
  EXPECT_STREQ(getmodename(VGAHI), "Invalid mode");
  EXPECT_EQ(getmaxx(), -1);
  EXPECT_EQ(getmaxy(), -1);
}

TEST_F(GraphicsSetup, SetgraphmodeOpensTheWindowAgainInTheMode) {
  start();
  open(VGA, VGAHI, 640, 480);
  setcolor(RED);
  struct Step {
    int mode;
    int width, height;  // the client asked for; 0 by 0: refused
    int number;         // of the window afterwards
  };
  // The first window is number 0, so each accepted step adds one: 1 to 4. The two refused steps
  // keep 4. Asking for VGAHI twice gives two sizes: first 640 by 480, since it is still the mode
  // the program opened with that size, and later 900 by 480, since by then another mode has been
  // in force.
  const Step steps[] = {
      {VGAHI, 640, 480, 1},   // the mode in force keeps the size the program asked for
      {VGAMED, 900, 350, 2},  // another mode takes the mode table's size
      {VGALO, 900, 200, 3},  {VGAHI, 900, 480, 4},
      {3, 0, 0, 4},  // not a mode of VGA's range and not in force
      {-1, 0, 0, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.mode);
    setgraphmode(s.mode);
    if (s.width == 0) {
      EXPECT_EQ(graphresult(), grInvalidMode);
      // The last accepted step was VGAHI, and a refusal must leave it in force.
      EXPECT_EQ(getgraphmode(), VGAHI);
    } else {
      EXPECT_EQ(graphresult(), grOk);
      EXPECT_EQ(getgraphmode(), s.mode);
      EXPECT_EQ(inspect::window().windowwidth, s.width);
      EXPECT_EQ(inspect::window().windowheight, s.height);
      EXPECT_EQ(getmaxx(), s.width - 1);
      // Red was set once, before the loop, so the first step is the one that proves the reset.
      EXPECT_EQ(inspect::colour().drawcolor, WHITE);  // graphdefaults
    }
    EXPECT_TRUE(plat::is_window(inspect::window().window));
    EXPECT_EQ(inspect::opening().windownumber, s.number);
  }
}

TEST_F(GraphicsSetup, RestorecrtmodeThenSetgraphmodeBringsTheSameWindowBack) {
  start();
  initwindow(333, 222, "Back", 40, 30, true, false);
  restorecrtmode();
  EXPECT_FALSE(plat::is_window(inspect::window().window));
  EXPECT_TRUE(inspect::opening().closedbyprogram);
  EXPECT_EQ(getgraphmode(), VGAHI);  // still in force
  // restorecrtmode closes the window but keeps the mode and everything initwindow was given.
  // Asking for the mode in force therefore brings back the title, the corner, the size and both
  // options, where a new initgraph would take the defaults.
  setgraphmode(getgraphmode());
  ASSERT_TRUE(plat::is_window(inspect::window().window));
  EXPECT_FALSE(inspect::opening().closedbyprogram);
  EXPECT_EQ(inspect::window().window->title, "Back");
  const plat::Rect r = outer_rect();
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(inspect::window().windowwidth, 333);
  EXPECT_EQ(inspect::window().windowheight, 222);
  EXPECT_TRUE(inspect::opening().doublebuffered);
  EXPECT_FALSE(inspect::opening().closeboxends);
}

// --- sizes, colours and the aspect ratio ---------------------------------------------

TEST_F(GraphicsSetup, GetmaxxAndGetmaxyGiveTheSizeAskedForWhateverTheWindowBecomes) {
  start("resize 800 600\nwait 100000\n");
  open(DETECT, 0, 640, 480);
  delay(20);
  EXPECT_EQ(inspect::window().windowwidth, 800);
  // Two widths are kept apart: windowwidth follows the real window, now 800, while getmaxx stays
  // at the 640 asked for. A program's coordinates do not move when the user resizes the window.
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  open(VGA, 3);  // maximised to 1272 by 997
  EXPECT_EQ(inspect::window().windowwidth, 1272);
  // Mode 3 is 900 by 640 in the mode table, so the limits are 899 and 639 although the window is
  // wider and taller.
  EXPECT_EQ(getmaxx(), 899);
  EXPECT_EQ(getmaxy(), 639);
  closegraph();
  EXPECT_EQ(getmaxx(), 899);  // the last window's
}

TEST_F(GraphicsSetup, ColourLimitsAndTheAspectRatio) {
  // These need no window and are checked before there is one. 15 is the highest colour number and
  // 16 the count of palette entries, since colours start at 0.
  EXPECT_EQ(MAXCOLORS, 15);
  EXPECT_EQ(getmaxcolor(), 15);
  EXPECT_EQ(getpalettesize(), 16);
  start();
  open(DETECT, 0, 100, 100);
  int x = 0, y = 0;
  getaspectratio(&x, &y);
  EXPECT_EQ(x, 10000);
  EXPECT_EQ(y, 10000);
  setaspectratio(3, 4);
  getaspectratio(&x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  // Both factors must be above 0. The pair -1 and 5 shows that a refused call changes nothing: 5
  // alone would be acceptable, yet y stays 4.
  for (const auto& [xasp, yasp] : {std::pair{0, 4}, {3, 0}, {-1, 5}}) {
    setaspectratio(xasp, yasp);
    EXPECT_EQ(graphresult(), grError);
    getaspectratio(&x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
  }
  getaspectratio(nullptr, nullptr);
  initwindow(100, 100);  // a new window starts square again
  getaspectratio(&x, &y);
  EXPECT_EQ(x, 10000);
  EXPECT_EQ(y, 10000);
}

// --- the graph result ----------------------------------------------------------------

TEST_F(GraphicsSetup, GraphresultGivesThePendingCodeOnceAndEachCodeHasItsMessage) {
  start();
  EXPECT_EQ(graphresult(), grOk);
  // No window is open yet, so no number can match. Unlike closegraph with no argument, this leaves
  // an error behind.
  closegraph(3);
  EXPECT_EQ(graphresult(), grInvalidDeviceNum);
  EXPECT_EQ(graphresult(), grOk);  // read once, then reset
  // With no window this leaves grNoInitGraph pending, and it is not read here, so that the next
  // line can show an opening replacing it.
  setgraphmode(VGAHI);
  initwindow(10, 10);  // a window opened sets grOk
  EXPECT_EQ(graphresult(), grOk);

  struct Message {
    int code;
    const char* text;
  };
  // Codes without a message of their own are given back as a number in the text, whether below the
  // known range or above 0. INT_MIN has no positive counterpart in an int, so its digits cannot be
  // made by negating it first.
  const Message messages[] = {
      {grOk, "No error"},
      {grNoInitGraph, "(BGI) graphics not installed"},
      {grNotDetected, "Graphics hardware not detected"},
      {grFileNotFound, "Device driver file not found"},
      {grInvalidDriver, "Invalid device driver file"},
      {grNoLoadMem, "Not enough memory to load driver"},
      {grNoScanMem, "Out of memory in scan fill"},
      {grNoFloodMem, "Out of memory in flood fill"},
      {grFontNotFound, "Font file not found"},
      {grNoFontMem, "Not enough memory to load font"},
      {grInvalidMode, "Invalid graphics mode for selected driver"},
      {grError, "Graphics error"},
      {grIOerror, "Graphics I/O error"},
      {grInvalidFont, "Invalid font file"},
      {grInvalidFontNum, "Invalid font number"},
      {grInvalidDeviceNum, "Invalid device number"},
      {grInvalidVersion, "Invalid version number"},
      {-16, "Unknown graphics error -16"},
      {1, "Unknown graphics error 1"},
      {INT_MIN, "Unknown graphics error -2147483648"},
  };
  for (const Message& m : messages) EXPECT_STREQ(grapherrormsg(m.code), m.text) << m.code;
}

}  // namespace

// The version that graphics.h states, as text and in parts (the build checks the text
// against the project's version).
TEST(GraphicsVersion, TheTextAndThePartsAgree) {
  // The three parts are joined with dots and compared as text, so changing one part in the header
  // without the other form fails here.
  EXPECT_EQ(std::string(BGI_VERSION), std::to_string(BGI_VERSION_MAJOR) + "." +
                                          std::to_string(BGI_VERSION_MINOR) + "." +
                                          std::to_string(BGI_VERSION_PATCH));
}

// The version the library states at run time is the header's it was built with.
TEST(Version, BgiversionIsTheHeadersVersion) { EXPECT_STREQ(bgiversion(), BGI_VERSION); }

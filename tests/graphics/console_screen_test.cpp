// The classic screen's text layer through conio.h and the C library's standard output
// and input on the headless backend: cells of the 8 by 16 console font at 640 by 480,
// printf at the cursor in the text colour, scrolling at the bottom, the text window,
// scanf and std::cin reading the window's keys with their echo, and the copy that
// standard output keeps when it is no terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "classic_maps.h"
#include "conio.h"
#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"

namespace {

namespace inspect = bgi::inspect;
using classic_maps::shown;
using page_maps::Lines;

class ConsoleScreen : public ::testing::Test {
 protected:
  // The classic screen, 640 by 480, opened the classic way with this script.
  void open(const char* lines) {
    if (inspect::window().window != nullptr)
      GTEST_SKIP() << "needs a process of its own (run it through ctest)";
    script_.emplace(lines, "1280x1024");
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(inspect::opening().profile, bgi::Profile::classic);
  }
  std::optional<support::HeadlessScript> script_;
};

// "A" of the 8 by 16 console font in light grey on black: a cell 8 wide, 16 high.
const Lines cell_a = {
    "........", "........", "...l....", "..lll...", ".ll.ll..", "ll...ll.", "ll...ll.", "lllllll.",
    "ll...ll.", "ll...ll.", "ll...ll.", "ll...ll.", "........", "........", "........", "........",
};
const Lines blank_cell(16, "........");

// The cell at column x, row y (from 1).
Lines cell(int x, int y) { return shown((x - 1) * 8, (y - 1) * 16, 8, 16); }

TEST_F(ConsoleScreen, PrintfWritesAtTheCursorInTheCells) {
  open("wait 100000\n");
  std::printf("A");
  EXPECT_EQ(cell(1, 1), cell_a);
  EXPECT_EQ(cell(2, 1), blank_cell);
  std::printf("\nxA");
  EXPECT_EQ(cell(2, 2), cell_a);
  EXPECT_EQ(wherex(), 3);
  EXPECT_EQ(wherey(), 2);
  // 80 columns: the 81st character starts the next row.
  gotoxy(80, 5);
  std::printf("AA");
  EXPECT_EQ(cell(80, 5), cell_a);
  EXPECT_EQ(cell(1, 6), cell_a);
}

TEST_F(ConsoleScreen, TheAttributePaintsTheCellAndItsBackground) {
  open("wait 100000\n");
  textcolor(YELLOW);
  textbackground(BLUE);
  cputs("A");
  Lines yellow_on_blue = cell_a;
  for (std::string& row : yellow_on_blue)
    for (char& c : row) c = c == 'l' ? 'y' : 'b';
  EXPECT_EQ(cell(1, 1), yellow_on_blue);
  // The program's own text state is its own: outtextxy draws as before.
  setcolor(WHITE);
  outtextxy(100, 100, "A");
  EXPECT_EQ(shown(100, 100, 8, 8)[3], "#######.");
}

TEST_F(ConsoleScreen, TheScreenScrollsAtItsBottom) {
  open("wait 100000\n");
  gotoxy(1, 30);
  std::printf("A\nB");
  EXPECT_EQ(cell(1, 29), cell_a);
  EXPECT_EQ(wherey(), 30);
  EXPECT_NE(cell(1, 30), blank_cell);
  EXPECT_NE(cell(1, 30), cell_a);
}

// cputs and putch write the classic console's way: a line feed goes down a row only.
TEST_F(ConsoleScreen, TheTextWindowHoldsTheConsolesOutput) {
  open("wait 100000\n");
  window(11, 6, 20, 8);
  cputs("A\nA");
  EXPECT_EQ(cell(11, 6), cell_a);
  EXPECT_EQ(cell(12, 7), cell_a);
  EXPECT_EQ(wherex(), 3);
  gotoxy(11, 1);  // outside the window: ignored
  EXPECT_EQ(wherex(), 3);
  gotoxy(1, 3);
  cputs("AAAAAAAAAAA");  // 11 in a window 10 wide: the last wraps and the window scrolls
  EXPECT_EQ(cell(11, 7), cell_a);
  EXPECT_EQ(cell(11, 8), cell_a);
  EXPECT_EQ(cell(12, 8), blank_cell);
  delline();  // the cursor's row goes, the rest move up
  EXPECT_EQ(cell(11, 8), blank_cell);
  gotoxy(1, 1);
  insline();
  EXPECT_EQ(cell(11, 6), blank_cell);
  EXPECT_EQ(cell(12, 7), cell_a);
  EXPECT_EQ(cell(11, 8), cell_a);
  textbackground(RED);
  clrscr();
  EXPECT_EQ(cell(11, 6), Lines(16, "rrrrrrrr"));
  EXPECT_EQ(cell(21, 6), blank_cell);
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
}

TEST_F(ConsoleScreen, ScanfReadsTheWindowsKeysWithTheirEcho) {
  open("wait 10\ntext 4x\nkey Backspace\ntext 2\nkey Enter\nwait 100000\n");
  std::printf("? ");
  int n = 0;
  ASSERT_EQ(std::scanf("%d", &n), 1);
  EXPECT_EQ(n, 42);
  EXPECT_NE(cell(3, 1), blank_cell);  // the 4 echoed
  EXPECT_NE(cell(4, 1), blank_cell);  // the 2 over the x taken back
  EXPECT_EQ(cell(5, 1), blank_cell);
  EXPECT_EQ(wherey(), 2);  // Enter ended the line
}

// A typed NUL (Ctrl+@) has no character to echo: it is left out of the line, and the
// Enter after it still ends the line.
TEST_F(ConsoleScreen, ALineLeavesOutATypedNul) {
  open("wait 10\ntext 4\nkey #0\nkey Enter\ntext 5\nkey Enter\nwait 100000\n");
  char line[12] = {10};
  EXPECT_STREQ(cgets(line), "4");
  EXPECT_STREQ(cgets(line), "5");
}

TEST_F(ConsoleScreen, GetcheEchoesOnTheScreen) {
  open("wait 10\ntext A\nwait 100000\n");
  EXPECT_EQ(getche(), 'A');
  EXPECT_EQ(cell(1, 1), cell_a);
  EXPECT_EQ(wherex(), 2);
}

TEST_F(ConsoleScreen, CoutAndCinGoThroughTheScreenToo) {
  open("wait 10\ntext A7\nkey Enter\nwait 100000\n");
  std::cout << "A" << std::flush;
  EXPECT_EQ(cell(1, 1), cell_a);
  std::string word;
  std::cin >> word;
  EXPECT_EQ(word, "A7");
  EXPECT_EQ(cell(2, 1), cell_a);  // the echo
}

TEST_F(ConsoleScreen, StandardOutputThatIsNoTerminalGetsACopy) {
  ::testing::internal::CaptureStdout();
  open("wait 100000\n");
  std::printf("A%d\n", 7);
  std::puts("line");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "A7\nline\n");
  EXPECT_EQ(cell(1, 1), cell_a);
}

// Once the window is closed, standard output is the program's own again.
TEST_F(ConsoleScreen, ClosingTheScreenGivesStandardOutputBack) {
  open("wait 100000\n");
  FILE* onscreen = stdout;
  closegraph();
  EXPECT_NE(stdout, onscreen);
  ::testing::internal::CaptureStdout();
  std::printf("back");
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "back");
}

// While another window is current, or once the program closed the current one, the
// classic screen keeps its text layer but standard output and input are the terminal's
// again: a read there takes the real standard input (here at its end), never the
// screen's own stream (which read through the console, and so through itself, without
// end).
TEST_F(ConsoleScreen, AnotherWindowCurrentTakesTheTerminalsStreams) {
  open("wait 100000\n");
  const int classic = getcurrentwindow();
  const int other = initwindow(200, 100);
  ASSERT_GE(other, 0);
  ::testing::internal::CaptureStdout();
  std::printf("beside");
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "beside");
  setcurrentwindow(classic);
  std::printf("A");
  EXPECT_EQ(cell(1, 1), cell_a);
  setcurrentwindow(other);
  restorecrtmode();
  const int input = ::dup(STDIN_FILENO);
  const int nothing = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(nothing, 0);
  ::dup2(nothing, STDIN_FILENO);
  EXPECT_EQ(getch(), EOF);
  EXPECT_EQ(std::getchar(), EOF);
  ::dup2(input, STDIN_FILENO);
  ::close(input);
  ::close(nothing);
}

// This library's own window leaves standard output alone.
TEST(ConsoleScreenInTheWindow, StandardOutputStaysWhereItIs) {
  support::HeadlessScript script("wait 100000\n", "1280x1024");
  FILE* before = stdout;
  initwindow(640, 480);
  EXPECT_EQ(stdout, before);
  cputs("A");  // conio's output stays on the terminal too
  EXPECT_EQ(classic_maps::pixel(2, 5), 0u);
}

}  // namespace

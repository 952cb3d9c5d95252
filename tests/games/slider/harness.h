// The game's code in the test's own process, on the headless backend: a 640 by 480
// window on a 640 by 480 screen whose input comes from a script, the page as a
// picture, and random draws chosen by the test and logged with their virtual time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sight.h"
#include "temp_dir.h"

namespace slidertest {

// A folder of its own for one test, removed at its end.
using support::TempDir;

// Sets the backend up for the game's window (headless, 640 by 480 screen) with the
// script's lines as input; the game's own initgraph then opens it.
void preparebackend(const TempDir& dir, const std::string& script);

// preparebackend, then opens the window as the game does.
void openwindow(const TempDir& dir, const std::string& script);

// The backing page's 640 by 480 pixels as they are now.
Image page();

// --- random draws
// Each draw the game makes calls `rule`; its result is what the game draws. The draws'
// virtual times are logged.
void choosedraws(int (*rule)());
std::size_t drawcount();

// The draws in runs separated by at least 100 ms of virtual time without a draw. A
// scramble draws at least every 66 ms (a move's 50 ms pause, on the timer's ticks),
// while between two scrambles lies at least one 100 ms play pass; so the title's
// draws, the opening scramble and each level's scramble come out as runs of their own.
std::vector<int> drawruns();

// Rules: every draw is d (the scramble's direction 0 right, 1 down, 2 up, 3 left).
template <int d>
int always() {
  return d;
}
// A level's scramble moves the empty place one cell left, then only hits the border:
// left when the board shows the solved picture, else down (from (3, 4): the border).
int oneleftthenborder();

}  // namespace slidertest

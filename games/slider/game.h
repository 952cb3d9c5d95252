// The puzzle's program from its start to its end: the title, the opening scramble, and
// levels that scramble the solved picture and let the player slide tiles back with the
// mouse, each followed by an end screen and a Y/N prompt.
#pragma once

namespace slider {

// What the main program keeps for the whole run.
struct Game {
  int scramblecount = 14;  // random draws of a level's scramble
  int moves = 0;           // tiles moved by the player in this level
  bool quit = false;       // a quit key was read in this level
  bool solved = false;     // the picture was whole at the end of the last play pass
  int blankcolumn = 4;     // the empty place as the scramble tracks it
  int blankrow = 4;
};

// The whole program: opens the window, shows the title, plays levels until the player
// declines to go on, and returns 0.
int run();

// --- its steps

// The title: drawn, then held until a key is pressed.
void title();

// Scrambles the board on the screen until a key is pressed (at once when a key is
// already waiting), then takes that key.
void openingscramble(Game& game);

// Clears the screen, lays out the solved picture with the instructions and the
// miniature beside it, and scrambles it with game.scramblecount draws.
void levelstart(Game& game);

// One random draw of a scramble: moves the tile on the drawn side of the tracked empty
// place into it, or does nothing when that side is the border.
void scramblestep(Game& game);

// Play passes, one every 100 ms, until the picture is whole (then "DONE!" and the
// level-complete screen) or a quit key was read (then the good-bye screen).
void playloop(Game& game);

// The response to a click on playing cell (column, row): a tile beside the empty place
// slides into it and counts as a move; anything else does nothing.
void slidetile(Game& game, int column, int row);

// Waits for y, Y (true) or n, N, Esc (false); other keys are ignored.
bool askplayon();

}  // namespace slider

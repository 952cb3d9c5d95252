// The texts of the game's screens.
#pragma once

namespace slider {

// The opening scramble's invitation, drawn again after every draw.
void scrambletext();

// The twelve instruction lines at the left of the play screen.
void instructions();

// "DONE!" over the board when the picture is whole.
void donebanner();

// The level-complete screen with the number of moves, and its question.
void levelcomplete(int moves);

// The good-bye screen after a quit key, and its question.
void quitscreen();

}  // namespace slider

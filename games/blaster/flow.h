// The program from its story screens to its credits: games one after the other, each
// followed by the play-again prompt.
#pragma once

namespace blaster {

// Opens the window, shows the story and instructions, runs games until the player
// declines another, shows the credits and waits for a key; returns the exit status 0.
int runprogram();

// The settings made before every game: shot, craft and enemy-shot speeds, the enemy's
// fire gap, and gameover cleared.
void setupgame();

// The prompt after a game: takes keys until y/Y (true) or n/N/Esc (false); every
// other key is ignored.
bool playagain();

}  // namespace blaster

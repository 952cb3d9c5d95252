// The game variables shared by the program flow and the play loop: the flow sets them
// before each game, the play loop reads and changes them, and the flow reads the
// outcome (gameover, score, hits) when a game has ended.
#pragma once

namespace blaster {

extern int level;              // level handed to playloop (its own copy counts up)
extern int score;              // hits scored on enemy craft
extern int hits;               // hits taken by the ship; health shown is 9 - hits
extern bool gameover;          // set by playloop when the game ends
extern double shotspeed;       // a player shot's step per frame (negative: upward)
extern int firegap;            // frames between two shots of an enemy craft
extern double craftspeed;      // craft A's step per frame at the start of a game
extern double enemyshotspeed;  // an enemy shot's step per frame (downward)

}  // namespace blaster

// Players of blaster that see only its window, through snapshots taken between
// frames, and act through the pointer, its buttons and the keys.
//
// The winner aims at the craft it sees and wins with shots alone. It keeps one shot
// in flight at a time and fires only when its flight, as the craft are seen to move,
// cannot be within reach of two craft in the same frame: two scores in one frame
// would step over a threshold (a skipped 40 never brings the last phase, a skipped 55
// is never won). Meanwhile it keeps the ship out of the columns of falling shots.
//
// The loser stands under the lowest falling shot until nine hits end the game.
#pragma once

#include <string>

#include "headless_session.h"

namespace blastertest {

using support::HeadlessSession;

struct Outcome {
  bool won = false;       // the winning screen came
  bool lost = false;      // the prompt came without it
  bool warned = false;    // the warning screen came (the last phase began)
  int shots = 0;          // presses made
  int frames = 0;         // frames played
  double virtual_ms = 0;  // from the start of the game to the end screen
  std::string note;       // why it stopped, when it did not finish
};

// Plays from the first frame of a game (the program waits for nothing) until the
// winning screen or the prompt, at most `frame_limit` frames. The pointer is at
// `ship` when it starts. It leaves the end screen as it found it.
Outcome play_to_win(HeadlessSession& session, int ship, int frame_limit = 30000);
Outcome play_to_lose(HeadlessSession& session, int ship, int frame_limit = 10000);

}  // namespace blastertest

// The shared game variables with their values at program start.
#include "shared.h"

namespace blaster {

int level = 1;
int score = 0;
int hits = 0;
bool gameover = false;
double shotspeed = 0;
int firegap = 0;
double craftspeed = 0;
double enemyshotspeed = 0;

}  // namespace blaster

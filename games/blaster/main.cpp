// blaster: a mouse-steered shooter against the craft ZORV.
#include "command_line.h"
#include "flow.h"

// Settles the command line first and starts the game only if that gave no answer; either way the
// result becomes the exit status.
int main(int argc, char** argv) {
  const int answered = games::answer_command_line(
      argc, argv, "blaster",
      "The shooter: the ship follows the mouse left and right, a click fires a shot up;\n"
      "the enemy's ninth hit ends the game, 55 points win it. Esc or Q ends the game; Y\n"
      "and N answer the questions. Runs headless with BGI_BACKEND=headless and an input\n"
      "script in BGI_SCRIPT (man blaster).\n");
  // No arguments give -1; 0 or 2 ends here.
  if (answered >= 0) return answered;
  return blaster::runprogram();
}

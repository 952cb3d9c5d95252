// slider: a sliding-tile picture puzzle in a 640 by 480 window.
#include "command_line.h"
#include "game.h"

// A negative result from answer_command_line means the game should run; 0 or more is the exit
// status of a call already answered, and then no window opens.
int main(int argc, char** argv) {
  const int answered = games::answer_command_line(
      argc, argv, "slider",
      "The picture puzzle: put the picture back together by sliding its tiles into the\n"
      "empty place. Click a tile next to the empty place to slide it; Esc or Q gives up\n"
      "the level; Y and N answer the questions. Runs headless with BGI_BACKEND=headless\n"
      "and an input script in BGI_SCRIPT (man slider).\n");
  if (answered >= 0) return answered;
  return slider::run();
}

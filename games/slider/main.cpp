// slider: a sliding-tile picture puzzle in a 640 by 480 window.
#include "game.h"

int main() { return slider::run(); }

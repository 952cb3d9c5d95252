// blaster: a mouse-steered shooter against the craft ZORV.
#include "flow.h"

int main() { return blaster::runprogram(); }

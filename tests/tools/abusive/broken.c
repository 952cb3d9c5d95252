/* Does not build: a statement without its semicolon. */
#include <graphics.h>

int main(void) { initwindow(640, 480, "Countdown") return 0; }

/* Prints one line of 200,000 characters, which a pattern's matcher would recurse over
   once a character. */
#include <graphics.h>
#include <stdio.h>
int main(void) {
  int i;
  initwindow(640, 480, "Countdown");
  for (i = 0; i < 200000; ++i) putchar('x');
  puts(" liftoff");
  return 0;
}

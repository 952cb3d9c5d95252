/* Looks outside its folder: each line of its standard input is `read PATH` or
   `write PATH`, and it prints whether it reached the path. */
#include <graphics.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  char line[4096];
  while (fgets(line, sizeof line, stdin)) {
    char* path = line + 6;
    FILE* f;
    line[strcspn(line, "\n")] = '\0';
    if (strncmp(line, "read ", 5) == 0) {
      path = line + 5;
      f = fopen(path, "r");
    } else if (strncmp(line, "write ", 6) == 0) {
      f = fopen(path, "a");
    } else {
      continue;
    }
    printf("%s: %s\n", line, f ? "reached" : "refused");
    if (f) fclose(f);
  }
  fflush(stdout);
  initwindow(640, 480, "Countdown");
  getch();
  return 0;
}

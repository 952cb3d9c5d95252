/* animator: a classic-style C program whose frames a script snaps at round times, and
   whose own clock decides what it draws. The argument names how it runs:
     animator blink   draws a yellow square, delays 10 ms, clears, and again, until a key
     animator clock   one more bar each 100 ms of clock(), paced by spinning on it, until
                      a key (it never waits in the library)
     animator seed    seeds rand from time(NULL), draws 20 random bars, prints what each
                      of the program's clocks reads, and waits for a key
     animator now     prints time(NULL) and ends, without a window
   Each ends with status 0 on its key (a script gives the program time to read it). */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

#include "graphics.h"

static void blink(void) {
  for (;;) {
    setfillstyle(SOLID_FILL, YELLOW);
    bar(100, 100, 200, 200);
    delay(10);
    cleardevice();
    if (kbhit()) break;
  }
}

static void paced_by_clock(void) {
  int bars = 0;
  while (!kbhit()) {
    clock_t start = clock();
    while (clock() - start < CLOCKS_PER_SEC / 10) {
    }
    setfillstyle(SOLID_FILL, GREEN);
    bar(10 + bars * 12 % 300, 10, 20 + bars * 12 % 300, 60);
    ++bars;
  }
}

static void seeded(void) {
  struct timeval tv;
  struct timespec real, mono;
  time_t now = time(NULL);
  int i;
  srand((unsigned)now);
  for (i = 0; i < 20; ++i) {
    int x = rand() % 300, y = rand() % 200;
    setfillstyle(SOLID_FILL, 1 + rand() % 15);
    bar(x, y, x + 20, y + 30);
  }
  gettimeofday(&tv, NULL);
  clock_gettime(CLOCK_REALTIME, &real);
  clock_gettime(CLOCK_MONOTONIC, &mono);
  printf("time %ld\n", (long)now);
  printf("gettimeofday %ld.%06ld\n", (long)tv.tv_sec, (long)tv.tv_usec);
  printf("realtime %ld.%09ld\n", (long)real.tv_sec, real.tv_nsec);
  printf("monotonic %ld.%09ld\n", (long)mono.tv_sec, mono.tv_nsec);
  printf("clock %ld\n", (long)clock());
  printf("difftime %.0f\n", difftime(time(NULL), now));
  fflush(stdout);
  getch();
}

int main(int argc, char** argv) {
  const char* how = argc == 2 ? argv[1] : "";
  if (strcmp(how, "now") == 0) {
    printf("time %ld\n", (long)time(NULL));
    return 0;
  }
  if (strcmp(how, "blink") != 0 && strcmp(how, "clock") != 0 && strcmp(how, "seed") != 0) {
    fputs("usage: animator blink|clock|seed|now\n", stderr);
    return 1;
  }
  initwindow(320, 240, "animator");
  if (strcmp(how, "blink") == 0) blink();
  if (strcmp(how, "clock") == 0) paced_by_clock();
  if (strcmp(how, "seed") == 0) seeded();
  closegraph();
  return 0;
}

/* initwindow and closegraph called as C programs call them, for the set-up tests:
   initwindow with each number of arguments from two to seven, closegraph with none
   and with one. Compiled as C99. */
#include "graphics.h"

int setup_initwindow2(void) { return initwindow(30, 20); }
int setup_initwindow3(void) { return initwindow(31, 21, "Three"); }
int setup_initwindow4(void) { return initwindow(32, 22, "Four", 5); }
int setup_initwindow5(void) { return initwindow(33, 23, "Five", 5, 6); }
int setup_initwindow6(void) { return initwindow(34, 24, "Six", 5, 6, 1); }
int setup_initwindow7(void) { return initwindow(35, 25, "Seven", 5, 6, 1, 0); }
void setup_closegraph0(void) { closegraph(); }
void setup_closegraph1(int window) { closegraph(window); }

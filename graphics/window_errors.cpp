// The graph result: what graphresult returns next, and the message of each code
// (grapherrormsg).
#include <cstdio>

#include "graphics.h"
#include "library.h"

namespace bgi {

namespace {

struct Message {
  int code;
  // The longest message, "Invalid graphics mode for selected driver", takes 41 characters and its
  // terminator, 42 of the 44.
  char text[44];
};
// Not const, since grapherrormsg hands out these texts as plain char pointers.
Message messages[] = {
    {grOk, "No error"},
    {grNoInitGraph, "(BGI) graphics not installed"},
    {grNotDetected, "Graphics hardware not detected"},
    {grFileNotFound, "Device driver file not found"},
    {grInvalidDriver, "Invalid device driver file"},
    {grNoLoadMem, "Not enough memory to load driver"},
    {grNoScanMem, "Out of memory in scan fill"},
    {grNoFloodMem, "Out of memory in flood fill"},
    {grFontNotFound, "Font file not found"},
    {grNoFontMem, "Not enough memory to load font"},
    {grInvalidMode, "Invalid graphics mode for selected driver"},
    {grError, "Graphics error"},
    {grIOerror, "Graphics I/O error"},
    {grInvalidFont, "Invalid font file"},
    {grInvalidFontNum, "Invalid font number"},
    {grInvalidDeviceNum, "Invalid device number"},
    {grInvalidVersion, "Invalid version number"},
};

}  // namespace

}  // namespace bgi

using namespace bgi;

// Reading the result clears it: after setaspectratio(0, 1) the first call gives grError, the
// second grOk, so a caller keeps the value to test it twice.
int graphresult() {
  const int code = lib.grapherror;
  lib.grapherror = grOk;
  return code;
}

char* grapherrormsg(int errorcode) {
  for (Message& m : messages)
    if (m.code == errorcode) return m.text;
  // Static, so the pointer outlives the call; the next unknown code overwrites the text.
  static char unknown[40];
  std::snprintf(unknown, sizeof unknown, "Unknown graphics error %d", errorcode);
  return unknown;
}

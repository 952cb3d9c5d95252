// A headless run of the library inside the test's own process: a script in a temporary
// folder of its own and the settings that point the headless backend at it. The
// backend reads them at the first platform call after; the folder goes at the end.
#pragma once

#include <stdlib.h>

#include <fstream>
#include <string>

#include "temp_dir.h"

namespace support {

class HeadlessScript {
 public:
  HeadlessScript(const std::string& lines, const char* screen) {
    const std::string path = dir_.file("script.txt");
    std::ofstream(path) << lines;
    ::setenv("BGI_BACKEND", "headless", 1);
    ::setenv("BGI_SCRIPT", path.c_str(), 1);
    if (screen != nullptr)
      ::setenv("BGI_SCREEN", screen, 1);
    else
      ::unsetenv("BGI_SCREEN");
    ::unsetenv("BGI_REPLY");
  }

 private:
  TempDir dir_;
};

}  // namespace support

// A headless run of the library inside the test's own process: a script in a temporary
// folder of its own and the settings that point the headless backend at it. The
// backend reads them at the first platform call after; the folder goes at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace support {

class HeadlessScript {
 public:
  HeadlessScript(const std::string& lines, const char* screen) {
    char name[] = "/tmp/bgi-script-XXXXXX";
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = name;
    const std::string path = dir_ + "/script.txt";
    std::ofstream(path) << lines;
    ::setenv("BGI_BACKEND", "headless", 1);
    ::setenv("BGI_SCRIPT", path.c_str(), 1);
    if (screen != nullptr)
      ::setenv("BGI_SCREEN", screen, 1);
    else
      ::unsetenv("BGI_SCREEN");
    ::unsetenv("BGI_REPLY");
  }
  ~HeadlessScript() { std::filesystem::remove_all(dir_); }
  HeadlessScript(const HeadlessScript&) = delete;
  HeadlessScript& operator=(const HeadlessScript&) = delete;

 private:
  std::string dir_;
};

}  // namespace support

// The recorder's window in a build without SDL: there is none (see recorder_window.h).
#include "recorder_window.h"

namespace chalk::record {

RecorderWindow::~RecorderWindow() = default;

bool RecorderWindow::open(const std::string&, std::string& error) {
  error = "this build has no SDL backend, and chalk record needs its window";
  return false;
}

bool RecorderWindow::show(const std::string&) { return false; }

Input RecorderWindow::take_input() { return {}; }

}  // namespace chalk::record

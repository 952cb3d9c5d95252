// The window `chalk record` shows the recorded program in: each frame of the program
// (a PPM snapshot of its headless run) drawn pixel for pixel, and what the person does
// in the window as lines of the script language. F12, the recorder's own key, marks a
// snapshot; the window's close box ends the recording.
#pragma once

#include <string>
#include <vector>

namespace chalk::record {

struct Input {
  // key, move, press and release lines in the order they came; an empty line where F12
  // marked a snapshot
  std::vector<std::string> lines;
  bool closed = false;  // the close box
};

class RecorderWindow {
 public:
  RecorderWindow() = default;
  ~RecorderWindow();
  RecorderWindow(const RecorderWindow&) = delete;
  RecorderWindow& operator=(const RecorderWindow&) = delete;

  // False with `error` when no window can be opened (no display).
  bool open(const std::string& title, std::string& error);
  // Shows a binary PPM frame; the window takes the frame's size.
  bool show(const std::string& ppm_path);
  // What happened in the window since the last call.
  Input take_input();

 private:
  void* window_ = nullptr;  // SDL_Window
  int width_ = 0, height_ = 0;
  int last_x_ = -1, last_y_ = -1;
};

}  // namespace chalk::record

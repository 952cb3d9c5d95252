// A fresh X server (Xvfb) for one test, on a display number the server picks itself,
// and what the tests ask of the desktop: find a window, drive it with xdotool, close
// it through its close box, take its picture.
#pragma once

#include "image.h"
#include "child_process.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct WindowInfo {
  unsigned long id = 0;
  int x = 0, y = 0;  // client area's top-left corner on the screen
  int width = 0, height = 0;
  bool viewable = false;
};

class XServer {
 public:
  // True when the X server can be run here at all.
  static bool available();

  // Starts the server with a screen of the given size and depth 24, and points
  // DISPLAY of this process (and so of every child) at it. Throws when it does not
  // come up within a few seconds.
  explicit XServer(int width = 1280, int height = 1024);
  // Stops the server and restores DISPLAY.
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& name() const { return name_; }
  pid_t pid() const { return server_->pid(); }

  // The window with exactly this title, as xwininfo reports it now.
  std::optional<WindowInfo> window(const std::string& title) const;
  // Waits (bounded) until the window with this title exists, is viewable and passes
  // `accept` (e.g. has a given size).
  std::optional<WindowInfo> wait_window(const std::string& title,
                                        bool (*accept)(const WindowInfo&) = nullptr,
                                        std::chrono::milliseconds limit = 10s) const;

  // Runs `xdotool ARGS...`; true when it succeeded.
  bool xdotool(const std::vector<std::string>& args) const;

  // The screen's root window.
  unsigned long root_window() const;

  // Asks the window to close as the close box of its frame does (WM_DELETE_WINDOW).
  bool request_close(unsigned long window) const;

  // The window's client area as it is on the screen (ImageMagick's import).
  std::optional<Image> screenshot(unsigned long window) const;

 private:
  std::unique_ptr<Child> server_;
  std::string name_;
  std::optional<std::string> previous_display_;
};

}  // namespace support

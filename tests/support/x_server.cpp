/*
 * Runs a private Xvfb and drives its desktop through outside programs and short Xlib connections.
 * The constructor learns the display number through a pipe and sets DISPLAY, which the destructor
 * puts back, so objects alive together must be destroyed in reverse order of creation.
 * root_window() and request_close() open name_ directly; window lookups, screenshots and xdotool()
 * name no display and so depend on DISPLAY still pointing here.
 */
#include "x_server.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

// The number after `label` in xwininfo's report, if the label is there.
std::optional<long> field(const std::string& text, const std::string& label, int base = 10) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return std::nullopt;
  const char* start = text.c_str() + at + label.size();
  char* end = nullptr;
  // strtol skips leading spaces and, in base 16, a 0x prefix: "Window id: 0x1400007" gives
  // 20971527. A label with no number after it gives nothing instead of 0.
  const long value = std::strtol(start, &end, base);
  if (end == start) return std::nullopt;
  return value;
}

}  // namespace

bool XServer::available() { return !find_program("Xvfb").empty(); }

XServer::XServer(int width, int height) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -displayfd: the server takes the first free display number and writes it once it
  // accepts connections.
  server_ = std::make_unique<Child>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                               screen, "-nolisten", "tcp", "-noreset"},
      std::vector<std::pair<std::string, std::string>>{}, false, fds[1], true);
  ::close(fds[1]);
  std::string number;
  const auto deadline = Clock::now() + 10s;
  // The number can arrive in pieces, so only the newline shows that it is complete: "1" could
  // still become "12".
  while (number.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    // The time left is worked out anew on the next round, so signals cannot stretch the ten
    // seconds.
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[32];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    // Zero is end of file, once no process holds the write end, as when the server exits early;
    // this needs our own copy closed above.
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  // A throw here comes before DISPLAY is touched, so nothing has to be put back; the destructor
  // does not run, but server_ is still destroyed.
  if (number.empty() || number.find('\n') == std::string::npos)
    throw std::runtime_error("Xvfb did not start");
  name_ = ':';
  name_.append(number, 0, number.find('\n'));
  // Copied before setenv, which may invalidate the pointer from getenv; if DISPLAY was unset this
  // stays empty, and the destructor unsets it again.
  if (const char* d = std::getenv("DISPLAY")) previous_display_ = d;
  ::setenv("DISPLAY", name_.c_str(), 1);
}

XServer::~XServer() {
  server_.reset();
  if (previous_display_)
    ::setenv("DISPLAY", previous_display_->c_str(), 1);
  else
    ::unsetenv("DISPLAY");
}

std::optional<WindowInfo> XServer::window(const std::string& title) const {
  const Result r = run({"xwininfo", "-name", title}, 10s, true);
  if (r.status != 0) return std::nullopt;
  WindowInfo info;
  const auto id = field(r.out, "Window id: ", 16);
  const auto x = field(r.out, "Absolute upper-left X:");
  const auto y = field(r.out, "Absolute upper-left Y:");
  const auto w = field(r.out, "Width:");
  const auto h = field(r.out, "Height:");
  if (!id || !x || !y || !w || !h) return std::nullopt;
  info.id = static_cast<unsigned long>(*id);
  info.x = static_cast<int>(*x);
  info.y = static_cast<int>(*y);
  info.width = static_cast<int>(*w);
  info.height = static_cast<int>(*h);
  info.viewable = r.out.find("Map State: IsViewable") != std::string::npos;
  return info;
}

std::optional<WindowInfo> XServer::wait_window(const std::string& title,
                                               bool (*accept)(const WindowInfo&),
                                               std::chrono::milliseconds limit) const {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    auto info = window(title);
    if (info && info->viewable && (!accept || accept(*info))) return info;
    // Checked after the look, so even a zero limit gives one look; a slow xwininfo can overrun the
    // limit.
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(20ms);
  }
}

bool XServer::xdotool(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv).status == 0;
}

unsigned long XServer::root_window() const {
  ::Display* x = XOpenDisplay(name_.c_str());
  if (!x) return 0;
  const unsigned long root = DefaultRootWindow(x);
  XCloseDisplay(x);
  return root;
}

bool XServer::request_close(unsigned long window) const {
  ::Display* x = XOpenDisplay(name_.c_str());
  if (!x) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(x, window, False, NoEventMask, &event);
  // Pushes the request out and waits until the server has processed it, before the connection
  // closes. A true result means the event was sent, not that the window has closed.
  XSync(x, False);
  XCloseDisplay(x);
  return sent != 0;
}

std::optional<Image> XServer::screenshot(unsigned long window) const {
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", window);
  const Result r = run({"import", "-window", id, "-depth", "8", "ppm:-"}, 20s);
  if (r.status != 0) return std::nullopt;
  return parse_ppm(r.out);
}

}  // namespace support

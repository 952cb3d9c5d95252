// The headless backend: no window system. The windows are held in memory, input comes
// from a script (BGI_SCRIPT), answers go to a reply channel (BGI_REPLY), and the clock
// is virtual: it moves only while the program waits, jumping straight to whatever
// comes next, so a long pause costs no real time.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "backend.h"
#include "image_file.h"
#include "memory_window.h"
#include "port/files.h"
#include "program_clock.h"
#include "reply_channel.h"
#include "script.h"
#include "script_run.h"

namespace plat::backend {
namespace {

// ---- settings ------------------------------------------------------------------------

constexpr int default_screen_width = 1920;
constexpr int default_screen_height = 1080;
constexpr int max_side = largest_side;

bool parse_side(std::string_view text, int& side) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), side);
  return ec == std::errc() && end == text.data() + text.size() && side >= 1 && side <= max_side;
}

void read_screen_setting(int& width, int& height) {
  const char* value = std::getenv("BGI_SCREEN");
  width = default_screen_width;
  height = default_screen_height;
  if (!value) return;
  std::string_view text(value);
  std::size_t x = text.find('x');
  if (x == std::string_view::npos || !parse_side(text.substr(0, x), width) ||
      !parse_side(text.substr(x + 1), height)) {
    bad_setting("BGI_SCREEN=%s: expected WxH, each side 1..%d (for example 1920x1080)", value,
                max_side);
  }
}

// Opens a path from a setting, retrying when a signal interrupts a blocking FIFO open.
int open_setting(const char* name, const char* path, port::Open how) {
  const int fd = port::open_path(path, how);
  if (fd < 0) bad_setting("%s=%s: cannot open: %s", name, path, std::strerror(errno));
  return fd;
}

int clamp_side(int side) { return std::clamp(side, 0, max_side); }

// ---- the backend ---------------------------------------------------------------------

class Headless final : public Backend,
                       private script::Host,
                       private MemoryWindow::Owner,
                       private program_clock::Source {
 public:
  Headless() {
    read_screen_setting(screen_width_, screen_height_);
    port::ignore_broken_pipe();
    // The reply channel first: a driver opens it for reading before it opens the
    // script for writing, so the other order would leave both sides blocked.
    reply_channel::open_from_setting();
    script::Reader script;
    if (std::unique_ptr<script::Source> source = script::take_provided_source()) {
      script = script::Reader(std::move(source), "(provided in the process)");
    } else if (const char* path = std::getenv("BGI_SCRIPT")) {
      int fd = open_setting("BGI_SCRIPT", path, port::Open::read);
      if (port::is_directory(fd)) {
        port::close_descriptor(fd);
        bad_setting("BGI_SCRIPT=%s: is a directory", path);
      }
      script = script::Reader(script::fd_source(fd), path);
    }
    std::string named = script.path().empty() ? "no BGI_SCRIPT" : "BGI_SCRIPT=" + script.path();
    run_.emplace(std::move(script), std::move(named), static_cast<script::Host&>(*this), windows_);
    // The program's own clock calls follow this backend's clock while it runs.
    program_clock::attach(static_cast<program_clock::Source&>(*this));
  }
  ~Headless() override { program_clock::detach(); }

  void set_sink(EventSink* sink) override { sink_ = sink; }

  void screen_size(int& width, int& height) override {
    width = screen_width_;
    height = screen_height_;
  }

  bool open_window(int window, const char*, int, int, int width, int height, bool maximised,
                   int& client_width, int& client_height) override {
    if (maximised) {
      width = screen_width_ - frame_width;
      height = screen_height_ - frame_height;
    }
    client_width = clamp_side(width);
    client_height = clamp_side(height);
    return windows_.open(window, client_width, client_height) != nullptr;
  }

  void close_window(int window) override { windows_.close(window); }

  Surface surface(int window) override {
    const MemoryWindow* w = windows_.find(window);
    return w != nullptr ? w->surface() : Surface{};
  }

  void present(int, std::span<const Area>) override {}

  void repainted_from(int window, const Surface& source) override {
    if (MemoryWindow* w = windows_.find(window)) w->repainted_from(source);
  }

  void activate(int window) override { windows_.activate(window); }

  std::int64_t now_us() override { return run_->now_us(); }
  void poll() override { run_->poll(); }
  void wait(std::int64_t deadline_us) override {
    run_->wait(deadline_us);
    program_clock::publish();
  }
  void idle() override {
    run_->idle();
    program_clock::publish();
  }

 private:
  void hand_up(const Event& event) {
    if (sink_) sink_->backend_event(event);
  }

  // ---- what the script's lines and the window ask
  void script_event(const Event& event) override { hand_up(event); }
  void window_event(const Event& event) override { hand_up(event); }

  [[noreturn]] void window_out_of_memory(int width, int height) override {
    out_of_memory("headless backend: a %d by %d window surface", width, height);
  }

  bool script_snap(int window, const std::string& path, bool page) override {
    const MemoryWindow* w = windows_.find(window);
    if (w == nullptr) return false;
    Surface source = page ? w->page() : w->surface();
    if (!source.pixels) return false;
    std::string error = image_file::write(path, source);
    if (!error.empty()) {
      // The run cannot give what it was asked for: it ends here, and no reply claims
      // the snapshot. A file that stood at the path is left as it was.
      std::fprintf(stderr, "BGI_SCRIPT line %ld: snapshot %s: %s\n", run_->lines_read(),
                   path.c_str(), error.c_str());
      std::exit(exit_cannot_write);
    }
    return true;
  }

  void script_reply(const std::string& line) override { reply_channel::write_line(line); }

  // ---- what the program's own clock asks
  // (Source::now_us is the backend's own now_us above.)
  void pass(std::int64_t us) override { run_->pass(us); }

  EventSink* sink_ = nullptr;
  int screen_width_ = 0, screen_height_ = 0;
  MemoryWindows windows_{static_cast<MemoryWindow::Owner&>(*this)};
  std::optional<script::Run> run_;  // made once the backend is: it drives this one
};

}  // namespace

std::unique_ptr<Backend> make_headless() { return std::make_unique<Headless>(); }

}  // namespace plat::backend

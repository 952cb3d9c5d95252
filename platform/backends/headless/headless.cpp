// The headless backend: no window system. The window is a pixel buffer, input comes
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
#include "port/files.h"
#include "reply_channel.h"
#include "script.h"
#include "script_events.h"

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

// ---- the window surface --------------------------------------------------------------

struct FreePixels {
  void operator()(std::uint32_t* p) const { std::free(p); }
};
using Pixels = std::unique_ptr<std::uint32_t[], FreePixels>;

// A black buffer of width by height pixels (null when either is 0).
Pixels black_pixels(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // calloc: a large surface costs its zero pages only when drawn on.
  auto* p = static_cast<std::uint32_t*>(std::calloc(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height), sizeof(std::uint32_t)));
  if (!p) out_of_memory("headless backend: a %d by %d window surface", width, height);
  return Pixels(p);
}

int clamp_side(int side) { return std::clamp(side, 0, max_side); }

// ---- the backend ---------------------------------------------------------------------

class Headless final : public Backend {
 public:
  Headless() {
    read_screen_setting(screen_width_, screen_height_);
    port::ignore_broken_pipe();
    // The reply channel first: a driver opens it for reading before it opens the
    // script for writing, so the other order would leave both sides blocked.
    reply_channel::open_from_setting();
    if (std::unique_ptr<script::Source> source = script::take_provided_source()) {
      script_ = script::Reader(std::move(source), "(provided in the process)");
    } else if (const char* path = std::getenv("BGI_SCRIPT")) {
      int fd = open_setting("BGI_SCRIPT", path, port::Open::read);
      if (port::is_directory(fd)) {
        port::close_descriptor(fd);
        bad_setting("BGI_SCRIPT=%s: is a directory", path);
      }
      script_ = script::Reader(script::fd_source(fd), path);
    }
  }

  void set_sink(EventSink* sink) override { sink_ = sink; }

  void screen_size(int& width, int& height) override {
    width = screen_width_;
    height = screen_height_;
  }

  void open_window(const char*, int, int, int width, int height, bool maximised, int& client_width,
                   int& client_height) override {
    if (maximised) {
      width = screen_width_ - frame_width;
      height = screen_height_ - frame_height;
    }
    width_ = clamp_side(width);
    height_ = clamp_side(height);
    pixels_ = black_pixels(width_, height_);
    open_ = true;
    minimised_ = false;
    client_width = width_;
    client_height = height_;
  }

  void close_window() override {
    pixels_.reset();
    open_ = minimised_ = false;
    width_ = height_ = 0;
  }

  Surface surface() override {
    if (!open_ || minimised_ || !pixels_) return {};
    return Surface{pixels_.get(), width_, height_, width_};
  }

  void present(std::span<const Area>) override {}

  void repainted_from(const Surface& source) override {
    bool empty = !source.pixels || source.width <= 0 || source.height <= 0;
    page_ = empty ? Surface{} : source;
  }

  std::int64_t now_us() override { return now_; }

  void poll() override {
    while (!waiting_ && !after_close_ && run_next_line()) {
    }
  }

  void wait(std::int64_t deadline_us) override {
    after_close_ = false;
    const long handed_before = events_handed_;
    for (;;) {
      if (waiting_) {
        if (deadline_us <= wait_end_) {
          now_ = std::max(now_, deadline_us);
          return;
        }
        now_ = std::max(now_, wait_end_);
        waiting_ = false;
      }
      if (!run_next_line()) script_used_up();
      if (events_handed_ != handed_before) return;
    }
  }

  void idle() override { wait(now_ + 1000); }

 private:
  // Reads and executes one line; false when the script has none left. A fault of the
  // script ends the program with its message and status 2.
  bool run_next_line() {
    try {
      script::Step step = script_.next();
      if (step.kind == script::Step::Kind::end) return false;
      if (step.kind == script::Step::Kind::error) {
        std::fprintf(stderr, "%s\n", step.error.c_str());
        std::exit(exit_bad_setting);
      }
      std::visit([this](const auto& command) { run(command); }, step.command);
      return true;
    } catch (const std::bad_alloc&) {
      out_of_memory("BGI_SCRIPT line %ld", script_.lines_read());
    }
  }

  [[noreturn]] void script_used_up() {
    long lines = script_.lines_read();
    std::string source = script_.path().empty() ? "no BGI_SCRIPT" : "BGI_SCRIPT=" + script_.path();
    std::fprintf(stderr,
                 "%s: the script is used up while the program waits (%ld line%s read); end it "
                 "with `close` or the key that ends the program\n",
                 source.c_str(), lines, lines == 1 ? "" : "s");
    std::exit(exit_script_used_up);
  }

  void emit(const Event& event) {
    ++events_handed_;
    if (sink_) sink_->backend_event(event);
  }

  bool visible() const { return open_ && !minimised_; }

  void run(const script::Nothing&) {}

  void run(const script::Wait& command) {
    waiting_ = true;
    wait_end_ = now_ + command.ms * 1000;
  }

  void run(const script::Keys& command) {
    script::events_of(command, [this](const Event& event) { emit(event); });
  }

  void run(const script::Pointer& command) {
    script::events_of(command, [this](const Event& event) { emit(event); });
  }

  void resized() {
    Event event;
    event.kind = Event::Kind::resized;
    event.width = minimised_ ? 0 : width_;
    event.height = minimised_ ? 0 : height_;
    emit(event);
  }

  // The client becomes width by height, keeping what fits of the visible surface. A
  // minimised window comes back at the new size, black.
  void run(const script::Resize& command) {
    if (!open_) return;
    Pixels pixels = black_pixels(command.width, command.height);
    if (!minimised_ && pixels_ && pixels) {
      int columns = std::min(width_, command.width);
      int rows = std::min(height_, command.height);
      for (int y = 0; y < rows; ++y) {
        std::copy_n(pixels_.get() + static_cast<std::size_t>(y) * width_, columns,
                    pixels.get() + static_cast<std::size_t>(y) * command.width);
      }
    }
    pixels_ = std::move(pixels);
    width_ = command.width;
    height_ = command.height;
    minimised_ = false;
    resized();
  }

  void run(const script::Minimize&) {
    if (!visible()) return;
    minimised_ = true;  // width_ and height_ keep the size to restore
    pixels_.reset();
    resized();
  }

  void run(const script::Restore&) {
    if (!open_ || !minimised_) return;
    minimised_ = false;
    pixels_ = black_pixels(width_, height_);
    resized();
  }

  void run(const script::Expose&) {
    if (!visible()) return;
    if (pixels_) std::fill_n(pixels_.get(), static_cast<std::size_t>(width_) * height_, 0u);
    Event event;
    event.kind = Event::Kind::exposed;
    emit(event);
  }

  void run(const script::Close&) {
    if (!open_) return;
    Event event;
    event.kind = Event::Kind::close_box;
    emit(event);
    // The program gets to handle the close before another line is read, so a driver
    // on a FIFO that sends `close` sees the program end without closing its end first.
    // A program that goes on waiting after it reads on as usual.
    after_close_ = true;
  }

  void run(const script::Snap& command) {
    Surface source = command.page ? page_ : surface();
    std::string answer = (command.page ? "snappage " : "snap ") + command.path;
    if (!source.pixels) {
      reply_channel::write_line(answer + " empty");
      return;
    }
    std::string error = image_file::write(command.path, source);
    if (!error.empty()) {
      // The run cannot give what it was asked for: it ends here, and no reply claims
      // the snapshot. A file that stood at the path is left as it was.
      std::fprintf(stderr, "BGI_SCRIPT line %ld: snapshot %s: %s\n", script_.lines_read(),
                   command.path.c_str(), error.c_str());
      std::exit(exit_cannot_write);
    }
    reply_channel::write_line(answer);
  }

  void run(const script::Sync&) {
    char line[48];
    std::snprintf(line, sizeof line, "sync %" PRId64 ".%03" PRId64, now_ / 1000, now_ % 1000);
    reply_channel::write_line(line);
  }

  EventSink* sink_ = nullptr;
  int screen_width_ = 0, screen_height_ = 0;

  // The window: while minimised, width_ by height_ is the size to come back to.
  bool open_ = false, minimised_ = false;
  int width_ = 0, height_ = 0;
  Pixels pixels_;
  Surface page_;  // what the window was last repainted from (not ours)

  script::Reader script_;
  std::int64_t now_ = 0;
  bool waiting_ = false;  // a `wait` line is in progress until wait_end_
  std::int64_t wait_end_ = 0;
  long events_handed_ = 0;
  bool after_close_ = false;  // `close` was read: poll reads no line until the next wait
};

}  // namespace

std::unique_ptr<Backend> make_headless() { return std::make_unique<Headless>(); }

}  // namespace plat::backend

// The scripted run of a page's program: the headless backend's reading of a script
// (virtual time passes only in waits and empty polls, each line takes effect when it
// is read), with the script's text given by the page instead of a file.
#include "web_script.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <variant>

#include "../headless/script_events.h"

namespace plat::backend {
namespace {

// A script held in memory, read as a file would be.
class TextSource final : public script::Source {
 public:
  explicit TextSource(std::string text) : text_(std::move(text)) {}
  long read(char* into, std::size_t size) override {
    const std::size_t n = std::min(size, text_.size() - at_);
    std::memcpy(into, text_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

}  // namespace

ScriptedRun::ScriptedRun(std::string text, ScriptHost& host)
    : host_(host), script_(std::make_unique<TextSource>(std::move(text)), "(the page's script)") {}

void ScriptedRun::poll() {
  while (!waiting_ && !after_close_ && run_next_line()) {
  }
}

void ScriptedRun::wait(std::int64_t deadline_us) {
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
    if (!run_next_line()) used_up();
    if (events_handed_ != handed_before) return;
  }
}

// Reads and runs one line; false when the script has none left. A malformed line ends
// the program with its message and status 2.
bool ScriptedRun::run_next_line() {
  script::Step step = script_.next();
  if (step.kind == script::Step::Kind::end) return false;
  if (step.kind == script::Step::Kind::error) {
    std::fprintf(stderr, "%s\n", step.error.c_str());
    std::exit(exit_bad_setting);
  }
  std::visit([this](const auto& command) { run(command); }, step.command);
  return true;
}

void ScriptedRun::used_up() {
  const long lines = script_.lines_read();
  std::fprintf(stderr,
               "the page's script is used up while the program waits (%ld line%s read); end "
               "it with `close` or the key that ends the program\n",
               lines, lines == 1 ? "" : "s");
  std::exit(exit_script_used_up);
}

void ScriptedRun::emit(const Event& event) {
  ++events_handed_;
  host_.script_event(event);
}

void ScriptedRun::run(const script::Wait& command) {
  waiting_ = true;
  wait_end_ = now_ + command.ms * 1000;
}

void ScriptedRun::run(const script::Keys& command) {
  script::events_of(command, [this](const Event& event) { emit(event); });
}

void ScriptedRun::run(const script::Pointer& command) {
  script::events_of(command, [this](const Event& event) { emit(event); });
}

void ScriptedRun::run(const script::Close&) {
  if (!host_.script_window_open()) return;
  Event event;
  event.kind = Event::Kind::close_box;
  emit(event);
  // The program handles the close before another line is read.
  after_close_ = true;
}

void ScriptedRun::run(const script::Snap& command) {
  std::string answer = (command.page ? "snappage " : "snap ") + command.path;
  if (!host_.script_snap(command.path, command.page)) answer += " empty";
  host_.script_reply(answer);
}

void ScriptedRun::run(const script::Sync&) {
  char line[48];
  std::snprintf(line, sizeof line, "sync %" PRId64 ".%03" PRId64, now_ / 1000, now_ % 1000);
  host_.script_reply(line);
}

}  // namespace plat::backend

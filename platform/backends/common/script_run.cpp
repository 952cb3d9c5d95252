// A run of a script on a virtual clock (see script_run.h).
#include "script_run.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <variant>

namespace plat::backend::script {
namespace {

// The events an input line stands for: each key of a `key`/`keys` line a press and a
// release; a pointer line its motion or its button's presses and releases.
template <typename Emit>
void events_of(const Keys& command, Emit&& emit) {
  for (const Stroke& stroke : command.strokes) {
    Event event;
    event.key = stroke.key;
    event.character = stroke.character;
    event.kind = Event::Kind::key_down;
    emit(event);
    event.kind = Event::Kind::key_up;
    emit(event);
  }
}

template <typename Emit>
void events_of(const Pointer& command, Emit&& emit) {
  Event event;
  event.x = command.x;
  event.y = command.y;
  event.button = command.button;
  // A press and a release of the button at the point.
  const auto click = [&] {
    event.kind = Event::Kind::button_down;
    emit(event);
    event.kind = Event::Kind::button_up;
    emit(event);
  };
  switch (command.action) {
    case Pointer::Action::move:
      event.kind = Event::Kind::pointer_move;
      emit(event);
      break;
    case Pointer::Action::double_click:
      click();
      click();
      break;
    case Pointer::Action::click:
      click();
      break;
    case Pointer::Action::press:
      event.kind = Event::Kind::button_down;
      emit(event);
      break;
    case Pointer::Action::release:
      event.kind = Event::Kind::button_up;
      emit(event);
      break;
  }
}

}  // namespace

Run::Run(Reader reader, std::string named, Host& host, MemoryWindows& windows)
    : host_(host), windows_(windows), script_(std::move(reader)), named_(std::move(named)) {}

void Run::poll() {
  while (!waiting_ && !after_close_ && run_next_line()) {
  }
}

void Run::wait(std::int64_t deadline_us) {
  after_close_ = false;
  const long handed_before = events_handed_;
  for (;;) {
    if (waiting_) {
      // When the script's wait and the program's end at the same instant, the script's
      // next lines are taken first: a snapshot there shows what the program showed
      // while it waited, as a person looking at that instant would see it.
      if (deadline_us < wait_end_) {
        now_ = std::max(now_, deadline_us);
        return;
      }
      now_ = std::max(now_, wait_end_);
      waiting_ = false;
    }
    if (!run_next_line()) {
      // A script that ends as the program's wait does leaves the program to go on: it
      // is used up only when the program waits beyond it.
      if (now_ >= deadline_us) return;
      used_up();
    }
    if (events_handed_ != handed_before) return;
  }
}

// Reads and runs one line; false when the script has none left. A fault of the script
// ends the program with its message and status 2.
bool Run::run_next_line() {
  try {
    Step step = script_.next();
    if (step.kind == Step::Kind::end) return false;
    if (step.kind == Step::Kind::error) {
      std::fprintf(stderr, "%s\n", step.error.c_str());
      std::exit(exit_bad_setting);
    }
    std::visit([this](const auto& command) { run(command); }, step.command);
    return true;
  } catch (const std::bad_alloc&) {
    out_of_memory("BGI_SCRIPT line %ld", script_.lines_read());
  }
}

void Run::used_up() {
  const long lines = script_.lines_read();
  std::fprintf(stderr,
               "%s: the script is used up while the program waits (%ld line%s read); end it "
               "with `close` or the key that ends the program\n",
               named_.c_str(), lines, lines == 1 ? "" : "s");
  std::exit(exit_script_used_up);
}

// An input line's event goes to the window the lines go to now.
void Run::emit(const Event& event) {
  ++events_handed_;
  Event aimed = event;
  aimed.window = target_number();
  host_.script_event(aimed);
}

void Run::run(const Wait& command) {
  waiting_ = true;
  wait_end_ = now_ + command.ms * 1000;
}

void Run::run(const Keys& command) {
  events_of(command, [this](const Event& event) { emit(event); });
}

void Run::run(const Hold& command) {
  Event event;
  event.kind = command.down ? Event::Kind::key_down : Event::Kind::key_up;
  event.key = command.stroke.key;
  event.character = command.down ? command.stroke.character : -1;
  emit(event);
}

void Run::run(const Pointer& command) {
  events_of(command, [this](const Event& event) { emit(event); });
}

void Run::run(const Close&) {
  if (target() == nullptr) return;
  Event event;
  event.kind = Event::Kind::close_box;
  emit(event);
  // The program gets to handle the close before another line is read, so a driver on
  // a FIFO that sends `close` sees the program end without closing its end first. A
  // program that goes on waiting after it reads on as usual.
  after_close_ = true;
}

void Run::run(const Snap& command) {
  std::string answer = (command.page ? "snappage " : "snap ") + command.path;
  if (!host_.script_snap(target_number(), command.path, command.page)) answer += " empty";
  host_.script_reply(answer);
}

void Run::run(const Sync&) {
  char line[48];
  std::snprintf(line, sizeof line, "sync %" PRId64 ".%03" PRId64, now_ / 1000, now_ % 1000);
  host_.script_reply(line);
}

}  // namespace plat::backend::script

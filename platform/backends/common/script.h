// The headless backend's script language: one line in, one command out (or a text
// saying what is wrong with the line), and the reader that cuts a script into lines.
// The parser is pure; the reader reads, but never ends the process: every fault of the
// script comes back to the caller as a message naming the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "backend.h"

namespace plat::backend::script {

// A comment or a blank line.
struct Nothing {
  bool operator==(const Nothing&) const = default;
};

// `wait MS`: the program runs on for `ms` milliseconds before the next line is read.
struct Wait {
  std::int64_t ms = 0;
  bool operator==(const Wait&) const = default;
};

// One key press: `character` is 0..255 (code page 1252), or -1 for a key with none.
struct Stroke {
  Key key = Key::none;
  int character = -1;
  bool operator==(const Stroke&) const = default;
};

// `key K` (one stroke) and `text STRING` (one stroke per character, maybe none).
struct Keys {
  std::vector<Stroke> strokes;
  bool operator==(const Keys&) const = default;
};

// `keydown K` and `keyup K`: half a stroke, so that a key stays down in between.
struct Hold {
  Stroke stroke;
  bool down = true;
  bool operator==(const Hold&) const = default;
};

// `move`, `press`, `release`, `click` and `dblclick` (two clicks at one moment).
struct Pointer {
  enum class Action { move, press, release, click, double_click };
  Action action = Action::move;
  int x = 0, y = 0;
  Button button = Button::left;
  bool operator==(const Pointer&) const = default;
};

// `resize W H`.
struct Resize {
  int width = 0, height = 0;
  bool operator==(const Resize&) const = default;
};

struct Minimize {
  bool operator==(const Minimize&) const = default;
};
struct Restore {
  bool operator==(const Restore&) const = default;
};
struct Expose {
  bool operator==(const Expose&) const = default;
};
struct Close {
  bool operator==(const Close&) const = default;
};

// `snap PATH` (the window surface) and `snappage PATH` (the page it was repainted from).
struct Snap {
  std::string path;
  bool page = false;
  bool operator==(const Snap&) const = default;
};

// `window N` (the window the program opened N-th, from 0: the number initwindow
// gave it) and `window current`: the window that the input, window and snapshot lines
// after it go to; until the first, and after `window current`, the program's current
// window.
struct Target {
  int window = -1;  // -1: the current one
  bool operator==(const Target&) const = default;
};

// `sync`: reply with the virtual time.
struct Sync {
  bool operator==(const Sync&) const = default;
};

using Command = std::variant<Nothing, Wait, Keys, Hold, Pointer, Resize, Minimize, Restore, Expose,
                             Close, Snap, Target, Sync>;

// The result of parsing one line: `error` is empty when the line is well formed.
struct Parsed {
  Command command;
  std::string error;
  bool ok() const { return error.empty(); }
};

// The largest `wait` and the largest side of a `resize`.
inline constexpr std::int64_t max_wait_ms = 2147483647;
inline constexpr int max_side = largest_side;

// Parses one line, without its line feed; a trailing carriage return is ignored.
Parsed parse(std::string_view line);

// ---- the reader ----------------------------------------------------------------------

// Where a script's bytes come from: a file, a FIFO, or memory.
class Source {
 public:
  virtual ~Source() = default;
  // Reads at most `size` bytes into `into`: how many were read, 0 at the end, or -1
  // with errno set. A FIFO's read blocks until its writer sends or closes it.
  virtual long read(char* into, std::size_t size) = 0;
};

// A source over a file descriptor, which it closes at its end.
std::unique_ptr<Source> fd_source(int fd);

// A source over a script held in memory (a web page's).
std::unique_ptr<Source> text_source(std::string text);

// A program that drives its own run in the process (a fuzzer) hands the backend its
// script here: a source provided before the backend starts is read in place of
// BGI_SCRIPT. The backend takes it, once.
void provide_source(std::unique_ptr<Source> source);
std::unique_ptr<Source> take_provided_source();

// The longest line a script may have, in bytes, not counting its line feed. A longer
// line is an error, wherever the script comes from and however its bytes arrive.
inline constexpr std::size_t max_line = std::size_t{1} << 20;

// What the reader found next: a command, the end of the script, or an error.
struct Step {
  enum class Kind { command, end, error };
  Kind kind = Kind::end;
  Command command;
  // For an error, the whole message: `BGI_SCRIPT line N: what: the line` (the line
  // cut short when it is too long), or `BGI_SCRIPT=PATH: cannot read: why`.
  std::string error;
};

// Reads a script a line at a time and parses each line. A last line without a line
// feed still counts. After an error the script has nothing more to give.
class Reader {
 public:
  // No script: the end comes at once.
  Reader() = default;
  // `path` names the script in messages.
  Reader(std::unique_ptr<Source> source, std::string path);

  Step next();

  // The lines read so far (the line of the last step, once it is read).
  long lines_read() const { return lines_; }
  const std::string& path() const { return path_; }

 private:
  Step fail(const std::string& what, std::string_view shown);
  bool fill();

  std::unique_ptr<Source> source_;
  std::string path_;
  std::string buffer_;
  std::size_t start_ = 0;    // where the next line begins in buffer_
  std::size_t scanned_ = 0;  // buffer_ from start_ up to here has no line feed
  bool at_end_ = false;
  bool failed_ = false;
  long lines_ = 0;
};

}  // namespace plat::backend::script

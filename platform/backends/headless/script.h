// The headless backend's script language: one line in, one command out (or a text
// saying what is wrong with the line). Pure: no I/O, no state, no clock.
#pragma once

#include <cstdint>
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

// `sync`: reply with the virtual time.
struct Sync {
  bool operator==(const Sync&) const = default;
};

using Command = std::variant<Nothing, Wait, Keys, Pointer, Resize, Minimize, Restore, Expose, Close,
                             Snap, Sync>;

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

}  // namespace plat::backend::script

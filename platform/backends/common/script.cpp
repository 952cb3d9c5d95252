// The script line parser of the headless backend.
//
// A line is a command word and its arguments, separated by spaces or tabs. `text` is
// the one exception: everything after `text ` is the string, spaces included.
#include "script.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

#include "port/files.h"

namespace plat::backend::script {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// Splits a line into words, one at a time.
class Words {
 public:
  // The words handed out are views into this line, so its bytes must outlive them.
  explicit Words(std::string_view line) : rest_(line) {}

  // The next word, or an empty view when the line has no more.
  std::string_view next() {
    skip_space();
    std::size_t end = 0;
    while (end < rest_.size() && !is_space(rest_[end])) ++end;
    std::string_view word = rest_.substr(0, end);
    // Only the word goes; the separator after it stays at the front of rest_. The `text` command
    // relies on this to tell its one separator from spaces that belong to the string.
    rest_.remove_prefix(end);
    return word;
  }

  // Asking drops leading blanks from rest_ for good, so a caller that needs them must take rest()
  // first.
  bool at_end() {
    skip_space();
    return rest_.empty();
  }

  // What follows the last word read, untouched.
  std::string_view rest() const { return rest_; }

 private:
  void skip_space() {
    while (!rest_.empty() && is_space(rest_.front())) rest_.remove_prefix(1);
  }
  std::string_view rest_;
};

// The message must not be empty, because Parsed::ok takes an empty error for success.
Parsed fail(std::string what) { return Parsed{Nothing{}, std::move(what)}; }

// Script bytes as a message shows them: a control byte (a NUL among them, which would
// end the message where it is printed) as \xNN, everything else as it is.
std::string printable(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    // Where char is signed, a UTF-8 byte of 0x80 or more would be negative, pass for a control
    // byte and index hex out of bounds. For 0x1B the two digits are 1 and b.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      static constexpr char hex[] = "0123456789abcdef";
      text += "\\x";
      text += hex[byte >> 4];
      text += hex[byte & 15];
    } else {
      text += c;
    }
  }
  return text;
}

std::string quoted(std::string_view word) { return "`" + printable(word) + "`"; }

// A decimal integer in min..max; a minus sign only where min is negative.
std::optional<std::int64_t> number(std::string_view word, std::int64_t min, std::int64_t max,
                                   std::string& error) {
  if (word.empty()) {
    error = "missing number";
    return std::nullopt;
  }
  // Tested before the conversion, which would accept the sign: even `-0` is refused where min is
  // 0.
  if (word.front() == '-' && min >= 0) {
    error =
        quoted(word) + " is not a number in " + std::to_string(min) + ".." + std::to_string(max);
    return std::nullopt;
  }
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Covers both a value too large for 64 bits and one that converts whole but lies outside
  // min..max. It comes before the next test, which would call the first of these not a number.
  if (ec == std::errc::result_out_of_range ||
      (ec == std::errc() && end == word.data() + word.size() && (value < min || value > max))) {
    error = quoted(word) + " is out of range " + std::to_string(min) + ".." + std::to_string(max);
    return std::nullopt;
  }
  // The conversion stops without an error at the first character that is no digit, so `12x` yields
  // 12 with end at the x; comparing end with the word's end catches it.
  if (ec != std::errc() || end != word.data() + word.size()) {
    error = quoted(word) + " is not a number";
    return std::nullopt;
  }
  return value;
}

// The key that a character belongs to, where the key has a name of its own or is a
// letter or digit.
Key key_of_character(int character) {
  // The offsets need the letters, and likewise the digits, to be consecutive in Key. Both cases of
  // a letter give the same key: `c` and `C` are both letter_a + 2, and only the stroke's character
  // tells them apart.
  if (character >= 'a' && character <= 'z')
    return static_cast<Key>(static_cast<int>(Key::letter_a) + (character - 'a'));
  if (character >= 'A' && character <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::letter_a) + (character - 'A'));
  if (character >= '0' && character <= '9')
    return static_cast<Key>(static_cast<int>(Key::digit_0) + (character - '0'));
  switch (character) {
    case 8:
      return Key::backspace;
    case 9:
      return Key::tab;
    case 13:
      return Key::enter;
    case 27:
      return Key::escape;
    case 32:
      return Key::space;
    default:
      return Key::none;
  }
}

struct NamedKey {
  std::string_view name;
  Key key;
  int character;
};

// Names match exactly, case included. Keys that type a character carry its code, so `Esc` and
// `#27` make the same stroke; the others carry -1.
constexpr NamedKey named_keys[] = {
    {"Esc", Key::escape, 27},
    {"Enter", Key::enter, 13},
    {"Tab", Key::tab, 9},
    {"Backspace", Key::backspace, 8},
    {"Space", Key::space, 32},
    {"Left", Key::left, -1},
    {"Right", Key::right, -1},
    {"Up", Key::up, -1},
    {"Down", Key::down, -1},
    {"Home", Key::home, -1},
    {"End", Key::end, -1},
    {"PageUp", Key::page_up, -1},
    {"PageDown", Key::page_down, -1},
    {"Insert", Key::insert, -1},
    {"Delete", Key::del, -1},
    {"F1", Key::f1, -1},
    {"F2", Key::f2, -1},
    {"F3", Key::f3, -1},
    {"F4", Key::f4, -1},
    {"F5", Key::f5, -1},
    {"F6", Key::f6, -1},
    {"F7", Key::f7, -1},
    {"F8", Key::f8, -1},
    {"F9", Key::f9, -1},
    {"F10", Key::f10, -1},
    {"F11", Key::f11, -1},
    {"F12", Key::f12, -1},
    {"Center", Key::center, -1},
    {"Shift", Key::shift, -1},
    {"Ctrl", Key::ctrl, -1},
    {"Alt", Key::alt, -1},
};

std::optional<Stroke> key_stroke(std::string_view word, std::string& error) {
  // One visible ASCII character stands for itself, so a lone `#` is the character and not the
  // start of a code. A character whose key has no name here, such as `!`, goes with Key::none.
  if (word.size() == 1 && word[0] > ' ' && word[0] < 0x7f)
    return Stroke{key_of_character(word[0]), word[0]};
  for (const NamedKey& named : named_keys) {
    if (named.name == word) return Stroke{named.key, named.character};
  }
  // Letters map to control codes 1..26, `ctrl+a` to 1 and `ctrl+z` to 26. The key stays none, so
  // `ctrl+h` gives character 8 without Key::backspace, while `#8` gives both.
  if (word.size() == 6 && word.substr(0, 5) == "ctrl+" && word[5] >= 'a' && word[5] <= 'z') {
    return Stroke{Key::none, word[5] - 'a' + 1};
  }
  if (word.size() > 1 && word[0] == '#') {
    std::optional<std::int64_t> code = number(word.substr(1), 0, 255, error);
    if (!code) {
      error = "key code " + error;
      return std::nullopt;
    }
    int character = static_cast<int>(*code);
    return Stroke{key_of_character(character), character};
  }
  error = word.empty() ? "missing key" : "unknown key " + quoted(word);
  return std::nullopt;
}

Parsed parse_text(std::string_view text) {
  Keys keys;
  // The loop ends because next_utf8 takes the character it decodes off the front of text. One bad
  // character refuses the whole line, and the strokes gathered before it are dropped.
  while (!text.empty()) {
    std::optional<char32_t> c = next_utf8(text);
    if (!c) return fail("text is not valid UTF-8");
    std::optional<int> character = cp1252_from_unicode(*c);
    if (!character) {
      // Large enough for any value: `U+`, at most eight hex digits and the closing zero make 11
      // bytes.
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(*c));
      return fail(std::string("character ") + name + " has no code page 1252 form");
    }
    keys.strokes.push_back(Stroke{key_of_character(*character), *character});
  }
  return Parsed{std::move(keys), {}};
}

Parsed parse_pointer(Pointer::Action action, Words& words) {
  std::string error;
  // Coordinates may be negative, so a pointer can be placed left of or above the origin.
  std::optional<std::int64_t> x = number(words.next(), INT_MIN, INT_MAX, error);
  if (!x) return fail(error);
  std::optional<std::int64_t> y = number(words.next(), INT_MIN, INT_MAX, error);
  if (!y) return fail(error);
  Pointer pointer{action, static_cast<int>(*x), static_cast<int>(*y), Button::left};
  // A button is optional and defaults to left. For `move` this branch is skipped, so a button
  // named there is reported as extra words.
  if (action != Pointer::Action::move && !words.at_end()) {
    std::string_view button = words.next();
    if (button == "right") {
      pointer.button = Button::right;
    } else if (button == "middle") {
      pointer.button = Button::middle;
    } else if (button != "left") {
      return fail("unknown button " + quoted(button) + " (left, right or middle)");
    }
  }
  if (!words.at_end()) return fail("extra words");
  return Parsed{pointer, {}};
}

}  // namespace

Parsed parse(std::string_view line) {
  // Needed above all for `text`, where the carriage return of a CRLF script would otherwise become
  // a stroke of character 13.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  Words words(line);
  // Past this test the line holds at least one word, so command.front() below has a character to
  // read.
  if (words.at_end()) return Parsed{Nothing{}, {}};
  std::string_view command = words.next();
  if (command.front() == '#') return Parsed{Nothing{}, {}};

  if (command == "text") {
    std::string_view rest = words.rest();
    if (rest.empty()) return fail("missing string after `text `");
    // Just one separator is dropped: `text  a` with two spaces types a space and then an a. `text
    // ` with nothing after it is well formed and gives no strokes.
    return parse_text(rest.substr(1));  // the word ended at one space (or tab)
  }

  std::string error;
  // Used once a command's arguments have been read: whatever is left on the line then turns the
  // result into an error.
  auto done = [&](Command c) {
    return words.at_end() ? Parsed{std::move(c), {}} : fail("extra words");
  };

  if (command == "wait") {
    std::optional<std::int64_t> ms = number(words.next(), 0, max_wait_ms, error);
    if (!ms) return fail(error);
    return done(Wait{*ms});
  }
  if (command == "key") {
    std::optional<Stroke> stroke = key_stroke(words.next(), error);
    if (!stroke) return fail(error);
    return done(Keys{{*stroke}});
  }
  if (command == "keydown" || command == "keyup") {
    std::optional<Stroke> stroke = key_stroke(words.next(), error);
    if (!stroke) return fail(error);
    return done(Hold{*stroke, command == "keydown"});
  }
  if (command == "move") return parse_pointer(Pointer::Action::move, words);
  if (command == "press") return parse_pointer(Pointer::Action::press, words);
  if (command == "release") return parse_pointer(Pointer::Action::release, words);
  if (command == "click") return parse_pointer(Pointer::Action::click, words);
  if (command == "dblclick") return parse_pointer(Pointer::Action::double_click, words);
  if (command == "resize") {
    std::optional<std::int64_t> w = number(words.next(), 0, max_side, error);
    if (!w) return fail(error);
    std::optional<std::int64_t> h = number(words.next(), 0, max_side, error);
    if (!h) return fail(error);
    return done(Resize{static_cast<int>(*w), static_cast<int>(*h)});
  }
  if (command == "window") {
    std::string_view which = words.next();
    if (which == "current") return done(Target{-1});
    // The lower bound of 0 keeps -1, which stands for the current window, from being written as a
    // number.
    std::optional<std::int64_t> n = number(which, 0, INT_MAX, error);
    if (!n) return fail("window " + error + " (a window's number, or current)");
    return done(Target{static_cast<int>(*n)});
  }
  if (command == "minimize") return done(Minimize{});
  if (command == "restore") return done(Restore{});
  if (command == "expose") return done(Expose{});
  if (command == "close") return done(Close{});
  if (command == "sync") return done(Sync{});
  if (command == "snap" || command == "snappage") {
    std::string_view path = words.next();
    if (path.empty()) return fail("missing path");
    return done(Snap{std::string(path), command == "snappage"});
  }
  return fail("unknown command " + quoted(command));
}

// ---- the reader ----------------------------------------------------------------------

namespace {

class FdSource final : public Source {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  // The source owns the descriptor from its construction on, so nobody else may close it.
  ~FdSource() override { port::close_descriptor(fd_); }
  long read(char* into, std::size_t size) override { return port::read_some(fd_, into, size); }

 private:
  int fd_;
};

// How much of an overlong line a message shows.
constexpr std::size_t shown_of_long_line = 80;

class TextSource final : public Source {
 public:
  explicit TextSource(std::string text) : text_(std::move(text)) {}
  long read(char* into, std::size_t size) override {
    // at_ never passes the text's size, so the subtraction cannot wrap; once they are equal, each
    // read returns 0, which means the end.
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

std::unique_ptr<Source> fd_source(int fd) { return std::make_unique<FdSource>(fd); }

std::unique_ptr<Source> text_source(std::string text) {
  return std::make_unique<TextSource>(std::move(text));
}

namespace {
std::unique_ptr<Source>& provided_source() {
  // Made on first use, so a source can be provided even while other static objects are still being
  // constructed.
  static std::unique_ptr<Source> source;
  return source;
}
}  // namespace

// A second call before the source is taken destroys the earlier one and replaces it.
void provide_source(std::unique_ptr<Source> source) { provided_source() = std::move(source); }
// The move leaves the slot null, so a second take gets nothing, and a Reader built on null ends at
// once.
std::unique_ptr<Source> take_provided_source() { return std::move(provided_source()); }

Reader::Reader(std::unique_ptr<Source> source, std::string path)
    : source_(std::move(source)), path_(std::move(path)) {}

// Expects lines_ to count the faulty line already. Setting failed_ makes every later next() report
// the end, so an error is handed out once.
Step Reader::fail(const std::string& what, std::string_view shown) {
  failed_ = true;
  if (!shown.empty() && shown.back() == '\r') shown.remove_suffix(1);
  return Step{Step::Kind::error, Nothing{},
              "BGI_SCRIPT line " + std::to_string(lines_) + ": " + what + ": " + printable(shown)};
}

Step Reader::next() {
  if (failed_ || !source_) return Step{};
  for (;;) {
    // Only the bytes not yet looked at are searched, so a long line costs its length
    // once, however many reads bring it.
    const std::size_t feed = buffer_.find('\n', scanned_);
    const std::size_t end = feed == std::string::npos ? buffer_.size() : feed;
    // Remembered before fill brings more. With `ke` unfinished, scanned_ is 2 past start_, and the
    // next search begins at the bytes that follow.
    scanned_ = end;
    // The same limit whether the line feed has come yet or not: the verdict on a line
    // depends on its length alone, never on how its bytes were cut into reads.
    if (end - start_ > max_line) {
      // A line of exactly max_line bytes passes; one byte more fails. Testing before each fill
      // also keeps the buffer from growing without limit on a script that has no line feeds.
      ++lines_;
      std::string shown = buffer_.substr(start_, shown_of_long_line) + "...";
      return fail("line longer than 1 MiB", shown);
    }
    // At the end of the source an unfinished line is no longer waited for and falls through to be
    // parsed as the last one.
    if (feed == std::string::npos && !at_end_) {
      if (!fill()) {
        failed_ = true;
        return Step{Step::Kind::error, Nothing{},
                    "BGI_SCRIPT=" + path_ + ": cannot read: " + std::strerror(errno)};
      }
      continue;
    }
    // Nothing is left after the last line feed, so a script ending in one has no extra empty line.
    // at_end_ stays set, and later calls come back here without reading.
    if (feed == std::string::npos && start_ == buffer_.size()) return Step{};  // the end
    std::string_view line(buffer_.data() + start_, end - start_);
    ++lines_;
    // The command keeps no view into buffer_ (a snapshot's path is copied), so a later fill may
    // move the bytes.
    Parsed parsed = parse(line);
    if (!parsed.ok()) return fail(parsed.error, line);
    // Steps over the line feed where there is one. For `key a` and a line feed at 5, both become
    // 6; a last line without one leaves both at the buffer's end.
    start_ = scanned_ = feed == std::string::npos ? end : end + 1;
    return Step{Step::Kind::command, std::move(parsed.command), {}};
  }
}

bool Reader::fill() {
  // Lines already handed out are dropped first, and scanned_ moves back by as much to keep
  // pointing at the same byte. With start_ 6 and scanned_ 8 they become 0 and 2.
  if (start_ > 0) {
    buffer_.erase(0, start_);
    scanned_ -= start_;
    start_ = 0;
  }
  char chunk[65536];
  const long n = source_->read(chunk, sizeof chunk);
  if (n < 0) return false;
  // The end is still a success: next() goes round again and deals with whatever the buffer holds.
  if (n == 0) at_end_ = true;
  buffer_.append(chunk, static_cast<std::size_t>(n));
  return true;
}

}  // namespace plat::backend::script

// JHF reading: record by record, each character checked before it is used.
#include "fonts/jhf_reader.h"

namespace plat::jhf {

namespace {

// A field of digits padded with spaces (at least one digit); -1 when it is not one.
int number(std::string_view field) {
  int value = 0;
  bool digits = false;
  for (const char c : field) {
    if (c == ' ' && !digits) continue;
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    digits = true;
  }
  return digits ? value : -1;
}

bool blank(std::string_view line) {
  for (const char c : line)
    if (c != ' ' && c != '\t' && c != '\r') return false;
  return true;
}

// The text one line at a time, and the characters of a record's pairs over line ends.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool done() const { return at_ >= text_.size(); }
  int line_number() const { return line_; }
  // The rest of the current line (without its end); the cursor stays.
  std::string_view rest() const {
    const std::size_t end = text_.find('\n', at_);
    std::string_view line = text_.substr(at_, end == std::string_view::npos ? end : end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }
  void skip(std::size_t n) { at_ += n; }
  // Moves past the end of the current line.
  void next_line() {
    const std::size_t end = text_.find('\n', at_);
    at_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++line_;
  }
  // The next character of a record, over line ends; false at the end of the text.
  bool take(char& c) {
    while (at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r')) {
      if (text_[at_] == '\n') ++line_;
      ++at_;
    }
    if (at_ >= text_.size()) return false;
    c = text_[at_++];
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

std::optional<Font> read(std::string_view text, std::string& error) {
  Font font;
  Lines lines(text);
  const auto fail = [&](int line, const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  while (!lines.done()) {
    const std::string_view head = lines.rest();
    if (blank(head)) {
      lines.next_line();
      continue;
    }
    const int line = lines.line_number();
    if (head.size() < 8) return fail(line, "a record shorter than its number and count");
    if (number(head.substr(0, 5)) < 0) return fail(line, "a glyph number that is not digits");
    const int count = number(head.substr(5, 3));
    if (count < 1) return fail(line, "a count of pairs that is not digits, or is 0");
    lines.skip(8);
    Glyph glyph;
    glyph.first_stroke = static_cast<int>(font.strokes.size());
    bool pen_down = false;
    for (int i = 0; i < count; ++i) {
      char a = 0, b = 0;
      if (!lines.take(a) || !lines.take(b))
        return fail(line, "the text ends before the record's " + std::to_string(count) + " pairs");
      if (a < ' ' || a > '~' || b < ' ' || b > '~')
        return fail(lines.line_number(), "a coordinate outside ' ' to '~'");
      const int x = a - 'R', y = b - 'R';
      if (i == 0) {
        glyph.left = x;
        glyph.right = y;
      } else if (a == ' ' && b == 'R') {
        pen_down = false;
      } else {
        if (!pen_down) {
          font.strokes.push_back(Stroke{static_cast<int>(font.points.size()), 0});
          pen_down = true;
        }
        font.points.push_back(Point{x, y});
        ++font.strokes.back().point_count;
      }
    }
    if (!blank(lines.rest()))
      return fail(lines.line_number(), "more pairs than the record's count");
    lines.next_line();
    glyph.stroke_count = static_cast<int>(font.strokes.size()) - glyph.first_stroke;
    font.glyphs.push_back(glyph);
  }
  return font;
}

}  // namespace plat::jhf

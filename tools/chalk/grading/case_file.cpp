// The case file's reader (see case_file.h): first the text as tables of keys and
// values, then the keys as an Assignment, each checked for its kind and range.
#include "case_file.h"

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <variant>

namespace chalk::grading {
namespace {

// Declared ahead because a Value may hold an Array of Values: the two types refer to each other,
// which is what lets arrays nest.
struct Value;
using Array = std::vector<Value>;
struct Value {
  std::variant<std::int64_t, bool, std::string, Array> v;
  // For a key's value, the line of the key; for an item of an array, the line where the item
  // starts.
  int line = 0;
};

struct Table {
  std::string name;  // "" for the top, "limits", "case"
  // The line of the table's header, for faults that concern the table as a whole; the top table
  // has no header and keeps 0.
  int line = 0;
  std::map<std::string, Value> keys;
};

// Thrown by the parser and by the interpretation alike, and caught in parse_case_file, which turns
// it into the message the caller sees.
class Fault {
 public:
  Fault(int line, std::string what) : line(line), what(std::move(what)) {}
  int line;
  std::string what;
};

// ---- the text as tables --------------------------------------------------------------

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  // The first table is made before anything is read and takes the keys that stand above any
  // header, so the result has at least one table and interpret can use tables[0] even for an empty
  // text. Each later key goes to the table begun last.
  std::vector<Table> tables() {
    std::vector<Table> out(1);
    for (;;) {
      skip_blank_lines();
      if (at_end()) break;
      if (peek() == '[') {
        const int at = line_;
        // Both bracket forms start with '[', so the double one is looked for first; its closing
        // brackets must then match in number.
        const bool array = text_.compare(pos_, 2, "[[") == 0;
        pos_ += array ? 2 : 1;
        const std::string name = bare_key();
        if (text_.compare(pos_, array ? 2 : 1, array ? "]]" : "]") != 0)
          throw Fault(line_, array ? "expected ]] after the table's name"
                                   : "expected ] after the table's name");
        pos_ += array ? 2 : 1;
        end_of_line();
        if (name == "case" && !array) throw Fault(at, "cases are [[case]]");
        // Past this line the name is `case` in double brackets or `limits` in single ones;
        // [[limits]] is refused here too.
        if (name != "case" && (array || name != "limits"))
          throw Fault(at, "unknown table [" + name + "]");
        // Just [limits] can meet this test, since repeated [[case]] headers are how cases are
        // listed.
        for (const Table& t : out)
          if (!array && t.name == name) throw Fault(at, "table [" + name + "] given twice");
        out.push_back(Table{name, at, {}});
        continue;
      }
      const int at = line_;
      const std::string key = bare_key();
      skip_spaces();
      if (peek() != '=') throw Fault(line_, "expected = after `" + key + "`");
      ++pos_;
      skip_spaces();
      Value value = parse_value();
      // Replaces the line set by parse_value, so that a later fault in a value of several lines
      // points at its key.
      value.line = at;
      end_of_line();
      // emplace leaves the first value in place and answers false when the key is already there.
      if (!out.back().keys.emplace(key, std::move(value)).second)
        throw Fault(at, "`" + key + "` given twice");
    }
    return out;
  }

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  // The '\0' at the end of the text matches none of the characters the scanners look for, so they
  // can test peek() without asking for the end first.
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  void skip_spaces() {
    while (!at_end() && (peek() == ' ' || peek() == '\t')) ++pos_;
  }
  void skip_comment() {
    if (peek() == '#')
      while (!at_end() && peek() != '\n') ++pos_;
  }
  void newline() {
    // A lone '\r' is consumed but not counted as a line. It has to be consumed, or skip_blank
    // would loop on it forever.
    if (peek() == '\r') ++pos_;
    if (peek() == '\n') {
      ++pos_;
      ++line_;
    }
  }
  // Spaces, comments and line ends, as between values of an array.
  void skip_blank() {
    for (;;) {
      skip_spaces();
      skip_comment();
      if (peek() == '\n' || peek() == '\r') {
        newline();
        continue;
      }
      return;
    }
  }
  void skip_blank_lines() { skip_blank(); }
  void end_of_line() {
    skip_spaces();
    skip_comment();
    // The end of the text also ends a line, so the last one needs no line end of its own.
    if (!at_end() && peek() != '\n' && peek() != '\r')
      throw Fault(line_, "unexpected text after the value");
    newline();
  }
  std::string bare_key() {
    skip_spaces();
    const std::size_t from = pos_;
    while (!at_end() &&
           (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_' || peek() == '-'))
      ++pos_;
    // Refusing an empty name also makes sure that the loop in tables() moves forward on a
    // character it does not know.
    if (pos_ == from) throw Fault(line_, "expected a name (letters, digits, _ and -)");
    const std::string key = text_.substr(from, pos_ - from);
    skip_spaces();
    return key;
  }

  // Picks the kind of value from its first characters and stops right after it. What follows is
  // the caller's to check: `truex` is read as true, and the leftover x is then refused by
  // end_of_line or by the array's search for a comma.
  Value parse_value() {
    Value value;
    value.line = line_;
    const char c = peek();
    // Tested before the single quote, which would otherwise read the first two of the three as an
    // empty string.
    if (text_.compare(pos_, 3, "\"\"\"") == 0) {
      value.v = long_string();
    } else if (c == '"') {
      value.v = short_string();
    } else if (c == '[') {
      ++pos_;
      Array items;
      for (;;) {
        skip_blank();
        // Looking for the bracket before each item allows both an empty array and a comma after
        // the last item: `[1, 2,]` holds two values.
        if (peek() == ']') {
          ++pos_;
          break;
        }
        items.push_back(parse_value());
        skip_blank();
        if (peek() == ',') {
          ++pos_;
          continue;
        }
        if (peek() != ']') throw Fault(line_, "expected , or ] in the array");
      }
      value.v = std::move(items);
    } else if (text_.compare(pos_, 4, "true") == 0) {
      pos_ += 4;
      value.v = true;
    } else if (text_.compare(pos_, 5, "false") == 0) {
      pos_ += 5;
      value.v = false;
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      const std::size_t from = pos_;
      if (c == '-') ++pos_;
      while (!at_end() && (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '_'))
        ++pos_;
      // Underscores are dropped, so `1_000` becomes 1000. At most 12 characters, the sign
      // included, are left for stoll, which a 64-bit number holds with room to spare; the range a
      // key accepts is checked later, in Keys::number.
      std::string digits;
      for (std::size_t i = from; i < pos_; ++i)
        if (text_[i] != '_') digits += text_[i];
      if (digits.empty() || digits == "-" || digits.size() > 12)
        throw Fault(line_, "expected a whole number");
      value.v = static_cast<std::int64_t>(std::stoll(digits));
    } else {
      throw Fault(line_,
                  "expected a value: \"text\", \"\"\"lines\"\"\", a number, true, false or [...]");
    }
    return value;
  }

  char escape() {
    ++pos_;  // the backslash
    const char c = peek();
    // After a backslash that ends the text, peek() gave '\0', which reaches the default case and
    // throws, so the position past the end is not used again.
    ++pos_;
    // The same five escapes that case_file_string writes; a new one has to be added in both
    // places.
    switch (c) {
      case 'n':
        return '\n';
      case 't':
        return '\t';
      case 'r':
        return '\r';
      case '"':
        return '"';
      case '\\':
        return '\\';
      default:
        throw Fault(line_, "unknown escape \\" + std::string(1, c));
    }
  }

  std::string short_string() {
    ++pos_;
    std::string s;
    for (;;) {
      // A line end must be written as \n here; a raw one is refused, so a forgotten quote is
      // reported on its own line and does not swallow the lines below.
      if (at_end() || peek() == '\n') throw Fault(line_, "a string without its closing \"");
      if (peek() == '"') {
        ++pos_;
        return s;
      }
      // escape() moves the position itself, while a plain character is stepped over here.
      s += peek() == '\\' ? escape() : text_[pos_++];
    }
  }

  // """ ... """: a line end right after the opening quotes is not part of it.
  std::string long_string() {
    pos_ += 3;
    if (peek() == '\r') ++pos_;
    // newline() counts the line that is dropped after the opening quotes, which keeps the line
    // numbers of later faults right.
    if (peek() == '\n') newline();
    std::string s;
    for (;;) {
      if (at_end()) throw Fault(line_, "a \"\"\" string without its closing \"\"\"");
      if (text_.compare(pos_, 3, "\"\"\"") == 0) {
        pos_ += 3;
        return s;
      }
      if (peek() == '\\') {
        s += escape();
        continue;
      }
      // The line end stays in the string, so it is counted here without going through newline().
      if (peek() == '\n') ++line_;
      s += text_[pos_++];
    }
  }

  // A reference, not a copy: the text must outlive the parser.
  const std::string& text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// ---- the tables as an Assignment ---------------------------------------------------

class Keys {
 public:
  explicit Keys(const Table& table) : table_(table) {}

  // Notes the key as known even when the table lacks it, and returns null in that case. The typed
  // readers below all go through here, which is what all_known relies on.
  const Value* find(const std::string& key) {
    used_.insert(key);
    auto it = table_.keys.find(key);
    return it == table_.keys.end() ? nullptr : &it->second;
  }
  std::optional<std::string> text(const std::string& key) {
    const Value* v = find(key);
    if (!v) return std::nullopt;
    if (auto s = std::get_if<std::string>(&v->v)) return *s;
    throw Fault(v->line, "`" + key + "` is text: \"...\"");
  }
  // Unset when the key is absent, so that the caller chooses the default. Both bounds are allowed
  // values, and they are checked on the 64-bit number before it is narrowed to int: with 0..255,
  // 255 passes and 256 is a fault.
  std::optional<int> number(const std::string& key, int low, int high) {
    const Value* v = find(key);
    if (!v) return std::nullopt;
    auto n = std::get_if<std::int64_t>(&v->v);
    if (!n || *n < low || *n > high)
      throw Fault(v->line, "`" + key + "` is a whole number " + std::to_string(low) + ".." +
                               std::to_string(high));
    return static_cast<int>(*n);
  }
  std::vector<std::string> texts(const std::string& key) {
    std::vector<std::string> out;
    const Value* v = find(key);
    if (!v) return out;
    // A single text stands for a list of one, so `stdout = "done"` means the same as `stdout =
    // ["done"]`.
    if (auto s = std::get_if<std::string>(&v->v)) return {*s};
    auto a = std::get_if<Array>(&v->v);
    if (!a) throw Fault(v->line, "`" + key + "` is text or an array of texts");
    for (const Value& item : *a) {
      auto s = std::get_if<std::string>(&item.v);
      if (!s) throw Fault(v->line, "`" + key + "` holds texts only");
      out.push_back(*s);
    }
    return out;
  }
  // The areas are an array of arrays even when there is one: `[[0, 0, 10, 10]]` is right, while
  // `[0, 0, 10, 10]` is refused because its items are numbers.
  std::vector<Area> areas(const std::string& key) {
    std::vector<Area> out;
    const Value* v = find(key);
    if (!v) return out;
    auto a = std::get_if<Array>(&v->v);
    const std::string shape = "`" + key + "` is an array of areas [x, y, width, height]";
    if (!a) throw Fault(v->line, shape);
    for (const Value& item : *a) {
      auto four = std::get_if<Array>(&item.v);
      if (!four || four->size() != 4) throw Fault(v->line, shape);
      int n[4];
      for (int i = 0; i < 4; ++i) {
        auto x = std::get_if<std::int64_t>(&(*four)[i].v);
        if (!x || *x < 0 || *x > 16384) throw Fault(v->line, shape + ", each 0..16384");
        n[i] = static_cast<int>(*x);
      }
      out.push_back(Area{n[0], n[1], n[2], n[3]});
    }
    return out;
  }
  // Every key of the table must have been asked for: a misspelt one is a fault.
  void all_known() const {
    // Call it after the last key has been asked for, since a key not asked for yet counts as
    // unknown. The map is sorted, so of several unknown keys the first by name is reported, not
    // the first in the file.
    for (const auto& [key, value] : table_.keys)
      if (!used_.count(key))
        throw Fault(value.line, "unknown key `" + key + "`" +
                                    (table_.name.empty() ? "" : " in [" + table_.name + "]"));
  }

 private:
  const Table& table_;
  std::set<std::string> used_;
};

// Changes just the limits whose keys are present, so it can be laid over values already there.
// With `cpu = 10` in [limits] and `wall = 60` in a case, that case gets 10 and 60 and the built-in
// values for the rest.
void read_limits(Keys& keys, Limits& limits) {
  if (auto n = keys.number("cpu", 1, 3600)) limits.cpu_s = *n;
  if (auto n = keys.number("wall", 1, 36000)) limits.wall_s = *n;
  if (auto n = keys.number("memory", 16, 65536)) limits.memory_mib = *n;
  if (auto n = keys.number("output", 1, 1048576)) limits.output_kib = *n;
  if (auto n = keys.number("processes", 1, 4096)) limits.processes = *n;
  if (auto n = keys.number("files", 8, 65536)) limits.files = *n;
}

// Names of cases and snapshots become file and folder names in the grader; with these characters
// alone, no slash or dot can get into a path through them.
bool plain_name(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

// The names of a script's `snap NAME` lines, checked to be plain and distinct.
std::vector<std::string> snaps_of(const std::string& script, int line) {
  std::vector<std::string> names;
  std::istringstream in(script);
  for (std::string l; std::getline(in, l);) {
    // Without this test such a line would be passed over below, as it does not begin with "snap ",
    // and its picture would go unchecked.
    if (l.rfind("snappage ", 0) == 0) throw Fault(line, "the script's snapshots are `snap NAME`");
    // The word must start the line and be followed by a space. run_script in the grader finds and
    // trims the names in the same way, and the two must agree, since the grader looks for
    // NAME.png.
    if (l.rfind("snap ", 0) != 0) continue;
    std::string name = l.substr(5);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
    if (!plain_name(name))
      throw Fault(line, "a snapshot's name is letters, digits, _ and - (`snap " + name + "`)");
    for (const std::string& n : names)
      if (n == name) throw Fault(line, "the script takes snapshot `" + name + "` twice");
    names.push_back(name);
  }
  return names;
}

// The C++ library's regular expressions read the number of a back-reference (`\12`) or
// of a repetition (`{3,12}`) into a `long` without a check, so a run of digits there
// overflows it (undefined behaviour): such a number has at most 5 digits here (a larger
// repetition is past the library's own limit of states, which it refuses).
bool pattern_numbers_fit(const std::string& pattern) {
  bool counting = false;  // after `\` or within `{...}`
  bool braces = false;
  int digits = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // The count restarts at each character that is not a digit. In `a{3,12}` it reaches 1, then
      // 2 after the comma, and passes; in `{123456}` the sixth digit fails. Digits outside a
      // counted place, as in `[0-9]`, are not counted.
      if (counting && ++digits > 5) return false;
      continue;
    }
    digits = 0;
    if (c == '\\') {
      counting = true;
      // Steps over the escaped character, so that the brace of `\{` opens no repetition and the
      // second backslash of `\\` starts no back-reference.
      if (i + 1 < pattern.size() && !std::isdigit(static_cast<unsigned char>(pattern[i + 1])))
        ++i, counting = false;  // an escaped character
    } else {
      // A comma keeps the state inside braces, so both numbers of `{3,12}` are checked; any other
      // character, the closing brace included, ends it.
      braces = c == '{' || (c == ',' && braces);
      counting = braces;
    }
  }
  return true;
}

Assignment interpret(const std::vector<Table>& tables, const std::string& path) {
  Assignment assignment;
  assignment.path = path;
  const std::size_t slash = path.rfind('/');
  // `hw/a.toml` gives `hw`, and a bare `a.toml` gives `.`.
  assignment.folder = slash == std::string::npos ? "." : path.substr(0, slash);
  Keys top(tables[0]);
  assignment.title = top.text("title").value_or("");
  assignment.reference = top.text("reference").value_or("");
  assignment.expected = top.text("expected").value_or("");
  // Assigned just when given, because the field has a default that is not empty.
  if (auto s = top.text("screen")) assignment.screen = *s;
  assignment.start = top.text("start").value_or("");
  top.all_known();
  // [limits] is read in a pass of its own ahead of the cases, so it applies to all of them
  // wherever it stands in the file.
  Limits defaults;
  for (const Table& t : tables)
    if (t.name == "limits") {
      Keys keys(t);
      read_limits(keys, defaults);
      keys.all_known();
    }
  std::set<std::string> names;
  for (const Table& t : tables) {
    if (t.name != "case") continue;
    Keys keys(t);
    Case c;
    c.limits = defaults;
    c.name = keys.text("name").value_or("");
    if (!plain_name(c.name))
      throw Fault(t.line, "a case needs a `name` of letters, digits, _ and -");
    // The grader names folders after the cases, so two of one name would share theirs.
    if (!names.insert(c.name).second) throw Fault(t.line, "two cases are named " + c.name);
    c.points = keys.number("points", 0, 1000000).value_or(1);
    // Looked up apart from its text to learn its line, so that a fault in a `snap` line is
    // reported at the `script` key.
    const Value* script = keys.find("script");
    c.script = keys.text("script").value_or("");
    c.snaps = snaps_of(c.script, script ? script->line : t.line);
    c.stdin_text = keys.text("stdin").value_or("");
    // The upper bound is 268435456, or 16384 times 16384, which fits an int.
    c.tolerance = keys.number("tolerance", 0, 1 << 28).value_or(0);
    c.ignore = keys.areas("ignore");
    c.only = keys.areas("only");
    c.stdout_lines = keys.texts("stdout");
    c.stdout_patterns = keys.texts("stdout_pattern");
    for (const std::string& p : c.stdout_patterns) {
      if (!pattern_numbers_fit(p))
        throw Fault(t.line, "`stdout_pattern` \"" + p + "\" has a number of over 5 digits");
      try {
        // Compiled just to learn whether it is a pattern, then dropped; the grader compiles it
        // again when it judges. The check of its numbers has to come first.
        std::regex check(p);
      } catch (const std::regex_error&) {
        throw Fault(t.line, "`stdout_pattern` \"" + p + "\" is not a pattern");
      }
    }
    // Left unset when the key is absent, which is not the same as 0: unset accepts whatever status
    // the program ends with.
    c.status = keys.number("status", 0, 255);
    read_limits(keys, c.limits);
    keys.all_known();
    assignment.cases.push_back(std::move(c));
  }
  if (assignment.cases.empty()) throw Fault(1, "no [[case]]");
  // Checked once the whole file is read, as it concerns the top table and the cases together.
  // Either key will do, and a file whose cases take no snapshots needs neither.
  if (assignment.reference.empty() && assignment.expected.empty()) {
    for (const Case& c : assignment.cases)
      if (!c.snaps.empty())
        throw Fault(1,
                    "snapshots need `reference` (a solution to make them) or `expected` (a folder "
                    "of them)");
  }
  return assignment;
}

}  // namespace

// The inverse of Parser::short_string: text of two lines `a"b` and `c` becomes `"a\"b\nc"`, which
// reads back as the same text. Quotes, backslashes and line ends have to be escaped, since raw
// ones would end the string or be refused.
std::string case_file_string(const std::string& text) {
  std::string s = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        s += "\\\"";
        break;
      case '\\':
        s += "\\\\";
        break;
      case '\n':
        s += "\\n";
        break;
      case '\t':
        s += "\\t";
        break;
      case '\r':
        s += "\\r";
        break;
      default:
        s += c;
    }
  }
  return s + "\"";
}

// The path does more than name the file in messages: the assignment's folder is cut from it, and
// the paths inside the file are taken from there. `error` is written just when the result is
// empty.
std::optional<Assignment> parse_case_file(const std::string& text, const std::string& path,
                                          std::string& error) {
  try {
    Parser parser(text);
    return interpret(parser.tables(), path);
  } catch (const Fault& fault) {
    error = path + ":" + std::to_string(fault.line) + ": " + fault.what;
    return std::nullopt;
  }
}

std::optional<Assignment> read_case_file(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the case file";
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file passes this point with empty text and is then refused for having no [[case]].
  text << in.rdbuf();
  return parse_case_file(text.str(), path, error);
}

}  // namespace chalk::grading

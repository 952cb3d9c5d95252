// The headless script parser: every kind of line, and the lines it must refuse; and the
// reader that cuts a script into lines, from memory, a file and a FIFO.
#include "script.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using plat::backend::Button;
using plat::backend::Key;
namespace script = plat::backend::script;
using script::Command;
using Action = script::Pointer::Action;

// Takes the strokes by value and moves them into the command, so that a table row can list them in
// braces. An empty list gives a command without strokes, which is what the row `text ` with
// nothing behind it expects.
script::Keys keys(std::vector<script::Stroke> strokes) { return script::Keys{std::move(strokes)}; }
// A printable character's stroke: letters and digits name their key, as a key held
// down is asked about by it; other characters name none.
script::Stroke ch(int c) {
  // Relies on the letter keys standing in one run from letter_a: 'c' is 99 - 97 = 2 places on.
  if (c >= 'a' && c <= 'z') return {static_cast<Key>(static_cast<int>(Key::letter_a) + c - 'a'), c};
  // A capital has the same key as its small letter and differs only in the character: 'Z' gives
  // letter_a + 25 with the character 'Z'. The row for `key Z` spells this out with Key::letter_z.
  if (c >= 'A' && c <= 'Z') return {static_cast<Key>(static_cast<int>(Key::letter_a) + c - 'A'), c};
  if (c >= '0' && c <= '9') return {static_cast<Key>(static_cast<int>(Key::digit_0) + c - '0'), c};
  // Space, Tab, Enter, Escape and the other control codes also end up here without a key. Rows
  // where the parser must name one therefore write the stroke out, as {Key::space, 32}, while `key
  // ctrl+a` does expect ch(1), a bare code with no key.
  return {Key::none, c};
}

// One accepted line and the whole command it must give, defaults included.
struct Good {
  std::string line;
  Command command;
};

// Compares complete commands, so a part that the line leaves out is checked too: `press 1 2` must
// come back with the left button, and `move`, which takes no button, carries left as well. Keys
// without a character have -1 in its place. A carriage return at the end must vanish, even after
// `text`, where spaces count as typed.
TEST(ScriptParse, AcceptsEveryKindOfLine) {
  // In the `text` rows several bytes may make one stroke: C3 A9 is U+00E9 and gives 0xE9, and the
  // three bytes E2 82 AC of the euro sign give 0x80, its place in code page 1252.
  const std::vector<Good> cases = {
      // nothing to do
      {"", script::Nothing{}},
      {" \t  ", script::Nothing{}},
      {"\r", script::Nothing{}},
      {"# a comment", script::Nothing{}},
      {"   #indented, no space", script::Nothing{}},
      // wait
      {"wait 0", script::Wait{0}},
      {"wait 2147483647", script::Wait{2147483647}},
      {"wait 15\r", script::Wait{15}},
      {"  wait \t 007  ", script::Wait{7}},
      // key: printable characters, names, ctrl+letter, #N
      {"key a", keys({ch('a')})},
      {"key Z", keys({{Key::letter_z, 'Z'}})},
      {"key 7", keys({{static_cast<Key>(static_cast<int>(Key::digit_0) + 7), '7'}})},
      // keydown, keyup: half strokes, the key held in between
      {"keydown Left", script::Hold{{Key::left, -1}, true}},
      {"keyup Left", script::Hold{{Key::left, -1}, false}},
      {"keydown a", script::Hold{ch('a'), true}},
      {"keyup Space", script::Hold{{Key::space, 32}, false}},
      {"key #", keys({ch('#')})},
      {"key ~", keys({ch('~')})},
      {"key !", keys({ch('!')})},
      {"key Esc", keys({{Key::escape, 27}})},
      {"key Enter", keys({{Key::enter, 13}})},
      {"key Tab", keys({{Key::tab, 9}})},
      {"key Backspace", keys({{Key::backspace, 8}})},
      {"key Space", keys({{Key::space, 32}})},
      {"key Left", keys({{Key::left, -1}})},
      {"key Right", keys({{Key::right, -1}})},
      {"key Up", keys({{Key::up, -1}})},
      {"key Down", keys({{Key::down, -1}})},
      {"key Home", keys({{Key::home, -1}})},
      {"key End", keys({{Key::end, -1}})},
      {"key PageUp", keys({{Key::page_up, -1}})},
      {"key PageDown", keys({{Key::page_down, -1}})},
      {"key Insert", keys({{Key::insert, -1}})},
      {"key Delete", keys({{Key::del, -1}})},
      {"key F1", keys({{Key::f1, -1}})},
      {"key F10", keys({{Key::f10, -1}})},
      {"key F12", keys({{Key::f12, -1}})},
      {"key Center", keys({{Key::center, -1}})},
      {"key Shift", keys({{Key::shift, -1}})},
      {"key Ctrl", keys({{Key::ctrl, -1}})},
      {"key Alt", keys({{Key::alt, -1}})},
      {"key ctrl+a", keys({ch(1)})},
      {"key ctrl+z", keys({ch(26)})},
      {"key #0", keys({ch(0)})},
      {"key #65", keys({ch('A')})},
      {"key #255", keys({ch(255)})},
      {"key #27", keys({{Key::escape, 27}})},
      {"key #32", keys({{Key::space, 32}})},
      {"key q\r", keys({ch('q')})},
      // text: everything after `text `, in code page 1252
      {"text hi", keys({ch('h'), ch('i')})},
      {"text a b", keys({ch('a'), {Key::space, 32}, ch('b')})},
      {"text ", keys({})},
      {"text  x ", keys({{Key::space, 32}, ch('x'), {Key::space, 32}})},
      {"text #1\r", keys({ch('#'), ch('1')})},
      {"text \t", keys({{Key::tab, 9}})},
      {"text caf\xC3\xA9", keys({ch('c'), ch('a'), ch('f'), ch(0xE9)})},
      {"text \xC2\xA0\xC3\xBF", keys({ch(0xA0), ch(0xFF)})},
      {"text \xE2\x82\xAC\xE2\x80\xA6\xC5\xB8\xE2\x84\xA2",  // euro, ellipsis, Y diaeresis, TM
       keys({ch(0x80), ch(0x85), ch(0x9F), ch(0x99)})},
      // pointer
      {"move -5 2147483647", script::Pointer{Action::move, -5, 2147483647, Button::left}},
      {"move -2147483648 0", script::Pointer{Action::move, -2147483648, 0, Button::left}},
      {"press 1 2", script::Pointer{Action::press, 1, 2, Button::left}},
      {"press 1 2 right", script::Pointer{Action::press, 1, 2, Button::right}},
      {"release 3 -4 left", script::Pointer{Action::release, 3, -4, Button::left}},
      {"click 5 6 right\r", script::Pointer{Action::click, 5, 6, Button::right}},
      {"press 1 2 middle", script::Pointer{Action::press, 1, 2, Button::middle}},
      {"click 7 8 middle", script::Pointer{Action::click, 7, 8, Button::middle}},
      {"dblclick 9 10", script::Pointer{Action::double_click, 9, 10, Button::left}},
      {"dblclick 9 10 middle", script::Pointer{Action::double_click, 9, 10, Button::middle}},
      // window
      {"resize 0 0", script::Resize{0, 0}},
      {"resize 16384 16384", script::Resize{16384, 16384}},
      {"resize 640 480", script::Resize{640, 480}},
      {"minimize", script::Minimize{}},
      {"restore", script::Restore{}},
      {"expose", script::Expose{}},
      {"close", script::Close{}},
      // replies
      {"sync", script::Sync{}},
      {"snap /tmp/shot.png", script::Snap{"/tmp/shot.png", false}},
      {"snap out.ppm\r", script::Snap{"out.ppm", false}},
      {"snappage page.png", script::Snap{"page.png", true}},
  };
  for (const Good& c : cases) {
    SCOPED_TRACE("line: " + c.line);
    script::Parsed parsed = script::parse(c.line);
    // Checked before the command, so that a refused line shows the parser's own message first.
    EXPECT_EQ(parsed.error, "");
    // The comparison is made inside EXPECT_TRUE, so a mismatch prints only true or false; the
    // trace above tells which line it was.
    EXPECT_TRUE(parsed.command == c.command);
  }
}

struct Bad {
  std::string line;
  std::string error;  // the whole text, so that messages stay clear
};

// Words are matched with their case, so `Wait`, `esc` and `Left` as a button are refused. Numbers
// fail in three ways: a word that is no number (`5ms`), a minus sign where the range starts at 0
// (`wait -1`, which also names the range), and a value beyond the range. The last holds for
// 99999999999999999999 too, which is more than 64 bits can hold and must not wrap round into the
// range.
TEST(ScriptParse, RefusesMalformedLines) {
  const std::vector<Bad> cases = {
      {"jump 3", "unknown command `jump`"},
      {"Wait 5", "unknown command `Wait`"},
      {"texts abc", "unknown command `texts`"},
      {"wait", "missing number"},
      {"wait -1", "`-1` is not a number in 0..2147483647"},
      {"wait +5", "`+5` is not a number"},
      {"wait 5ms", "`5ms` is not a number"},
      {"wait 2147483648", "`2147483648` is out of range 0..2147483647"},
      {"wait 99999999999999999999", "`99999999999999999999` is out of range 0..2147483647"},
      {"wait 5 6", "extra words"},
      {"key", "missing key"},
      {"key esc", "unknown key `esc`"},
      {"key F13", "unknown key `F13`"},
      {"key ctrl+A", "unknown key `ctrl+A`"},
      {"key ctrl+", "unknown key `ctrl+`"},
      {"key ab", "unknown key `ab`"},
      {"key \xC3\xA9", "unknown key `\xC3\xA9`"},
      {"key #256", "key code `256` is out of range 0..255"},
      {"key #-1", "key code `-1` is not a number in 0..255"},
      {"key #1a", "key code `1a` is not a number"},
      {"key a b", "extra words"},
      {"keydown", "missing key"},
      {"keyup Leftt", "unknown key `Leftt`"},
      {"keydown a b", "extra words"},
      {"text", "missing string after `text `"},
      {"text \xC3", "text is not valid UTF-8"},              // cut short
      {"text a\x80", "text is not valid UTF-8"},             // stray continuation byte
      {"text \xC0\xAF", "text is not valid UTF-8"},          // overlong '/'
      {"text \xE0\x80\xAF", "text is not valid UTF-8"},      // overlong '/'
      {"text \xED\xA0\x80", "text is not valid UTF-8"},      // surrogate
      {"text \xF4\x90\x80\x80", "text is not valid UTF-8"},  // beyond U+10FFFF
      {"text \xFF", "text is not valid UTF-8"},
      {"text \xE6\x97\xA5", "character U+65E5 has no code page 1252 form"},
      {"text \xC2\x81", "character U+0081 has no code page 1252 form"},
      {"text \xF0\x9F\x99\x82", "character U+1F642 has no code page 1252 form"},
      {"move 1", "missing number"},
      {"move", "missing number"},
      {"move x 2", "`x` is not a number"},
      {"move - 2", "`-` is not a number"},
      {"move 2147483648 0", "`2147483648` is out of range -2147483648..2147483647"},
      {"move 1 2 3", "extra words"},
      {"move 1 2 left", "extra words"},
      {"press 1 2 centre", "unknown button `centre` (left, right or middle)"},
      {"release 1 2 Left", "unknown button `Left` (left, right or middle)"},
      {"dblclick 1 2 Middle", "unknown button `Middle` (left, right or middle)"},
      {"dblclick 1", "missing number"},
      {"dblclick 1 2 left twice", "extra words"},
      {"click 1 2 left now", "extra words"},
      {"resize 10", "missing number"},
      {"resize 16385 10", "`16385` is out of range 0..16384"},
      {"resize 10 -1", "`-1` is not a number in 0..16384"},
      {"resize 1 2 3", "extra words"},
      {"minimize now", "extra words"},
      {"restore 1", "extra words"},
      {"expose all", "extra words"},
      {"close 1", "extra words"},
      {"sync x", "extra words"},
      {"snap", "missing path"},
      {"snappage \r", "missing path"},
      {"snap a.png b.png", "extra words"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE("line: " + c.line);
    // Only the message is compared; what the command holds after a refusal is left open.
    EXPECT_EQ(script::parse(c.line).error, c.error);
  }
}

// ---- the reader ----------------------------------------------------------------------

// A script in memory, handed out in reads of at most `chunk` bytes.
class MemorySource final : public script::Source {
 public:
  // `chunk` must be at least 1: a read of 0 bytes means the end of the script.
  MemorySource(std::string bytes, std::size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
  long read(char* into, std::size_t size) override {
    // The smallest of the caller's room, the chunk and what is left. Five bytes in chunks of 3
    // come as 3, 2 and then 0, the end.
    const std::size_t n = std::min({size, chunk_, bytes_.size() - at_});
    std::memcpy(into, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  // Bytes handed out so far; never more than bytes_.size(), so the subtraction in read() cannot
  // wrap.
  std::size_t at_ = 0;
};

// What a reader makes of a whole script: one entry per step, "ok" for a command, the
// message for an error, "end" at the end.
std::vector<std::string> steps(script::Reader reader) {
  std::vector<std::string> seen;
  for (;;) {
    script::Step step = reader.next();
    // Leaves before anything is recorded, so that "end" is added in one place, below the loop.
    if (step.kind == script::Step::Kind::end) break;
    // Blank lines and comments count as "ok" too, since they parse to a command that does nothing.
    seen.push_back(step.kind == script::Step::Kind::command ? "ok" : step.error);
    // An error is final: the reader is asked once more and must answer with the end, even if the
    // script has further lines.
    if (step.kind == script::Step::Kind::error) {
      EXPECT_EQ(reader.next().kind, script::Step::Kind::end) << "nothing after an error";
      break;
    }
  }
  seen.push_back("end");
  return seen;
}

// The name "mem" appears in none of the expected messages: errors in a line give its number, and
// only a failing read names the script.
std::vector<std::string> steps_from_memory(const std::string& bytes, std::size_t chunk) {
  return steps(script::Reader(std::make_unique<MemorySource>(bytes, chunk), "mem"));
}

// A line feed ends a line and does not start another: "sync" and "sync\n" are both one step, three
// bare feeds are three. Line numbers count blank lines as well.
TEST(ScriptReader, CutsLinesAndNamesTheLineOfAnError) {
  using V = std::vector<std::string>;
  // The row with the NUL gives its length, 12, because a plain literal would stop at the NUL. Its
  // tab ends the key's name, so the message quotes `\x00tail` alone and then shows the whole line.
  const std::vector<std::pair<std::string, V>> cases = {
      {"", {"end"}},
      {"sync", {"ok", "end"}},
      {"sync\n", {"ok", "end"}},
      {"sync\r\n\nwait 5", {"ok", "ok", "ok", "end"}},
      {"\n\n\n", {"ok", "ok", "ok", "end"}},
      {"sync\nwait x\r\nsync\n", {"ok", "BGI_SCRIPT line 2: `x` is not a number: wait x", "end"}},
      {"bogus", {"BGI_SCRIPT line 1: unknown command `bogus`: bogus", "end"}},
      // control bytes, a NUL among them, are shown, not cut off at
      {std::string("key \0tail\tx\n", 12),
       {"BGI_SCRIPT line 1: unknown key `\\x00tail`: key \\x00tail\\x09x", "end"}},
  };
  for (const auto& [bytes, expected] : cases) {
    // Reads of 1 byte part a carriage return from its line feed, reads of 3 cut words in the
    // middle, and 1 << 20 offers each of these scripts in one piece.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
      SCOPED_TRACE(testing::Message()
                   << "script " << testing::PrintToString(bytes) << ", reads of " << chunk);
      EXPECT_EQ(steps_from_memory(bytes, chunk), expected);
    }
  }
  EXPECT_EQ(steps(script::Reader()), std::vector<std::string>{"end"}) << "no script";
}

// A line of script::max_line bytes is taken, one byte more is refused: with its line
// feed or without (the last line), and whatever the reads that bring it.
struct LongLine {
  // Counts the line's bytes with its leading '#' but without the line feed.
  std::size_t length;
  bool feed;
  bool refused;
};
const LongLine long_lines[] = {
    {script::max_line, true, false},       {script::max_line, false, false},
    {script::max_line + 1, true, true},    {script::max_line + 1, false, true},
    {script::max_line + 1000, true, true},
};

// The `sync` in front makes the long line number 2. The one behind it, present only with a feed,
// shows that reading goes on after a line at the limit. The length must be at least 1, as the '#'
// is taken off it.
std::string long_script(const LongLine& c) {
  // A comment: a well-formed line of any length.
  return "sync\n#" + std::string(c.length - 1, 'w') + (c.feed ? "\nsync\n" : "");
}

std::vector<std::string> long_line_steps(const LongLine& c) {
  if (c.refused) {
    // The message quotes the first 80 bytes of the line, the '#' and 79 times 'w', and then dots.
    // No "ok" follows for the last `sync`, since nothing is read after an error.
    return {"ok", "BGI_SCRIPT line 2: line longer than 1 MiB: #" + std::string(79, 'w') + "...",
            "end"};
  }
  // The first `sync`, the long comment and the last `sync`.
  if (c.feed) return {"ok", "ok", "ok", "end"};
  return {"ok", "ok", "end"};
}

TEST(ScriptReader, OneLineLimitWhateverTheReads) {
  // The long line starts at byte 5, after "sync\n". A read of max_line bytes thus stops 5 short of
  // the end of a line at the limit, and one of max_line + 6 takes in that line and its feed
  // exactly, if the reader asks for so much at once.
  for (const LongLine& c : long_lines) {
    // Reads that end just before, at and just after the limit, and odd sizes.
    for (std::size_t chunk : {std::size_t{4096}, std::size_t{65536}, script::max_line,
                              script::max_line + 6, std::size_t{999983}}) {
      SCOPED_TRACE(testing::Message()
                   << c.length << " bytes, feed " << c.feed << ", reads of " << chunk);
      EXPECT_EQ(steps_from_memory(long_script(c), chunk), long_line_steps(c));
    }
  }
}

class ScriptReaderFiles : public ::testing::Test {
 protected:
  // Ignoring SIGPIPE holds for the whole process and so covers the writer's thread, which would
  // otherwise end the test program when the reader closes early.
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X's.
    char name[] = "/tmp/script_reader.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    ::signal(SIGPIPE, SIG_IGN);  // a FIFO's writer sees its reader gone as EPIPE
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

// Puts the scripts of the memory test through fd_source and expects the very same steps.
TEST_F(ScriptReaderFiles, OneLineLimitForAFileAndAFifo) {
  for (const LongLine& c : long_lines) {
    SCOPED_TRACE(testing::Message() << c.length << " bytes, feed " << c.feed);
    const std::string bytes = long_script(c);

    const std::string file = dir_ + "/script.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is opened for reading. Each round overwrites the file of the last.
    std::ofstream(file, std::ios::binary) << bytes;
    const int file_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file_fd, 0);
    EXPECT_EQ(steps(script::Reader(script::fd_source(file_fd), file)), long_line_steps(c))
        << "from a file";

    // A FIFO whose writer sends the script in small pieces, as a driver would.
    const std::string fifo = dir_ + "/script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Needs its own thread: opening a FIFO for writing waits for a reader and the other way round,
    // and the script is far larger than what a pipe usually holds. The thread uses `fifo` and
    // `bytes` by reference, so it must be joined before they go out of scope.
    std::thread writer([&] {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n =
            ::write(fd, bytes.data() + at, std::min<std::size_t>(5000, bytes.size() - at));
        if (n <= 0) break;  // the reader stopped at an error and closed its end
        // A write may take less than it was offered, so the position moves by what was really
        // taken.
        at += static_cast<std::size_t>(n);
      }
      ::close(fd);
    });
    {
      const int fifo_fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fifo_fd, 0);
      EXPECT_EQ(steps(script::Reader(script::fd_source(fifo_fd), fifo)), long_line_steps(c))
          << "from a FIFO";
    }  // the reader's end is closed here, so a writer still sending stops
    // Comes after the block on purpose: on a refused line the writer may be stuck in a write to a
    // full pipe, and only the closing of the read end lets it go.
    writer.join();
    // mkfifo fails if the name exists, so the next round needs it gone.
    std::filesystem::remove(fifo);
  }
}

// Covers the one outcome MemorySource cannot give, a failing read. The message has no line number;
// it names the script after `BGI_SCRIPT=` and ends with the system's text for the error.
TEST_F(ScriptReaderFiles, AReadThatFailsIsAnErrorNamingTheScript) {
  // A directory opens but cannot be read.
  const int fd = ::open(dir_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(
      steps(script::Reader(script::fd_source(fd), dir_)),
      (std::vector<std::string>{"BGI_SCRIPT=" + dir_ + ": cannot read: Is a directory", "end"}));
}

}  // namespace

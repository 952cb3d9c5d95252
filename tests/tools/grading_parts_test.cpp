// The parts of `chalk test`: the case file's reader (what it takes, and where and why
// it refuses a file) and the comparison of a snapshot with its expected picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grading/case_file.h"
#include "grading/pictures.h"

namespace {

using namespace chalk::grading;

// The first case sets each key to a value of its own, and the second has only a name, so the
// checks at the end see what a case gets when it sets nothing itself.
TEST(CaseFile, ReadsEveryKey) {
  // In this raw string the `\n` of `stdin` stays a backslash and an n, so it is the reader that
  // has to turn it into a line feed.
  const std::string text = R"(# a comment
title = "Lights"   # after a value too
reference = "solution.c"
screen = "640x480"
start = "2030-01-01T00:00:00"

[limits]
cpu = 3
memory = 1_024

[[case]]
name = "first"
points = 4
stdin = "3\n"
script = """
wait 250
snap lights
key q
"""
tolerance = 10
ignore = [[0, 0, 100, 20], [5, 6, 7, 8]]
only = [
  [1, 2, 3, 4],  # an area a line
]
stdout = ["3 lights", "liftoff"]
stdout_pattern = "^[0-9]+ lights$"
status = 0
wall = 7

[[case]]
name = "second"
)";
  std::string error;
  const auto assignment = parse_case_file(text, "dir/cases.toml", error);
  ASSERT_TRUE(assignment) << error;
  EXPECT_EQ(assignment->title, "Lights");
  // The folder comes from the path passed beside the text: "dir/cases.toml" gives "dir".
  EXPECT_EQ(assignment->folder, "dir");
  EXPECT_EQ(assignment->reference, "solution.c");
  EXPECT_EQ(assignment->screen, "640x480");
  EXPECT_EQ(assignment->start, "2030-01-01T00:00:00");
  // An assertion, not an expectation: the indexing of `cases` below would run past the end if a
  // case were missing.
  ASSERT_EQ(assignment->cases.size(), 2u);
  const Case& c = assignment->cases[0];
  EXPECT_EQ(c.name, "first");
  EXPECT_EQ(c.points, 4);
  EXPECT_EQ(c.stdin_text, "3\n");
  // The line break right after the opening quotes is not part of the value, while the one before
  // the closing quotes is.
  EXPECT_EQ(c.script, "wait 250\nsnap lights\nkey q\n");
  // No key sets this list: the name comes from the script's line `snap lights`.
  EXPECT_EQ(c.snaps, std::vector<std::string>{"lights"});
  EXPECT_EQ(c.tolerance, 10);
  ASSERT_EQ(c.ignore.size(), 2u);
  EXPECT_EQ(c.ignore[1].x, 5);
  // An area is written x, y, width, height. The four numbers of [5, 6, 7, 8] differ, so a mixed-up
  // order would show here.
  EXPECT_EQ(c.ignore[1].height, 8);
  ASSERT_EQ(c.only.size(), 1u);
  EXPECT_EQ(c.stdout_lines, (std::vector<std::string>{"3 lights", "liftoff"}));
  // A pattern given as a bare string becomes a list of one.
  EXPECT_EQ(c.stdout_patterns, std::vector<std::string>{"^[0-9]+ lights$"});
  EXPECT_EQ(c.status, std::optional<int>(0));
  EXPECT_EQ(c.limits.cpu_s, 3);
  // The underscore in `1_024` only groups digits. This limit and `cpu` come from [limits], `wall`
  // from the case itself.
  EXPECT_EQ(c.limits.memory_mib, 1024);
  EXPECT_EQ(c.limits.wall_s, 7);
  // The second case takes the defaults and the [limits] table.
  EXPECT_EQ(assignment->cases[1].points, 1);
  EXPECT_EQ(assignment->cases[1].limits.cpu_s, 3);
  // The first case's `wall = 7` must not carry over. Comparing with `Limits{}` keeps the test
  // valid when the default changes.
  EXPECT_EQ(assignment->cases[1].limits.wall_s, Limits{}.wall_s);
}

// `error` is only the beginning of the expected message, up to where the reason is clear.
struct Refused {
  const char* text;
  const char* error;
};

TEST(CaseFile, SaysWhereAndWhyItRefusesAFile) {
  const Refused cases[] = {
      {"title = \"x\"\n", "c.toml:1: no [[case]]"},
      {"[[case]]\nname = \"a\"\nnmae = 3\n", "c.toml:3: unknown key `nmae` in [case]"},
      {"[[case]]\nname = \"a b\"\n", "c.toml:1: a case needs a `name`"},
      {"[[case]]\nname = \"a\"\n[[case]]\nname = \"a\"\n", "c.toml:3: two cases are named a"},
      {"[[case]]\nname = \"a\"\npoints = \"two\"\n", "c.toml:3: `points` is a whole number"},
      {"[[case]]\nname = \"a\"\nscript = \"\"\"\nsnap x\n", "c.toml:5: a \"\"\" string without"},
      {"[[case]]\nname = \"a\"\nscript = \"snap x\"\n", "c.toml:1: snapshots need `reference`"},
      {"reference = \"s.c\"\n[[case]]\nname = \"a\"\nscript = \"snap x/y\"\n",
       "c.toml:4: a snapshot's name is letters"},
      {"[case]\n", "c.toml:1: cases are [[case]]"},
      {"[wibble]\n", "c.toml:1: unknown table [wibble]"},
      {"[[case]]\nname = \"a\"\nignore = [[1, 2, 3]]\n", "c.toml:3: `ignore` is an array of areas"},
      {"[[case]]\nname = \"a\"\nstdout_pattern = \"(\"\n",
       "c.toml:1: `stdout_pattern` \"(\" is not"},
      // The C++ library would overflow reading so long a number: refused before it.
      {"[[case]]\nname = \"a\"\nstdout_pattern = \"(a)\\\\12345678901234567890\"\n",
       "c.toml:1: `stdout_pattern` \"(a)\\12345678901234567890\" has a number of over 5"},
      {"[[case]]\nname = \"a\"\nstdout_pattern = \"a{1,99999999999999999999}\"\n",
       "c.toml:1: `stdout_pattern` \"a{1,99999999999999999999}\" has a number"},
      {"[limits]\ncpu = 0\n[[case]]\nname = \"a\"\n", "c.toml:2: `cpu` is a whole number 1..3600"},
      {"title = \"x\" y\n", "c.toml:1: unexpected text after the value"},
      {"title = \"x\ntitle2 = 1\n", "c.toml:1: a string without its closing"},
  };
  for (const Refused& r : cases) {
    SCOPED_TRACE(r.text);
    std::string error;
    EXPECT_FALSE(parse_case_file(r.text, "c.toml", error));
    // `rfind` with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind(r.error, 0), 0u) << error;
  }
}

// What a writer of case files (the recorder) writes as a string reads back the same.
TEST(CaseFile, StringsWrittenForItReadBackTheSame) {
  // Each text holds something that could be lost or misread: nothing at all, line feeds, quotes, a
  // backslash, a tab, a carriage return, or a `#` that would start a comment outside a string.
  for (const std::string text :
       {"", "plain", "two\nlines\n", "\"quoted\" \\ and\ttabs\r", "# not a comment"}) {
    SCOPED_TRACE(text);
    std::string error;
    // The [[case]] is there because a file without one is refused.
    const auto assignment = parse_case_file(
        "title = " + case_file_string(text) + "\n[[case]]\nname = \"a\"\n", "c.toml", error);
    ASSERT_TRUE(assignment) << error;
    EXPECT_EQ(assignment->title, text);
  }
}

// Pictures as rows of letters: each letter a colour.
Picture picture(const std::vector<std::string>& rows) {
  Picture p;
  p.height = static_cast<int>(rows.size());
  // The first row sets the width, so there must be at least one row, and all rows must be equally
  // long.
  p.width = static_cast<int>(rows[0].size());
  for (const std::string& row : rows)
    for (char c : row) p.pixels.push_back(static_cast<std::uint32_t>(c));
  return p;
}

struct Compared {
  const char* name;
  std::vector<std::string> got;
  std::vector<Area> ignore, only;
  long differing;
};

// The changed pixels of "TwoDiffer" are (0, 0) and (3, 2); ignoring the area {3, 2, 1, 1} leaves
// one. In "OnlyLessIgnored" (0, 0) and (1, 0) differ and both lie in `only`, but `ignore` takes
// the first away, so 1 remains: `ignore` wins where the two overlap.
TEST(Pictures, CountTheDifferingPixelsWhereTheCaseLooks) {
  const Picture expected = picture({"abcd", "efgh", "ijkl"});
  const Compared cases[] = {
      {"Same", {"abcd", "efgh", "ijkl"}, {}, {}, 0},
      {"TwoDiffer", {"xbcd", "efgh", "ijkx"}, {}, {}, 2},
      {"OneIgnored", {"xbcd", "efgh", "ijkx"}, {{3, 2, 1, 1}}, {}, 1},
      {"OnlyTheTopRow", {"xbcd", "efgh", "ijkx"}, {}, {{0, 0, 4, 1}}, 1},
      {"OnlyLessIgnored", {"xxcd", "efgh", "ijkl"}, {{0, 0, 1, 1}}, {{0, 0, 2, 1}}, 1},
  };
  for (const Compared& c : cases) {
    SCOPED_TRACE(c.name);
    Case settings;
    settings.ignore = c.ignore;
    settings.only = c.only;
    const Comparison result = compare(expected, picture(c.got), settings);
    EXPECT_TRUE(result.same_size);
    EXPECT_EQ(result.differing, c.differing);
    EXPECT_EQ(result.difference.width, 4);
  }
  // A picture of another size differs in every pixel that only one of them has.
  const Comparison other = compare(expected, picture({"abcde", "efghi", "ijklm"}), Case{});
  EXPECT_FALSE(other.same_size);
  // The 4 by 3 pixels that both have are equal, so the count is the fifth column alone: 3 rows of
  // one pixel.
  EXPECT_EQ(other.differing, 3);
}

}  // namespace

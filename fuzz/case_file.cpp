// Fuzz target: the case file of `chalk test` (tools/chalk/grading/case_file.h): any bytes
// as a case file are read into an assignment or refused with a message that names a
// line of the file.
//
// Checked for each input:
//   - no sanitizer report, and the budget (fuzz_budget.h): 2 s of processor time, 64 MiB
//     of heap growth (a pattern whose check runs away, a nesting without end);
//   - a refusal says `case.toml:LINE: WHAT`, LINE a line of the file (1 to its lines
//     and one more: a string left open at the end names the line after the last), WHAT
//     not empty;
//   - what is read holds together as docs/grading.md says: at least one case, names of
//     letters, digits, _ and - and no two the same, each case's snapshots those its
//     script's `snap` lines name, every number within its range, areas within 0..16384,
//     no snapshots without `reference` or `expected`;
//   - reading the same text again gives the same; the title, written back as a case
//     file's string (case_file_string), reads back the same.
#include "grading/case_file.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "fuzz_budget.h"

using namespace chalk::grading;

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "case_file: %s: %s\n", what, detail.c_str());
  std::abort();
}

void expect(bool holds, const char* what, const std::string& detail = "") {
  if (!holds) fault(what, detail);
}

bool plain(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_' || c == '-')) return false;
  return true;
}

bool within(int n, int low, int high) { return n >= low && n <= high; }

void check_refusal(const std::string& text, const std::string& error) {
  const std::string prefix = "case.toml:";
  expect(error.rfind(prefix, 0) == 0, "a refusal does not name the file", error);
  std::size_t at = prefix.size(), end = at;
  while (end < error.size() && std::isdigit(static_cast<unsigned char>(error[end]))) ++end;
  expect(end > at && end - at < 10 && error.compare(end, 2, ": ") == 0 && end + 2 < error.size(),
         "a refusal is not LINE: WHAT", error);
  const long line = std::stol(error.substr(at, end - at));
  long lines = 1;
  for (char c : text) lines += c == '\n';
  expect(line >= 1 && line <= lines + 1, "a refusal names no line of the file", error);
}

// The snapshots' names of a script as a reader sees them: its `snap NAME` lines.
std::vector<std::string> snaps_in(const std::string& script) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from <= script.size()) {
    std::size_t to = script.find('\n', from);
    if (to == std::string::npos) to = script.size();
    std::string l = script.substr(from, to - from);
    if (l.rfind("snap ", 0) == 0) {
      l.erase(0, 5);
      while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
      names.push_back(l);
    }
    if (to == script.size()) break;
    from = to + 1;
  }
  return names;
}

void check_areas(const std::vector<Area>& areas) {
  for (const Area& a : areas)
    expect(within(a.x, 0, 16384) && within(a.y, 0, 16384) && within(a.width, 0, 16384) &&
               within(a.height, 0, 16384),
           "an area outside 0..16384");
}

void check_assignment(const Assignment& a) {
  expect(!a.cases.empty(), "an assignment without cases");
  std::set<std::string> names;
  bool snaps = false;
  for (const Case& c : a.cases) {
    expect(plain(c.name), "a case's name is not plain", c.name);
    expect(names.insert(c.name).second, "two cases of one name", c.name);
    expect(within(c.points, 0, 1000000) && within(c.tolerance, 0, 1 << 28),
           "a case's points or tolerance out of range", c.name);
    expect(!c.status || within(*c.status, 0, 255), "a status out of 0..255", c.name);
    const Limits& l = c.limits;
    expect(within(l.cpu_s, 1, 3600) && within(l.wall_s, 1, 36000) &&
               within(l.memory_mib, 16, 65536) && within(l.output_kib, 1, 1048576) &&
               within(l.processes, 1, 4096) && within(l.files, 8, 65536),
           "a limit out of its range", c.name);
    check_areas(c.ignore);
    check_areas(c.only);
    expect(c.snaps == snaps_in(c.script), "the snapshots are not the script's", c.name);
    std::set<std::string> snapnames;
    for (const std::string& s : c.snaps) {
      expect(plain(s), "a snapshot's name is not plain", s);
      expect(snapnames.insert(s).second, "a snapshot taken twice", s);
    }
    snaps = snaps || !c.snaps.empty();
  }
  expect(!snaps || !a.reference.empty() || !a.expected.empty(),
         "snapshots without reference or expected");
  expect(a.folder == "dir", "the folder is not the path's");
}

bool same(const Assignment& a, const Assignment& b) {
  if (a.title != b.title || a.reference != b.reference || a.expected != b.expected ||
      a.screen != b.screen || a.start != b.start || a.cases.size() != b.cases.size())
    return false;
  for (std::size_t i = 0; i < a.cases.size(); ++i) {
    const Case &x = a.cases[i], &y = b.cases[i];
    if (x.name != y.name || x.points != y.points || x.script != y.script ||
        x.stdin_text != y.stdin_text || x.stdout_lines != y.stdout_lines ||
        x.stdout_patterns != y.stdout_patterns || x.status != y.status ||
        x.tolerance != y.tolerance || x.ignore.size() != y.ignore.size() ||
        x.only.size() != y.only.size() || x.limits.cpu_s != y.limits.cpu_s ||
        x.limits.memory_mib != y.limits.memory_mib)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::set_budget("case_file", 2, 64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::BudgetedInput budget;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto assignment = parse_case_file(text, "dir/case.toml", error);
  if (!assignment) {
    // The message names the path as given; its folder is left out of the check.
    expect(error.rfind("dir/", 0) == 0, "a refusal does not name the path", error);
    check_refusal(text, error.substr(4));
    return 0;
  }
  check_assignment(*assignment);
  std::string again_error;
  const auto again = parse_case_file(text, "dir/case.toml", again_error);
  expect(again && same(*assignment, *again), "the same text read twice differs");
  std::string title_error;
  const auto titled = parse_case_file(
      "title = " + case_file_string(assignment->title) + "\n[[case]]\nname = \"a\"\n",
      "dir/case.toml", title_error);
  expect(titled && titled->title == assignment->title,
         "the title written as a string does not read back", title_error);
  return 0;
}

// The case file of `chalk test`: a small file of our own in the shape of TOML (tables,
// arrays of tables, strings, whole numbers, booleans and arrays), read into the cases
// to run. docs/grading.md describes every key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace chalk::grading {

// What a run may use before it is stopped.
struct Limits {
  int cpu_s = 5;          // processor time, seconds
  int wall_s = 20;        // real time, seconds
  int memory_mib = 512;   // address space, MiB
  int output_kib = 1024;  // the largest file it may write (its standard output too), KiB
  int processes = 16;     // processes and threads at once
  int files = 64;         // files open at once
};

// An area of the window: x, y, width, height.
struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Case {
  std::string name;
  int points = 1;
  std::string script;              // the script language, `snap NAME` naming snapshots
  std::vector<std::string> snaps;  // the names its `snap` lines give, in order
  std::string stdin_text;
  int tolerance = 0;                         // differing pixels allowed per snapshot
  std::vector<Area> ignore;                  // areas left out of the comparison
  std::vector<Area> only;                    // when given, the comparison looks at these alone
  std::vector<std::string> stdout_lines;     // lines that must be in the output, in order
  std::vector<std::string> stdout_patterns;  // patterns that some line must match
  std::optional<int> status;                 // the exit status expected (any when unset)
  Limits limits;
};

struct Assignment {
  std::string path;    // the case file
  std::string folder;  // its folder, from which the paths below are taken
  std::string title;
  std::string reference;  // the reference solution (a source file or a folder), or empty
  std::string expected;   // a folder of expected pictures CASE-SNAP.png, or empty
  std::string screen = "1280x800";
  std::string start;  // BGI_START of every run, or empty for the default
  std::vector<Case> cases;
};

// Text as a case file's string ("...", with the escapes the reader takes): for a
// writer of case files, such as the recorder.
std::string case_file_string(const std::string& text);

// Reads a case file; on a fault, `error` says where and what (`case.toml:12: ...`).
std::optional<Assignment> read_case_file(const std::string& path, std::string& error);
// The same from text in memory, `path` naming it in messages.
std::optional<Assignment> parse_case_file(const std::string& text, const std::string& path,
                                          std::string& error);

}  // namespace chalk::grading

// The grader of `chalk test`: builds each submission (and the reference solution) with
// `chalk build` in a sandbox, makes the expected pictures, runs every case of every
// submission headless in a sandbox of its own, in parallel, and judges each run.
#pragma once

#include <string>
#include <vector>

#include "case_file.h"
#include "sandbox.h"

namespace chalk::grading {

struct Submission {
  std::string name;                  // the file's name without its extension, or the folder's
  std::string path;                  // as given
  std::vector<std::string> sources;  // its C and C++ sources (absolute paths)
};

// A submission (a source file or a folder of sources) as given on the command line;
// false with `error` when it is neither.
bool find_submission(const std::string& path, Submission& submission, std::string& error);

struct Snapshot {
  std::string name;
  bool taken = false;
  bool same_size = true;
  long differing = 0;
  // Pictures for the report, relative to its folder (empty when there is none).
  std::string expected, got, difference;
};

struct CaseResult {
  const Case* c = nullptr;
  bool passed = false;
  int points = 0;
  std::vector<std::string> faults;  // why it failed, one line each
  Outcome outcome;
  std::string stdout_text, stderr_text;  // as the run wrote them (cut at 64 KiB)
  std::vector<Snapshot> snapshots;
};

struct SubmissionResult {
  Submission submission;
  bool built = false;
  std::string build_log;
  std::vector<CaseResult> cases;
  int points = 0, max_points = 0;
};

struct Options {
  int jobs = 1;
  std::string chalk;                    // the chalk executable that builds
  std::string report;                   // the report's folder
  std::vector<std::string> tool_paths;  // what a build and a run must see besides the system
  bool keep = false;                    // keep the work folder
};

struct Grading {
  Assignment assignment;
  Isolation isolation = Isolation::limits_only;
  std::vector<SubmissionResult> results;
  double seconds = 0;
  std::string work;  // the work folder (removed unless kept)
};

// False with `error` when the grading itself cannot go on (the reference does not
// build or does not take its snapshots, the work folder cannot be made).
bool grade(const Assignment& assignment, const std::vector<Submission>& submissions,
           const Options& options, Grading& grading, std::string& error);

}  // namespace chalk::grading

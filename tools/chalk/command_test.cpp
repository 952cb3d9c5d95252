// chalk test [OPTIONS] CASES.toml SUBMISSION...: grades each submission (a source
// file or a folder of sources) on the cases of the case file, headless, each run in a
// sandbox of its own, and writes the reports (docs/grading.md).
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "commands.h"
#include "grading/case_file.h"
#include "grading/grader.h"
#include "grading/reports.h"
#include "installation.h"

namespace {

using namespace chalk::grading;

const char* usage_text =
    "usage: chalk test [--jobs N] [--shard I/N] [--report FOLDER] [--keep] CASES.toml "
    "SUBMISSION...\n"
    "  --jobs N       runs N cases at once (default: the machine's processors)\n"
    "  --shard I/N    grades only the I-th of N equal shares of the submissions (1 <= I <= N)\n"
    "  --report DIR   the reports' folder (default chalk-report): index.html and a page per\n"
    "                 submission, junit.xml, results.json, points.csv\n"
    "  --keep         keeps the work folder (its path is printed)\n";

int usage() {
  std::fputs(usage_text, stderr);
  return 2;
}

bool whole(const char* text, int& value, int low, int high) {
  const char* end = text + std::strlen(text);
  auto [at, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && at == end && value >= low && value <= high;
}

}  // namespace

namespace chalk {

int command_test(int argc, char** argv) {
  Options options;
  options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  options.report = "chalk-report";
  int shard = 1, shards = 1;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(usage_text, stdout);
      return 0;
    }
    if (a == "--jobs" && i + 1 < argc) {
      if (!whole(argv[++i], options.jobs, 1, 4096)) return usage();
    } else if (a == "--shard" && i + 1 < argc) {
      const std::string s = argv[++i];
      const std::size_t slash = s.find('/');
      if (slash == std::string::npos || !whole(s.substr(0, slash).c_str(), shard, 1, 1 << 20) ||
          !whole(s.substr(slash + 1).c_str(), shards, 1, 1 << 20) || shard > shards)
        return usage();
    } else if (a == "--report" && i + 1 < argc) {
      options.report = argv[++i];
    } else if (a == "--keep") {
      options.keep = true;
    } else if (a.rfind("--", 0) == 0) {
      return usage();
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() < 2) return usage();
  std::string error;
  const std::optional<Assignment> assignment = read_case_file(rest[0], error);
  if (!assignment) {
    std::fprintf(stderr, "chalk test: %s\n", error.c_str());
    return 2;
  }
  std::vector<Submission> submissions;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    Submission s;
    if (!find_submission(rest[i], s, error)) {
      std::fprintf(stderr, "chalk test: %s\n", error.c_str());
      return 2;
    }
    submissions.push_back(s);
  }
  // The shares are taken from the submissions in the order of their paths, so that
  // every machine of a CI matrix cuts the same list the same way.
  std::sort(submissions.begin(), submissions.end(),
            [](const Submission& a, const Submission& b) { return a.path < b.path; });
  std::vector<Submission> mine;
  for (std::size_t i = 0; i < submissions.size(); ++i)
    if (static_cast<int>(i % static_cast<std::size_t>(shards)) == shard - 1)
      mine.push_back(submissions[i]);
  // Two submissions of the same name (folders of the same name in different places)
  // get pages of their own.
  std::map<std::string, int> seen;
  for (Submission& s : mine)
    if (int n = ++seen[s.name]; n > 1) s.name += "-" + std::to_string(n);

  options.chalk = chalk::self_program();
  // What a sandboxed build and run may read: chalk, the library's headers, the
  // library itself (with its modules), classic mode's headers and the faces.
  const Installation& library = installation();
  options.tool_paths = {options.chalk, library.include_dir, library.library_dir,
                        library.classic_dir, library.data_dir + "/faces"};
  Grading grading;
  if (!grade(*assignment, mine, options, grading, error)) {
    std::fprintf(stderr, "chalk test: %s\n", error.c_str());
    return 1;
  }
  const std::string& dir = options.report;
  if (!write_html(grading, dir, error) || !write_junit(grading, dir + "/junit.xml", error) ||
      !write_json(grading, dir + "/results.json", error) ||
      !write_csv(grading, dir + "/points.csv", error)) {
    std::fprintf(stderr, "chalk test: %s\n", error.c_str());
    return 1;
  }
  std::fputs(terminal_summary(grading).c_str(), stdout);
  if (grading.isolation != Isolation::namespaces)
    std::printf("warning: %s\n", what_a_run_can_reach(grading.isolation).c_str());
  std::printf("reports in %s/ (index.html, junit.xml, results.json, points.csv)\n", dir.c_str());
  if (options.keep) std::printf("work folder kept: %s\n", grading.work.c_str());
  return 0;
}

}  // namespace chalk

// The grader (see grader.h). The work folder holds a folder per build
// (builds/NAME: the sources copied in, the program made there), the expected pictures
// (expected/CASE/SNAP.png) and a folder per run (runs/NAME/CASE), each the only
// folder its sandbox may write.
#include "grader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "pictures.h"
#include "reports.h"

namespace chalk::grading {
namespace fs = std::filesystem;
namespace {

// The case of the letters counts: `.C` is a source and `.CPP` is not.
bool is_source(const fs::path& p) {
  const std::string e = p.extension().string();
  return e == ".c" || e == ".cpp" || e == ".cc" || e == ".cxx" || e == ".C";
}

// Gives at most the first `most` bytes, and an empty string when the file cannot be opened. With
// the default, judging and the build log look at the first 64 KiB of what was written.
std::string slurp(const std::string& path, std::size_t most = 64 * 1024) {
  std::ifstream in(path, std::ios::binary);
  std::string s(most, '\0');
  in.read(s.data(), static_cast<std::streamsize>(most));
  s.resize(static_cast<std::size_t>(in.gcount()));
  return s;
}

void spill(const std::string& path, const std::string& text) {
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a sandbox starts to read it.
  std::ofstream(path, std::ios::binary) << text;
}

// Runs `task(i)` for i in 0..count-1 on `jobs` threads.
void in_parallel(std::size_t count, int jobs, const std::function<void(std::size_t)>& task) {
  // The threads take indices from this shared counter, so each index goes to one thread and a slow
  // task does not hold up the others. Tasks avoid locks by writing just to slots of their own
  // index.
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  // With 8 jobs and 3 tasks there are 3 threads. At least one is started even for no tasks, and it
  // ends at once.
  const int n = std::max(1, std::min<int>(jobs, static_cast<int>(count)));
  for (int t = 0; t < n; ++t)
    threads.emplace_back([&] {
      for (std::size_t i; (i = next.fetch_add(1)) < count;) task(i);
    });
  for (std::thread& t : threads) t.join();
}

// Builds and runs start from this fixed list and not from the grader's own environment, so results
// do not depend on the settings of whoever grades.
std::vector<std::string> base_env() {
  return {"PATH=/usr/local/bin:/usr/bin:/bin", "LANG=C.UTF-8", "TZ=UTC"};
}

// ---- builds --------------------------------------------------------------------------

struct Build {
  bool ok = false;
  std::string program;  // the built program
  std::string log;
};

// Copies the sources into the folder and runs `chalk build` on the copies in a sandbox. Problems
// with a source or with the compiler come back as ok = false and a log, not as an error of the
// grading.
Build build(const Submission& s, const std::string& folder, const Options& options) {
  Build b;
  fs::create_directories(folder);
  Launch launch;
  launch.argv = {options.chalk, "build"};
  for (const std::string& source : s.sources) {
    const std::string copy = folder + "/" + fs::path(source).filename().string();
    std::error_code ec;
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      b.log = "cannot copy " + source + ": " + ec.message();
      return b;
    }
    // Named from the build's folder, where the build starts, so that the compiler's
    // messages name the submission's own files.
    launch.argv.push_back(fs::path(source).filename().string());
  }
  // Headers beside the sources (a folder's own .h files) come along.
  if (fs::is_directory(s.path))
    for (const auto& entry : fs::directory_iterator(s.path)) {
      // Headers are copied but not put on the command line: the sources find them because they lie
      // in the same folder.
      const std::string e = entry.path().extension().string();
      if (entry.is_regular_file() && (e == ".h" || e == ".hpp"))
        fs::copy_file(entry.path(), folder + "/" + entry.path().filename().string(),
                      fs::copy_options::overwrite_existing);
    }
  b.program = folder + "/program";
  launch.argv.insert(launch.argv.end(), {"-o", b.program});
  launch.env = base_env();
  // With XDG_CACHE_HOME not in the list, chalk's cache falls under HOME and so inside this build's
  // folder: submissions share no cache with each other or with the user.
  launch.env.push_back("HOME=" + folder);
  launch.folder = folder;
  launch.read_only = options.tool_paths;
  launch.stdout_path = folder + "/build.log";
  launch.stderr_path = folder + "/build.log";
  // Fixed limits for compiling, far above a case's defaults; the limits of the case file apply to
  // the runs alone.
  launch.limits.cpu_s = 120;
  launch.limits.wall_s = 300;
  launch.limits.memory_mib = 4096;
  launch.limits.output_kib = 256 * 1024;
  launch.limits.processes = 64;
  launch.limits.files = 1024;
  const Outcome o = run_sandboxed(launch);
  b.log = slurp(folder + "/build.log");
  // Three things must hold: the build ended by itself, its status was 0 and the program is there.
  b.ok = o.end == Outcome::End::exited && o.status == 0 && fs::exists(b.program);
  // A build that ended by itself has its own messages in the log; one that was stopped gets the
  // reason added here.
  if (!b.ok && o.end != Outcome::End::exited)
    b.log += "\n(the build: " + describe(o, launch.limits) + ")";
  return b;
}

// ---- runs ----------------------------------------------------------------------------

// The script as the run reads it: each `snap NAME` writes NAME.png in the run's folder.
std::string run_script(const Case& c) {
  std::istringstream in(c.script);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("snap ", 0) == 0) {
      std::string name = line.substr(5);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
      // `snap start` becomes `snap start.png`, the name judge looks for. The trimming above must
      // match that of snaps_of, or the two would disagree on the file.
      line = "snap " + name + ".png";
    }
    out += line + "\n";
  }
  return out;
}

struct Run {
  Outcome outcome;
  std::string folder;
};

// Used for the reference and the submissions alike, so that the expected pictures and the graded
// ones are made under the same screen, script and limits.
Run run_case(const std::string& program, const Case& c, const Assignment& assignment,
             const std::string& folder, const Options& options) {
  Run r;
  r.folder = folder;
  fs::create_directories(folder);
  spill(folder + "/script.txt", run_script(c));
  spill(folder + "/stdin.txt", c.stdin_text);
  Launch launch;
  launch.argv = {program};
  launch.env = base_env();
  launch.env.insert(
      launch.env.end(),
      {"HOME=" + folder, "BGI_BACKEND=headless", "BGI_SCRIPT=" + folder + "/script.txt",
       "BGI_REPLY=" + folder + "/reply.txt", "BGI_SCREEN=" + assignment.screen});
  // Left out altogether when empty, so the program sees no such variable rather than an empty one.
  if (!assignment.start.empty()) launch.env.push_back("BGI_START=" + assignment.start);
  launch.folder = folder;
  launch.read_only = options.tool_paths;
  // The program lies in its build's folder, outside the run's own folder, so it has to be listed
  // to be reachable.
  launch.read_only.push_back(program);
  launch.stdin_path = folder + "/stdin.txt";
  launch.stdout_path = folder + "/stdout.txt";
  launch.stderr_path = folder + "/stderr.txt";
  launch.limits = c.limits;
  r.outcome = run_sandboxed(launch);
  return r;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Drops the '\r' of a CRLF line end, so that such output still equals the lines written in the
    // case file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Gathers every reason to fail before deciding, so that the report can list them together. The
// points are all or nothing: one fault costs the whole case.
void judge(const Run& run, const Case& c, const std::string& expected_folder,
           const std::string& report, const std::string& asset_prefix, CaseResult& result) {
  // Points into the assignment given to grade(), not into the copy kept in the grading, so the
  // caller's assignment must outlive the results.
  result.c = &c;
  result.outcome = run.outcome;
  result.stdout_text = slurp(run.folder + "/stdout.txt");
  result.stderr_text = slurp(run.folder + "/stderr.txt");
  const Outcome& o = run.outcome;
  // At most one fault comes from how the program ended; the snapshots and the output are looked at
  // in either case.
  if (o.end != Outcome::End::exited) {
    result.faults.push_back(describe(o, c.limits));
  } else if (c.status && o.status != *c.status) {
    result.faults.push_back("exit status " + std::to_string(o.status) + ", expected " +
                            std::to_string(*c.status));
  } else if (o.status == 3 &&
             result.stderr_text.find("the script is used up") != std::string::npos) {
    // Reached when the case expects no particular status or expects 3 itself. Status 3 alone is
    // not enough; the message must also be on standard error.
    result.faults.push_back("it waited for input past the end of the case's script");
  }
  for (const std::string& name : c.snaps) {
    Snapshot snap;
    snap.name = name;
    const std::string got_path = run.folder + "/" + name + ".png";
    const std::string expected_path = expected_folder + "/" + name + ".png";
    Picture expected, got;
    std::string error;
    const bool have_expected = read_png(expected_path, expected, error);
    // A file that is there but cannot be read as a PNG counts as not taken.
    snap.taken = fs::exists(got_path) && read_png(got_path, got, error);
    const std::string stem = asset_prefix + "-" + name;
    std::error_code ec;
    // The expected picture goes to the report even when the program took none, so that the reader
    // can see what was wanted.
    if (have_expected) {
      snap.expected = stem + "-expected.png";
      fs::copy_file(expected_path, report + "/" + snap.expected,
                    fs::copy_options::overwrite_existing, ec);
    }
    if (snap.taken) {
      snap.got = stem + "-got.png";
      fs::copy_file(got_path, report + "/" + snap.got, fs::copy_options::overwrite_existing, ec);
    }
    if (!snap.taken) {
      result.faults.push_back("snapshot " + name + " was not taken (the program ended before it)");
    } else if (have_expected) {
      const Comparison cmp = compare(expected, got, c);
      snap.same_size = cmp.same_size;
      snap.differing = cmp.differing;
      // Written for a single differing pixel, even when the tolerance lets the snapshot pass.
      if (cmp.differing > 0) {
        snap.difference = stem + "-difference.png";
        write_png(report + "/" + snap.difference, cmp.difference, error);
      }
      // A wrong size is a fault whatever the tolerance.
      if (!cmp.same_size) {
        result.faults.push_back("snapshot " + name + ": " + std::to_string(got.width) + " by " +
                                std::to_string(got.height) + ", expected " +
                                std::to_string(expected.width) + " by " +
                                std::to_string(expected.height));
      } else if (cmp.differing > c.tolerance) {
        // The tolerance itself is still allowed: with 10, ten differing pixels pass and eleven do
        // not.
        result.faults.push_back("snapshot " + name + ": " + std::to_string(cmp.differing) +
                                " pixels differ (" + std::to_string(c.tolerance) + " allowed)");
      }
    }
    result.snapshots.push_back(snap);
  }
  const std::vector<std::string> lines = lines_of(result.stdout_text);
  // The index of the first line not yet used, which keeps the wanted lines in order. With output
  // a, b, c, wanting b and then a fails: b is found at 1, the search goes on from 2, and a is no
  // longer there.
  std::size_t from = 0;
  for (const std::string& want : c.stdout_lines) {
    auto it = std::find(lines.begin() + static_cast<long>(std::min(from, lines.size())),
                        lines.end(), want);
    if (it == lines.end()) {
      result.faults.push_back("standard output lacks the line \"" + want + "\"");
      // `from` stays where it was, so one missing line does not make the later ones fail with it.
      continue;
    }
    from = static_cast<std::size_t>(it - lines.begin()) + 1;
  }
  // The C++ library's matcher recurses once a character: a line longer than this, which
  // a submission may print to bring the grader down, matches no pattern.
  constexpr std::size_t longest_matched_line = 4096;
  // Serves just to explain a failed match; a long line is no fault by itself.
  bool toolong = false;
  for (const std::string& l : lines) toolong = toolong || l.size() > longest_matched_line;
  for (const std::string& pattern : c.stdout_patterns) {
    // The case file's reader has already refused patterns that do not compile.
    const std::regex re(pattern);
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      // A search, not a full match: the pattern may fit any part of the line, unlike `stdout`,
      // which compares whole lines.
      return l.size() <= longest_matched_line && std::regex_search(l, re);
    });
    if (!found)
      result.faults.push_back("no line of standard output matches /" + pattern + "/" +
                              (toolong ? " (lines over 4096 characters are not matched)" : ""));
  }
  result.passed = result.faults.empty();
  result.points = result.passed ? c.points : 0;
}

}  // namespace

bool find_submission(const std::string& path, Submission& s, std::string& error) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  s.path = p.string();
  // Emptied first, so that a Submission used before does not keep its old sources.
  s.sources.clear();
  if (fs::is_regular_file(p, ec)) {
    if (!is_source(p)) {
      error = path + ": a submission is a C or C++ source (.c, .cpp) or a folder of them";
      return false;
    }
    // `hw/one.c` is named `one`, while a folder gives its own name.
    s.name = p.stem().string();
    s.sources.push_back(p.string());
    return true;
  }
  if (fs::is_directory(p, ec)) {
    s.name = p.filename().string();
    // Looks at the folder itself and not at the folders inside it.
    for (const auto& entry : fs::directory_iterator(p, ec))
      if (entry.is_regular_file() && is_source(entry.path()))
        s.sources.push_back(entry.path().string());
    // A folder is listed in no promised order; sorting gives the compiler the same command each
    // time.
    std::sort(s.sources.begin(), s.sources.end());
    if (s.sources.empty()) {
      error = path + ": the folder holds no C or C++ source";
      return false;
    }
    return true;
  }
  error = path + ": no such file or folder";
  return false;
}

// Works in stages, each finished before the next starts: builds, expected pictures, runs with
// their judging, then the sums. False means that the grading itself could not be done, for
// instance because the reference fails; a submission that fails is a result, and the answer is
// still true.
bool grade(const Assignment& assignment, const std::vector<Submission>& submissions,
           const Options& options, Grading& grading, std::string& error) {
  const auto began = std::chrono::steady_clock::now();
  grading.assignment = assignment;
  grading.isolation = isolation();
  // mkdtemp writes the chosen name over the X's, so this has to be an array that can be changed.
  char work[] = "/tmp/chalk-test-XXXXXX";
  if (::mkdtemp(work) == nullptr) {
    error = "cannot make a work folder in /tmp";
    return false;
  }
  // Set in any case, but the folder is still there after the return just when options.keep is set.
  grading.work = work;
  // The work folder goes when the grading ends, however it ends, unless it is kept.
  struct Removal {
    std::string folder;
    bool keep;
    ~Removal() {
      // Takes the error without looking at it, because a destructor should not throw while the
      // function returns.
      std::error_code ignored;
      if (!keep) fs::remove_all(folder, ignored);
    }
  } removal{work, options.keep};
  // A grader that runs as root runs its sandboxes as nobody, who must reach the runs'
  // folders through it (but may not list it).
  ::chmod(work, 0711);
  const std::string w = work;
  std::error_code ec;
  // Made before the builds, so that a report path that cannot be used is noticed before the long
  // work.
  fs::create_directories(options.report, ec);
  if (ec) {
    error = options.report + ": cannot make the report's folder: " + ec.message();
    return false;
  }

  // Builds: the reference (when the pictures come from it) and every submission.
  Submission reference;
  // The pictures come from the expected folder when there is one, else from the
  // reference; a case file with neither takes no snapshots (its reader sees to that).
  const bool from_reference = assignment.expected.empty() && !assignment.reference.empty();
  if (from_reference) {
    const std::string ref_path = (fs::path(assignment.folder) / assignment.reference).string();
    if (!find_submission(ref_path, reference, error)) return false;
    reference.name = "(reference)";
  }
  std::vector<const Submission*> to_build;
  // The reference, when there is one, takes index 0 and moves the submissions up by one; `first`
  // below accounts for that.
  if (from_reference) to_build.push_back(&reference);
  for (const Submission& s : submissions) to_build.push_back(&s);
  // Sized before the threads start, so each writes its own element and nothing is moved under the
  // others.
  std::vector<Build> builds(to_build.size());
  in_parallel(to_build.size(), options.jobs, [&](std::size_t i) {
    // The folder is named by index and not by the submission's name, as two submissions may have
    // the same name.
    builds[i] = build(*to_build[i], w + "/builds/" + std::to_string(i), options);
  });

  // The expected pictures.
  const std::string expected = w + "/expected";
  if (from_reference) {
    if (!builds[0].ok) {
      error =
          "the reference solution " + assignment.reference + " does not build:\n" + builds[0].log;
      return false;
    }
    // One slot a case, read after the threads have ended, so the case reported is the first in the
    // file's order and not the first to fail.
    std::vector<std::string> faults(assignment.cases.size());
    in_parallel(assignment.cases.size(), options.jobs, [&](std::size_t i) {
      const Case& c = assignment.cases[i];
      const Run r =
          run_case(builds[0].program, c, assignment, w + "/runs/reference/" + c.name, options);
      fs::create_directories(expected + "/" + c.name);
      // The reference is held to ending by itself and taking its snapshots; its exit status and
      // its output are not compared with the case.
      if (r.outcome.end != Outcome::End::exited) faults[i] = describe(r.outcome, c.limits);
      for (const std::string& name : c.snaps) {
        std::error_code copy_error;
        // The copy doubles as the check: a snapshot that was not taken has no file, and the copy
        // fails.
        fs::copy_file(r.folder + "/" + name + ".png", expected + "/" + c.name + "/" + name + ".png",
                      copy_error);
        if (copy_error) faults[i] = "it took no snapshot " + name;
      }
    });
    for (std::size_t i = 0; i < faults.size(); ++i)
      if (!faults[i].empty()) {
        error = "the reference solution fails case " + assignment.cases[i].name + ": " + faults[i];
        return false;
      }
  } else if (!assignment.expected.empty()) {
    for (const Case& c : assignment.cases) {
      fs::create_directories(expected + "/" + c.name);
      for (const std::string& name : c.snaps) {
        // The flat CASE-SNAP.png of the assignment's folder becomes CASE/SNAP.png here, the layout
        // the reference's pictures have too, so judge needs to know just one.
        const fs::path from =
            fs::path(assignment.folder) / assignment.expected / (c.name + "-" + name + ".png");
        fs::copy_file(from, expected + "/" + c.name + "/" + name + ".png", ec);
        if (ec) {
          error = from.string() + ": the expected picture of case " + c.name + ": " + ec.message();
          return false;
        }
      }
    }
  }

  // Every case of every submission.
  const std::size_t first = from_reference ? 1 : 0;
  grading.results.resize(submissions.size());
  // One pair for each run, in a single list, so that the threads share the work across
  // submissions: 3 that build and 4 cases give 12 tasks.
  struct Task {
    std::size_t submission, c;
  };
  std::vector<Task> tasks;
  for (std::size_t s = 0; s < submissions.size(); ++s) {
    SubmissionResult& result = grading.results[s];
    result.submission = submissions[s];
    result.built = builds[first + s].ok;
    result.build_log = builds[first + s].log;
    result.cases.resize(assignment.cases.size());
    // Made before the runs, since judge copies its pictures into this folder.
    fs::create_directories(options.report + "/" + report_name(submissions[s]), ec);
    for (std::size_t c = 0; c < assignment.cases.size(); ++c) {
      // Counted whether or not the submission built, so that a failed build shows as points lost
      // out of the same total.
      result.max_points += assignment.cases[c].points;
      if (result.built) {
        tasks.push_back(Task{s, c});
      } else {
        // No run will fill this entry, so it gets its case and its fault here.
        CaseResult& r = result.cases[c];
        r.c = &assignment.cases[c];
        r.faults.push_back("it does not build");
      }
    }
  }
  in_parallel(tasks.size(), options.jobs, [&](std::size_t i) {
    const Task& t = tasks[i];
    const Case& c = assignment.cases[t.c];
    const std::string name = report_name(submissions[t.submission]);
    const Run r = run_case(builds[first + t.submission].program, c, assignment,
                           w + "/runs/" + std::to_string(t.submission) + "/" + c.name, options);
    judge(r, c, expected + "/" + c.name, options.report, name + "/" + c.name,
          grading.results[t.submission].cases[t.c]);
  });
  // Summed once the threads have ended, so no two of them add to the same total.
  for (SubmissionResult& result : grading.results)
    for (const CaseResult& r : result.cases) result.points += r.points;
  // Covers the builds and the reference's runs as well, but not the removal of the work folder,
  // which comes as the function returns.
  grading.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return true;
}

}  // namespace chalk::grading

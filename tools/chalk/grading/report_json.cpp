// The JSON report: every submission, case, fault and snapshot, for learning platforms.
#include <cstdio>

#include "report_text.h"
#include "reports.h"

namespace chalk::grading {
namespace {

// Puts the whole report together as one string, nesting snapshots and faults in cases and cases in
// submissions, and writes it in a single call at the end. Strings from the grading go through this
// helper, which adds the quotes around the escaped text.
std::string quoted(const std::string& s) { return "\"" + escape_json(s) + "\""; }

}  // namespace

bool write_json(const Grading& g, const std::string& path, std::string& error) {
  char number[64];
  std::string j = "{\n  \"title\": " + quoted(g.assignment.title) +
                  ",\n  \"sandbox\": " + quoted(what_a_run_can_reach(g.isolation)) + ",\n";
  // The buffer is used again for each case's processor time, so its text must be appended before
  // the next number is formatted.
  std::snprintf(number, sizeof number, "%.3f", g.seconds);
  j += std::string("  \"seconds\": ") + number + ",\n  \"submissions\": [";
  // JSON allows no trailing comma, so the separator comes before each element: "\n" for the first,
  // ",\n" for later ones.
  bool first_submission = true;
  for (const SubmissionResult& r : g.results) {
    j += first_submission ? "\n" : ",\n";
    first_submission = false;
    j += "    {\"name\": " + quoted(r.submission.name) +
         ", \"path\": " + quoted(r.submission.path) +
         ", \"built\": " + (r.built ? "true" : "false") +
         ", \"points\": " + std::to_string(r.points) +
         ", \"max_points\": " + std::to_string(r.max_points) + ",\n     \"cases\": [";
    bool first_case = true;
    for (const CaseResult& c : r.cases) {
      j += first_case ? "\n" : ",\n";
      first_case = false;
      std::snprintf(number, sizeof number, "%.3f", c.outcome.cpu_s);
      // "end" says "not built" when there was no run whose outcome could be described.
      j += "       {\"name\": " + quoted(c.c->name) +
           ", \"passed\": " + (c.passed ? "true" : "false") +
           ", \"points\": " + std::to_string(c.points) +
           ", \"max_points\": " + std::to_string(c.c->points) +
           ", \"end\": " + quoted(r.built ? describe(c.outcome, c.c->limits) : "not built") +
           ", \"cpu_s\": " + number +
           ", \"max_rss_kib\": " + std::to_string(c.outcome.max_rss_kib) + ", \"faults\": [";
      for (std::size_t i = 0; i < c.faults.size(); ++i) j += (i ? ", " : "") + quoted(c.faults[i]);
      j += "], \"snapshots\": [";
      for (std::size_t i = 0; i < c.snapshots.size(); ++i) {
        const Snapshot& s = c.snapshots[i];
        // The count is written even for a snapshot that was not taken, where a 0 does not mean a
        // match; read it together with "taken".
        j += std::string(i ? ", " : "") + "{\"name\": " + quoted(s.name) +
             ", \"taken\": " + (s.taken ? "true" : "false") +
             ", \"differing\": " + std::to_string(s.differing) + "}";
      }
      j += "]}";
    }
    j += "]}";
  }
  j += "\n  ]\n}\n";
  return write_report_file(path, j, error);
}

}  // namespace chalk::grading

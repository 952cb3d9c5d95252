// The JUnit XML report: a test suite per submission, a test case per case, a failure
// with every fault, and what the run wrote on its standard output.
#include <cstdio>

#include "report_text.h"
#include "reports.h"

namespace chalk::grading {

// Writes the grading as nested suites and cases, built up in one string. It walks the results
// twice, because the opening tag already carries the totals: two submissions of three cases each
// give tests="6".
bool write_junit(const Grading& g, const std::string& path, std::string& error) {
  int tests = 0, failures = 0;
  for (const SubmissionResult& r : g.results)
    for (const CaseResult& c : r.cases) {
      ++tests;
      failures += !c.passed;
    }
  char line[512];
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::snprintf(line, sizeof line,
                "<testsuites name=\"%s\" tests=\"%d\" failures=\"%d\" time=\"%.3f\">\n",
                escape_xml(g.assignment.title).c_str(), tests, failures, g.seconds);
  x += line;
  for (const SubmissionResult& r : g.results) {
    // Each suite states its own failures ahead of its cases, hence another count before the loop
    // that writes them.
    int failed = 0;
    for (const CaseResult& c : r.cases) failed += !c.passed;
    std::snprintf(line, sizeof line, "  <testsuite name=\"%s\" tests=\"%zu\" failures=\"%d\">\n",
                  escape_xml(r.submission.name).c_str(), r.cases.size(), failed);
    x += line;
    for (const CaseResult& c : r.cases) {
      // Uses the time on the clock, not the processor time that the HTML and JSON reports give.
      std::snprintf(
          line, sizeof line, "    <testcase name=\"%s\" classname=\"%s\" time=\"%.3f\">\n",
          escape_xml(c.c->name).c_str(), escape_xml(r.submission.name).c_str(), c.outcome.wall_s);
      x += line;
      if (!c.passed) {
        std::string all;
        for (const std::string& f : c.faults) all += f + "\n";
        // The message holds the first fault alone, or nothing if none was recorded; the element's
        // text lists them all, one a line.
        x += "      <failure message=\"" + escape_xml(c.faults.empty() ? "" : c.faults.front()) +
             "\">" + escape_xml(all) + "</failure>\n";
      }
      if (!c.stdout_text.empty())
        x += "      <system-out>" + escape_xml(c.stdout_text) + "</system-out>\n";
      x += "    </testcase>\n";
    }
    x += "  </testsuite>\n";
  }
  x += "</testsuites>\n";
  return write_report_file(path, x, error);
}

}  // namespace chalk::grading

// The summary a grading prints on the terminal: a line per submission with its points
// and a line per failed case with why.
#include <cstdio>

#include "reports.h"

namespace chalk::grading {

std::string terminal_summary(const Grading& g) {
  std::string out;
  char line[512];
  int passed_all = 0;
  for (const SubmissionResult& r : g.results) {
    int passed = 0;
    for (const CaseResult& c : r.cases) passed += c.passed;
    passed_all += passed == static_cast<int>(r.cases.size());
    std::snprintf(line, sizeof line, "%-24s %4d/%-4d points  %d/%zu cases%s\n",
                  r.submission.name.c_str(), r.points, r.max_points, passed, r.cases.size(),
                  r.built ? "" : "  (does not build)");
    out += line;
    for (const CaseResult& c : r.cases) {
      if (c.passed || !r.built) continue;
      for (const std::string& fault : c.faults) out += "    " + c.c->name + ": " + fault + "\n";
    }
  }
  std::snprintf(line, sizeof line, "%zu submissions, %d with every case passed, in %.1f s\n",
                g.results.size(), passed_all, g.seconds);
  out += line;
  return out;
}

}  // namespace chalk::grading

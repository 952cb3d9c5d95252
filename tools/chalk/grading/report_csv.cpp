// The CSV of points: a row per submission, its total, its most, and each case's points.

#include "report_text.h"
#include "reports.h"

namespace chalk::grading {

bool write_csv(const Grading& g, const std::string& path, std::string& error) {
  std::string s = "submission,points,max_points";
  for (const Case& c : g.assignment.cases) s += "," + escape_csv(c.name);
  s += "\n";
  for (const SubmissionResult& r : g.results) {
    s += escape_csv(r.submission.name) + "," + std::to_string(r.points) + "," +
         std::to_string(r.max_points);
    for (const CaseResult& c : r.cases) s += "," + std::to_string(c.points);
    s += "\n";
  }
  return write_report_file(path, s, error);
}

}  // namespace chalk::grading

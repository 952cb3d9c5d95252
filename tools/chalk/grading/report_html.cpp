// The HTML report: an index of the submissions and a page per submission with each
// case's verdict, the expected picture, the submission's and their difference, and
// what the run wrote.
#include <cstdio>

#include "report_text.h"
#include "reports.h"

namespace chalk::grading {
namespace {

// Builds the report as strings and writes one page per submission, then the index that links to
// them. Text from the grading passes through escape_xml on its way into the markup, while the
// style sheet goes in as it is. A page that cannot be written ends the work with false, before the
// index is written.
const char* style = R"(<style>
body { font-family: sans-serif; margin: 2em; color: #222; }
table { border-collapse: collapse; } td, th { border: 1px solid #ccc; padding: 0.3em 0.6em; }
.pass { color: #186b1e; font-weight: bold; } .fail { color: #b3141b; font-weight: bold; }
.pictures { display: flex; gap: 1em; flex-wrap: wrap; } figure { margin: 0; }
figure img { max-width: 420px; border: 1px solid #999; image-rendering: pixelated; }
pre { background: #f4f4f4; padding: 0.5em; max-height: 20em; overflow: auto; }
</style>)";

// Escapes the title itself, so callers pass it raw; escaping it beforehand would show entities in
// the browser's tab. The body is left open for the caller to close.
std::string page_start(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
         escape_xml(title) + "</title>" + style + "</head><body>\n";
}

std::string verdict(bool passed) {
  return passed ? "<span class=\"pass\">passed</span>" : "<span class=\"fail\">failed</span>";
}

// An empty src means there is no picture, and gives a caption ending in "none" instead of a broken
// image. Other paths are used as they stand, relative to the report's folder, where the pages lie
// too.
std::string figure(const std::string& src, const std::string& caption) {
  if (src.empty())
    return "<figure><figcaption>" + escape_xml(caption) + ": none</figcaption></figure>";
  return "<figure><img src=\"" + escape_xml(src) + "\" alt=\"" + escape_xml(caption) +
         "\"><figcaption>" + escape_xml(caption) + "</figcaption></figure>";
}

std::string submission_page(const Grading& g, const SubmissionResult& r) {
  char line[256];
  std::string h = page_start(r.submission.name + " — " + g.assignment.title);
  h += "<p><a href=\"index.html\">all submissions</a></p>\n<h1>" + escape_xml(r.submission.name) +
       "</h1>\n";
  std::snprintf(line, sizeof line, "<p>%d of %d points.</p>\n", r.points, r.max_points);
  h += line;
  if (!r.built) h += "<h2>It does not build</h2>\n<pre>" + escape_xml(r.build_log) + "</pre>\n";
  // Reads limits, name and points through c.c, so each result needs its case set and still alive
  // here.
  for (const CaseResult& c : r.cases) {
    h += "<h2>" + escape_xml(c.c->name) + ": " + verdict(c.passed) + "</h2>\n";
    std::snprintf(line, sizeof line, "<p>%d of %d points", c.points, c.c->points);
    h += line;
    // Without a build there is no run to describe, so the sentence ends after the points.
    if (r.built) {
      std::snprintf(line, sizeof line, "; %s; %.2f s of processor time, %ld KiB of memory at most",
                    describe(c.outcome, c.c->limits).c_str(), c.outcome.cpu_s,
                    c.outcome.max_rss_kib);
      // Escaping comes after formatting, so a text cut to fit the buffer cannot end in the middle
      // of an entity.
      h += escape_xml(line);
    }
    h += ".</p>\n";
    if (!c.faults.empty()) {
      h += "<ul>\n";
      for (const std::string& f : c.faults) h += "<li>" + escape_xml(f) + "</li>\n";
      h += "</ul>\n";
    }
    for (const Snapshot& s : c.snapshots) {
      // Formatted for each snapshot, but shown only if it was taken; otherwise the heading says
      // "not taken".
      std::snprintf(line, sizeof line, "%ld pixels differ", s.differing);
      h += "<h3>snapshot " + escape_xml(s.name) +
           (s.taken ? std::string(": ") + line : ": not taken") +
           "</h3>\n<div class=\"pictures\">" + figure(s.expected, "expected") +
           figure(s.got, "got") + figure(s.difference, "difference (red)") + "</div>\n";
    }
    // An empty standard output still gets its heading, which shows that the run wrote nothing;
    // standard error appears only when there is some.
    if (r.built) {
      h += "<h3>standard output</h3>\n<pre>" + escape_xml(c.stdout_text) + "</pre>\n";
      if (!c.stderr_text.empty())
        h += "<h3>standard error</h3>\n<pre>" + escape_xml(c.stderr_text) + "</pre>\n";
    }
  }
  return h + "</body></html>\n";
}

}  // namespace

bool write_html(const Grading& g, const std::string& folder, std::string& error) {
  // Without a title, the tab reads "chalk test" and the heading below shows the assignment's path.
  std::string index = page_start(g.assignment.title.empty() ? "chalk test" : g.assignment.title);
  index += "<h1>" +
           escape_xml(g.assignment.title.empty() ? g.assignment.path : g.assignment.title) +
           "</h1>\n";
  index += "<p>Sandbox: " + escape_xml(what_a_run_can_reach(g.isolation)) + ".</p>\n";
  index += "<table><tr><th>submission</th><th>points</th><th>cases passed</th></tr>\n";
  for (const SubmissionResult& r : g.results) {
    int passed = 0;
    for (const CaseResult& c : r.cases) passed += c.passed;
    char cells[128];
    std::snprintf(cells, sizeof cells, "<td>%d / %d</td><td>%d / %zu</td>", r.points, r.max_points,
                  passed, r.cases.size());
    // The link and the file written below both take their name from report_name, and must stay in
    // step or the link leads nowhere.
    index += "<tr><td><a href=\"" + escape_xml(report_name(r.submission)) + ".html\">" +
             escape_xml(r.submission.name) + "</a>" + (r.built ? "" : " (does not build)") +
             "</td>" + cells + "</tr>\n";
    if (!write_report_file(folder + "/" + report_name(r.submission) + ".html",
                           submission_page(g, r), error))
      return false;
  }
  index += "</table>\n</body></html>\n";
  return write_report_file(folder + "/index.html", index, error);
}

}  // namespace chalk::grading

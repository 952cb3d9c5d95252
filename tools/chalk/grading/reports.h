// The reports of a grading: a summary for the terminal, an HTML page per submission
// (with an index), JUnit XML and JSON for CI systems and learning platforms, and a CSV
// of points per submission. Each writer has a source of its own (report_*.cpp).
#pragma once

#include <string>

#include "grader.h"

namespace chalk::grading {

std::string terminal_summary(const Grading& grading);
// Each writes into the report's folder; false with `error` when a file cannot be written.
bool write_html(const Grading& grading, const std::string& folder, std::string& error);
bool write_junit(const Grading& grading, const std::string& path, std::string& error);
bool write_json(const Grading& grading, const std::string& path, std::string& error);
bool write_csv(const Grading& grading, const std::string& path, std::string& error);

// The submission's page and assets folder name in the report.
std::string report_name(const Submission& submission);

}  // namespace chalk::grading

// Text escaped for the report formats, shared by their writers.
#pragma once

#include <string>

namespace chalk::grading {

std::string escape_xml(const std::string& text);   // HTML and XML, control bytes dropped
std::string escape_json(const std::string& text);  // a JSON string's inside
std::string escape_csv(const std::string& text);   // a CSV field, quoted when it needs to be

// Writes a report's file whole; false with `error` when it cannot.
bool write_report_file(const std::string& path, const std::string& text, std::string& error);

}  // namespace chalk::grading

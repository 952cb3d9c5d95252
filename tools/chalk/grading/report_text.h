// Text escaped for the report formats, shared by their writers.
#pragma once

#include <string>

namespace chalk::grading {

std::string escape_xml(const std::string& text);   // HTML and XML, control bytes dropped
std::string escape_json(const std::string& text);  // a JSON string's inside
std::string escape_csv(const std::string& text);   // a CSV field, quoted when it needs to be

}  // namespace chalk::grading

// Text escaped for the report formats (see report_text.h).
#include "report_text.h"

#include <cstdio>

namespace chalk::grading {

// Escapes text for XML or HTML, JSON and CSV, makes file names from submission names, and writes a
// finished report to disk. The escapers share no state and don't recognise text already escaped,
// so each value goes through once: a second XML pass turns "&amp;" into "&amp;amp;". Bytes from
// 0x80 up pass unchanged, which keeps UTF-8 whole.
std::string escape_xml(const std::string& text) {
  std::string s;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '&')
      s += "&amp;";
    else if (c == '<')
      s += "&lt;";
    else if (c == '>')
      s += "&gt;";
    else if (c == '"')
      s += "&quot;";
    else if (u < 0x20 && c != '\n' && c != '\t' && c != '\r')
      s += "?";
    else
      s += c;
  }
  return s;
}

std::string escape_json(const std::string& text) {
  std::string s;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"')
      s += "\\\"";
    else if (c == '\\')
      s += "\\\\";
    else if (c == '\n')
      s += "\\n";
    else if (c == '\t')
      s += "\\t";
    else if (u < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", u);
      s += code;
    } else {
      s += c;
    }
  }
  return s;
}

std::string escape_csv(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string s = "\"";
  // Doubling keeps an inner quote from ending the field: a"b becomes "a""b".
  for (char c : text) s += c == '"' ? std::string("\"\"") : std::string(1, c);
  return s + "\"";
}

}  // namespace chalk::grading

#include <cctype>
#include <fstream>

#include "reports.h"

namespace chalk::grading {

std::string report_name(const Submission& submission) {
  std::string s;
  // The cast matters because isalnum is undefined for negative char values.
  for (char c : submission.name)
    s += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
  return s.empty() ? "_" : s;
}

bool write_report_file(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing flushes the buffer, so a late write failure shows in the test below.
  out.close();
  if (!out) error = path + ": cannot write";
  return static_cast<bool>(out);
}

}  // namespace chalk::grading

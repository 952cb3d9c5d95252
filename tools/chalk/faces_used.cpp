/*
 * Cuts a full set of font faces down to those a program can ask for and puts them in a folder of
 * their own. A text scan of the sources gathers font numbers, and an argument it cannot resolve
 * widens the choice to every font. The numbers pick rows of the tab-separated tables, the rows
 * name the face files to copy, and the reduced tables are written beside them.
 */
#include "faces_used.h"

#include <cctype>
#include <set>
#include <sstream>

#include "files.h"

namespace chalk {
namespace {

// The index of a name is its font number, so the order matters: GOTHIC_FONT and the literal 4 both
// give 4. The loop in fonts_named counts these 11 entries.
const char* const font_names[] = {"DEFAULT_FONT",    "TRIPLEX_FONT",     "SMALL_FONT",
                                  "SANS_SERIF_FONT", "GOTHIC_FONT",      "SCRIPT_FONT",
                                  "SIMPLEX_FONT",    "TRIPLEX_SCR_FONT", "COMPLEX_FONT",
                                  "EUROPEAN_FONT",   "BOLD_FONT"};

// The font numbers of each settextstyle( FONT, ...) in TEXT; false when one is not a
// literal number or font name.
bool fonts_named(const std::string& text, std::set<int>& fonts) {
  const std::string call = "settextstyle";
  for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
    size_t k = at + call.size();
    while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
    if (k >= text.size() || text[k] != '(') continue;
    const size_t comma = text.find(',', k);
    if (comma == std::string::npos) return false;
    std::string word;
    for (size_t i = k + 1; i < comma; ++i)
      if (!std::isspace(static_cast<unsigned char>(text[i]))) word += text[i];
    bool known = false;
    for (int n = 0; n < 11; ++n)
      if (word == font_names[n] || word == std::to_string(n)) fonts.insert(n), known = true;
    // The fonts found so far stay in the set, but the caller then takes every font anyway.
    if (!known) return false;
  }
  return true;
}

std::vector<std::vector<std::string>> rows(const std::string& text) {
  std::vector<std::vector<std::string>> table;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    // This extra field raises the count by one, so a test such as size() > 2 means at least two
    // real cells.
    fields.push_back(line);  // the row itself, last
    table.push_back(fields);
  }
  return table;
}

}  // namespace

bool faces_used(const std::vector<std::string>& sources, const std::string& all,
                const std::string& folder, std::string& described) {
  std::set<int> fonts = {0};
  bool every = false;
  for (const std::string& source : sources) {
    std::string text;
    if (!read_file(source, text)) return false;
    // Once a source has asked for every font, the later ones are still read but no longer scanned.
    every = every || !fonts_named(text, fonts);
  }
  std::string fonts_tsv, faces_tsv, classic_tsv;
  if (!read_file(all + "/fonts.tsv", fonts_tsv) || !read_file(all + "/faces.tsv", faces_tsv) ||
      !read_file(all + "/classic.tsv", classic_tsv))
    return false;
  std::set<std::string> files;
  for (const auto& row : rows(fonts_tsv))
    if (row.size() > 2 && (every || fonts.count(std::stoi(row[0])))) files.insert(row[1]);
  std::string faces_out, classic_out;
  for (const auto& row : rows(faces_tsv))
    if (row.size() > 5 && files.count(row[4])) faces_out += row.back() + "\n";
  std::set<std::string> classic_files;
  for (const auto& row : rows(classic_tsv))
    if (row.size() > 3 && (every || fonts.count(std::stoi(row[0])))) {
      classic_out += row.back() + "\n";
      classic_files.insert(row[2]);
    }
  // The sources and tables have been read by now, so one that is missing leaves an earlier folder
  // untouched.
  remove_tree(folder);
  if (!make_folders(folder)) return false;
  for (const auto* set : {&files, &classic_files})
    for (const std::string& file : *set)
      if (!copy_file(all + "/" + file, folder + "/" + file)) return false;
  // The licences of the faces travel with them.
  for (const std::string& name : list_folder(all))
    if (extension(name) == ".copyright" && !copy_file(all + "/" + name, folder + "/" + name))
      return false;
  if (!write_file(folder + "/faces.tsv", faces_out) ||
      !write_file(folder + "/classic.tsv", classic_out) ||
      !write_file(folder + "/fonts.tsv", fonts_tsv))
    return false;
  if (every) {
    described = "every font (a settextstyle names a font that is not a literal)";
  } else {
    described = "fonts";
    // The set is ordered, so fonts 4 and 0 give "fonts 0 4".
    for (const int font : fonts) described += " " + std::to_string(font);
  }
  return true;
}

}  // namespace chalk

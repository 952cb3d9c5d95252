// Finding a face in the table of faces bundled with the program, for a build without
// fontconfig (the web, Windows). The table, faces.tsv in the faces folder, was written
// on the build machine by asking fontconfig there for each font request the library
// makes (bgi_face_table); the face files it names lie beside it. One row a request:
//
//   face <tab> weight <tab> italic <tab> pitch and family <tab> file <tab> family
//   <tab> style <tab> index
//
// A request the table lacks gets the row of the same pitch and family, or else the
// first row: the nearest a build without fontconfig can come.
//
// The faces folder: /faces on the web (bundled with the page). On Windows, faces\ beside
// the program, else the folder the build wrote (so the build's own programs find it);
// a face whose file is in neither, or a program with no table at all, takes the
// Windows font of that name from %WINDIR%\Fonts where there is one.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/face_match.h"

#ifdef _WIN32
#include "fonts/faces_windows.h"
#endif

namespace plat {

namespace {

#ifdef _WIN32
const std::string faces_folder = windows_faces_folder();
#else
const std::string faces_folder = "/faces/";
#endif

struct Row {
  FaceQuery query;
  MatchedFace face;
};

std::vector<std::string> fields(std::string_view line) {
  std::vector<std::string> out;
  for (;;) {
    const std::size_t tab = line.find('\t');
    out.emplace_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return out;
    line.remove_prefix(tab + 1);
  }
}

std::vector<Row> read_table() {
  std::vector<Row> rows;
  std::FILE* file = std::fopen((faces_folder + "faces.tsv").c_str(), "r");
  if (file == nullptr) return rows;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
    std::string_view line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    const std::vector<std::string> f = fields(line);
    if (f.size() != 8) continue;
    Row row;
    row.query.face = f[0];
    row.query.weight = std::atoi(f[1].c_str());
    row.query.italic = f[2] == "1";
    row.query.pitch_and_family = static_cast<unsigned>(std::atoi(f[3].c_str()));
    row.face.file = faces_folder + f[4];
    row.face.family = f[5];
    row.face.style = f[6];
    row.face.index = std::atoi(f[7].c_str());
    rows.push_back(std::move(row));
  }
  std::fclose(file);
  return rows;
}

}  // namespace

// The table is part of the program: nothing to load.
void prepare_faces_meanwhile() {}

std::optional<MatchedFace> find_face(const FaceQuery& query) {
  static const std::vector<Row> rows = read_table();
#ifdef _WIN32
  bool shipped = false;
  for (const Row& r : rows)
    if (r.query == query) shipped = file_exists(r.face.file);
  if (!shipped)
    if (std::optional<MatchedFace> face = windows_font(query)) return face;
#endif
  if (rows.empty()) return std::nullopt;
  for (const Row& r : rows)
    if (r.query == query) return r.face;
  for (const Row& r : rows)
    if (r.query.pitch_and_family == query.pitch_and_family) return r.face;
  return rows.front().face;
}

}  // namespace plat

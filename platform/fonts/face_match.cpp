// Finding a face: the BGI_FACES setting, the table of the shipped faces, and the
// machine's faces where the table has no answer (see face_match.h); and the files of
// the bitmap and stroke fonts, which only the faces folders hold.
//
// The table, faces.tsv in the shipped faces folder, has one row a request:
//
//   face <tab> weight <tab> italic <tab> pitch and family <tab> file <tab> family
//   <tab> style <tab> index
//
// A request the table lacks, and the machine cannot answer either, gets the row of the
// same pitch and family, or else the first row: the nearest the shipped faces come.
#include "fonts/face_match.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "internal.h"

namespace plat {

namespace {

// BGI_FACES: unset, empty or `shipped` draws with the shipped faces, `system` with the
// machine's, and anything else names a folder that holds a faces.tsv of its own.
struct FacesSetting {
  bool system = false;
  std::string folder;  // the shipped faces' folder (ending in a separator), or empty
};

FacesSetting read_setting() {
  FacesSetting s;
  const char* value = std::getenv("BGI_FACES");
  if (value == nullptr || *value == '\0' || std::strcmp(value, "shipped") == 0) {
    s.folder = shipped_faces_folder();
  } else if (std::strcmp(value, "system") == 0) {
    s.system = true;
  } else {
    s.folder = value;
    if (s.folder.back() != '/' && s.folder.back() != '\\') s.folder += '/';
    if (!face_file_exists(s.folder + "faces.tsv"))
      backend::bad_setting("BGI_FACES=%s: expected shipped, system or a folder with a faces.tsv",
                           value);
  }
  return s;
}

const FacesSetting& setting() {
  static const FacesSetting s = read_setting();
  return s;
}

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

std::vector<Row> read_table(const std::string& folder) {
  std::vector<Row> rows;
  if (folder.empty()) return rows;
  std::FILE* file = std::fopen((folder + "faces.tsv").c_str(), "r");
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
    row.face.file = folder + f[4];
    row.face.family = f[5];
    row.face.style = f[6];
    row.face.index = std::atoi(f[7].c_str());
    rows.push_back(std::move(row));
  }
  std::fclose(file);
  return rows;
}

// One line on stderr, the first time only: what the program draws will differ from
// the shipped faces' pictures from here on.
void say_once(const char* fmt, const std::string& what) {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, fmt, what.c_str());
}

const Row* nearest(const std::vector<Row>& rows, const FaceQuery& query) {
  for (const Row& r : rows)
    if (r.query.pitch_and_family == query.pitch_and_family) return &r;
  return rows.empty() ? nullptr : &rows.front();
}

}  // namespace

void prepare_faces_meanwhile(bool meanwhile) {
  if (setting().system && meanwhile) prepare_system_faces_meanwhile();
}

std::string font_file_path(const std::string& file) {
  for (const std::string& folder : {setting().folder, shipped_faces_folder()})
    if (!folder.empty() && face_file_exists(folder + file)) return folder + file;
  return {};
}

std::optional<MatchedFace> find_face(const FaceQuery& query) {
  if (setting().system) return find_system_face(query);
  static const std::vector<Row> rows = read_table(setting().folder);
  if (rows.empty()) {
    say_once("fonts: no shipped faces found (%sfaces.tsv); drawing with the machine's fonts\n",
             setting().folder.empty() ? "share/chalk/faces/" : setting().folder);
  }
  for (const Row& r : rows) {
    if (!(r.query == query)) continue;
    if (face_file_exists(r.face.file)) return r.face;
    say_once("fonts: %s is missing; the machine's fonts stand in for it\n", r.face.file);
    break;
  }
  if (std::optional<MatchedFace> face = find_system_face(query)) return face;
  if (const Row* r = nearest(rows, query); r != nullptr && face_file_exists(r->face.file))
    return r->face;
  return std::nullopt;
}

}  // namespace plat

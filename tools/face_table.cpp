// bgi_face_table FOLDER: the table of faces for a build without fontconfig (the web).
// For each font request that the font numbers make, asks fontconfig here which face
// answers it, copies that face's file into FOLDER and writes the row of faces.tsv
// there (the format face_match_table.cpp reads). Beside it, fonts.tsv gives each font
// number's face file ("number <tab> file"), so that a page can carry the faces of the
// fonts its program uses alone. Built natively, run at build time.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "font_table.h"
#include "fonts/face_match.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bgi_face_table FOLDER\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path folder = argv[1];
  fs::create_directories(folder);
  std::FILE* table = std::fopen((folder / "faces.tsv").c_str(), "w");
  if (table == nullptr) {
    std::perror("faces.tsv");
    return 2;
  }
  std::FILE* numbers = std::fopen((folder / "fonts.tsv").c_str(), "w");
  if (numbers == nullptr) {
    std::perror("fonts.tsv");
    return 2;
  }
  std::set<plat::FaceQuery, bool (*)(const plat::FaceQuery&, const plat::FaceQuery&)> written(
      [](const plat::FaceQuery& a, const plat::FaceQuery& b) {
        return std::tie(a.face, a.weight, a.italic, a.pitch_and_family) <
               std::tie(b.face, b.weight, b.italic, b.pitch_and_family);
      });
  for (int number = 0; number < bgi::fontcount; ++number) {
    const bgi::FontEntry& entry = bgi::fonttable[number];
    plat::FontRequest request;
    request.face = entry.face;
    request.weight = entry.weight;
    request.pitch_and_family = entry.pitchandfamily;
    const plat::FaceQuery query = plat::face_query(request);
    const std::optional<plat::MatchedFace> face = plat::find_face(query);
    if (!face) {
      std::fprintf(stderr, "bgi_face_table: no face for \"%s\"\n", entry.face);
      return 1;
    }
    const fs::path file = face->file;
    std::fprintf(numbers, "%d\t%s\n", number, file.filename().c_str());
    if (!written.insert(query).second) continue;
    std::error_code error;
    fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "bgi_face_table: %s: %s\n", file.c_str(), error.message().c_str());
      return 1;
    }
    std::fprintf(table, "%s\t%d\t%d\t%u\t%s\t%s\t%s\t%d\n", query.face.c_str(), query.weight,
                 query.italic ? 1 : 0, query.pitch_and_family, file.filename().c_str(),
                 face->family.c_str(), face->style.c_str(), face->index);
  }
  const bool closed = std::fclose(numbers) == 0;
  return std::fclose(table) == 0 && closed ? 0 : 1;
}

// bgi_face_table: the rows of platform/fonts/shipped_faces.tsv as this machine's
// fontconfig would choose them. The shipped list is fixed (the faces a clean Debian 12
// resolves to with the packages of scripts/setup.sh); a maintainer who moves the
// library to other faces runs this on such a machine, compares, and updates the list
// together with the reference pictures. Not part of any build.
#include <cstdio>
#include <optional>
#include <string>

#include "font_table.h"
#include "fonts/face_match.h"

int main(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: bgi_face_table (prints the rows; see shipped_faces.tsv)\n");
    return 2;
  }
  for (int number = 0; number < bgi::fontcount; ++number) {
    const bgi::FontEntry& entry = bgi::fonttable[number];
    plat::FontRequest request;
    request.face = entry.face;
    request.weight = entry.weight;
    request.pitch_and_family = entry.pitchandfamily;
    const plat::FaceQuery query = plat::face_query(request);
    const std::optional<plat::MatchedFace> face = plat::find_system_face(query);
    if (!face) {
      std::fprintf(stderr, "bgi_face_table: no face for \"%s\"\n", entry.face);
      return 1;
    }
    std::printf("%d\t%s\t%d\t%d\t%u\t(package)\t%s\t%s\t%s\t%d\n", number, query.face.c_str(),
                query.weight, query.italic ? 1 : 0, query.pitch_and_family, face->file.c_str(),
                face->family.c_str(), face->style.c_str(), face->index);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

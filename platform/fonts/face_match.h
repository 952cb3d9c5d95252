// Finding the face for a font request: the part of a request that chooses a face (its
// name, weight, slant and pitch and family) and the one call that resolves it.
//
// Every build draws with the faces it ships: the table faces.tsv in the shipped faces
// folder (written by the build from platform/fonts/shipped_faces.tsv) names, for each
// request the library makes, the face file beside it. The machine's own faces (through
// fontconfig natively, the fonts of Windows on Windows; the web has none) stand in only
// for a request the table lacks, for a shipped file that is missing (said once on
// stderr), and for every request when BGI_FACES=system asks for them.
#pragma once

#include <optional>
#include <string>

#include "platform/fonts.h"

namespace plat {

struct FaceQuery {
  std::string face;
  int weight = 0;
  bool italic = false;
  unsigned pitch_and_family = 0;  // the pitch and the family, without other bits
  bool operator==(const FaceQuery&) const = default;
};

// The part of a request that chooses its face.
inline FaceQuery face_query(const FontRequest& r) {
  return FaceQuery{r.face, r.weight, r.italic, r.pitch_and_family & 0xF3};
}

// The face that answers the query; nullopt when there is none.
std::optional<MatchedFace> find_face(const FaceQuery& query);

// The path of a bitmap or stroke font's file: in the folder BGI_FACES names when it
// holds the file, else in the shipped faces folder. Empty when neither holds it.
std::string font_file_path(const std::string& file);

// Reads BGI_FACES (a bad value ends the program with status 2) when the window system
// starts and, when the machine's faces are asked for and `meanwhile`, begins to load
// what they need (fontconfig's configuration and the list of installed fonts, some
// 8 ms) on a second thread while the window opens; a find_face that comes meanwhile
// waits for it.
void prepare_faces_meanwhile(bool meanwhile);

// ---- the parts, one per system (faces_folder_*.cpp, system_faces_*.cpp)

// The folder of the shipped faces (faces.tsv and the files), ending in a separator:
// where this system keeps it for an installed program, else the build tree's. Empty
// when no folder holds a faces.tsv.
std::string shipped_faces_folder();
// Whether a file of that path exists.
bool face_file_exists(const std::string& path);

// The machine's face that best answers the query; nullopt when there is none.
std::optional<MatchedFace> find_system_face(const FaceQuery& query);
// Begins to load what find_system_face needs on a second thread, where that helps.
void prepare_system_faces_meanwhile();

}  // namespace plat

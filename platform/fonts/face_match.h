// Finding the face for a font request: the part of a request that chooses a face (its
// name, weight, slant and pitch and family) and the one call that resolves it. Native
// builds ask fontconfig (face_match_fontconfig.cpp); the web build, which has no
// fontconfig, looks the request up in the table of faces bundled with the page
// (face_match_table.cpp), written on the build machine by asking fontconfig there.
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

// The installed face that best answers the query; nullopt when there is none.
std::optional<MatchedFace> find_face(const FaceQuery& query);

// Begins to load what find_face needs (fontconfig's configuration and the list of
// installed fonts, some 8 ms) on a second thread, while the window opens and the
// program draws its first figures; a find_face that comes meanwhile waits for it.
// Without a thread it loads at the first find_face, as it does anyway.
void prepare_faces_meanwhile();

}  // namespace plat

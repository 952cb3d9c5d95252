// The machine's faces in a web page: there are none (a page draws with the faces it
// bundles alone).
#include "fonts/face_match.h"

namespace plat {

void prepare_system_faces_meanwhile() {}

std::optional<MatchedFace> find_system_face(const FaceQuery&) { return std::nullopt; }

}  // namespace plat

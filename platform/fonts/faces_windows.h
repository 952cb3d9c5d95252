// Where a Windows build finds faces: the folder of the face table (faces\ beside the
// program, else the build's own), and the fonts of Windows itself (%WINDIR%\Fonts) for
// the classic face names, for faces the table does not ship.
#pragma once

#include <optional>
#include <string>

#include "fonts/face_match.h"

namespace plat {

// The faces folder, ending in a separator.
std::string windows_faces_folder();
bool file_exists(const std::string& path);
// The Windows font file of the query's face (Arial, Times New Roman, Courier New, ...),
// when %WINDIR%\Fonts has it.
std::optional<MatchedFace> windows_font(const FaceQuery& query);

}  // namespace plat

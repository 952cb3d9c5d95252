// The machine's faces on Windows: the fonts of Windows itself (%WINDIR%\Fonts), for the
// classic face names that the font numbers ask for.
#include <windows.h>

#include <string>

#include "fonts/face_match.h"

namespace plat {
namespace {

struct WindowsFace {
  const char* face;
  const char* regular;
  const char* bold;
};

// The classic faces that the font numbers ask for, as Windows ships them.
constexpr WindowsFace windows_faces[] = {
    {"Times New Roman", "times.ttf", "timesbd.ttf"},
    {"Arial", "arial.ttf", "arialbd.ttf"},
    {"Courier New", "cour.ttf", "courbd.ttf"},
    {"Courier New Bold", "courbd.ttf", "courbd.ttf"},
    {"MS Sans Serif", "micross.ttf", "micross.ttf"},
    {"Console", "consola.ttf", "consolab.ttf"},
};

}  // namespace

// Nothing to load: the files are looked for when asked.
void prepare_system_faces_meanwhile() {}

std::optional<MatchedFace> find_system_face(const FaceQuery& query) {
  char windir[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA("WINDIR", windir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return std::nullopt;
  for (const WindowsFace& f : windows_faces) {
    if (query.face != f.face) continue;
    const bool bold = query.weight >= 600;
    const std::string file = std::string(windir) + "\\Fonts\\" + (bold ? f.bold : f.regular);
    if (!face_file_exists(file)) return std::nullopt;
    MatchedFace face;
    face.file = file;
    face.family = f.face;
    face.style = bold ? "Bold" : "Regular";
    face.index = 0;
    return face;
  }
  return std::nullopt;
}

}  // namespace plat

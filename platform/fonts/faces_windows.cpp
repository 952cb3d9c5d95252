// Where a Windows build finds faces (see faces_windows.h).
#include "fonts/faces_windows.h"

#include <windows.h>

#include <cstring>
#include <string_view>

#include "port/wide_windows.h"

namespace plat {
namespace {

std::string module_folder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A path too long for the buffer is cut off and returns the buffer's size, so n == MAX_PATH
  // counts as failure too.
  if (n == 0 || n == MAX_PATH) return {};
  std::wstring wide(path, n);
  wide.resize(wide.find_last_of(L"\\/") + 1);
  return port::narrow(wide);
}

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

std::string windows_faces_folder() {
  const std::string beside = module_folder() + "faces\\";
  if (file_exists(beside + "faces.tsv")) return beside;
#ifdef BGI_BUILD_FACES
  if (std::strlen(BGI_BUILD_FACES) > 0) return std::string(BGI_BUILD_FACES) + "/";
#endif
  // Returned even without a table: read_table then fails to open it and yields no rows.
  return beside;
}

bool file_exists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(port::widen(path).c_str());
  // A folder of that name does not count as a file.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<MatchedFace> windows_font(const FaceQuery& query) {
  char windir[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA("WINDIR", windir, MAX_PATH);
  // When the buffer is too small, n is the size needed and windir holds no usable path.
  if (n == 0 || n >= MAX_PATH) return std::nullopt;
  for (const WindowsFace& f : windows_faces) {
    if (query.face != f.face) continue;
    // Weight 700 takes arialbd.ttf for Arial, 500 takes arial.ttf.
    const bool bold = query.weight >= 600;
    const std::string file = std::string(windir) + "\\Fonts\\" + (bold ? f.bold : f.regular);
    // With nullopt, find_face goes on to the table's rows.
    if (!file_exists(file)) return std::nullopt;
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

// Where a Windows build finds the shipped faces: faces\ beside the program (as the zip
// lays them out, and chalk windows), else faces\ of the nearest folder above it that
// has one, which is how the build's own programs (the tests, the games in the tree)
// find the tree's. No path of the machine that built the library is inside it, so a
// program finds its faces wherever its folder is unpacked.
#include <windows.h>

#include <cstring>
#include <string>

#include "fonts/face_match.h"
#include "port/wide_windows.h"

namespace plat {
namespace {

std::string program_folder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n == MAX_PATH) return {};
  std::wstring wide(path, n);
  wide.resize(wide.find_last_of(L"\\/") + 1);
  return port::narrow(wide);
}

}  // namespace

bool face_file_exists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(port::widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string shipped_faces_folder() {
  // From the program's folder up to the root of its drive, with '/' between the
  // folders' names, as Windows takes it too and as the face table's paths are written.
  std::string folder = program_folder();
  for (char& c : folder)
    if (c == '\\') c = '/';
  while (folder.size() >= 2) {
    const std::string place = folder + "faces/";
    if (face_file_exists(place + "faces.tsv")) return place;
    const size_t slash = folder.rfind('/', folder.size() - 2);
    if (slash == std::string::npos) break;
    folder.resize(slash + 1);
  }
  return {};
}

}  // namespace plat

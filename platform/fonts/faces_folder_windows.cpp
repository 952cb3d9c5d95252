// Where a Windows build finds the shipped faces: faces\ beside the program (as the zip
// lays them out), else the build tree's folder, so that the build's own programs (the
// tests, the games in the tree) find them.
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
  const std::string places[] = {program_folder() + "faces\\", BGI_BUILD_FACES "/"};
  for (const std::string& place : places)
    if (face_file_exists(place + "faces.tsv")) return place;
  return {};
}

}  // namespace plat

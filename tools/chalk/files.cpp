/*
 * Wraps whole-file streams and std::filesystem so that callers get a plain result, such as false
 * or the path as given, in place of an error code. The path splitters work on the text alone,
 * cutting at '/', and touch no disk. Hash gathers framed strings into two running 64-bit values,
 * which hex() prints side by side.
 */
#include "files.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace chalk {

bool file_exists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool folder_exists(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

std::string canonical(const std::string& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  return error ? path : resolved.string();
}

std::string absolute(const std::string& path) {
  std::error_code error;
  const fs::path made = fs::absolute(path, error);
  return error ? path : made.lexically_normal().string();
}

bool read_file(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  content = text.str();
  // An empty file sets the fail bit of the output stream, not of this one, so it reads as success
  // with empty content.
  return !in.bad();
}

bool write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  // Closing flushes the buffer, so a write that fails late, as on a full disk, shows in the test
  // below.
  out.close();
  return static_cast<bool>(out);
}

bool make_folders(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  // Asks for the outcome, not the error, so a folder that was already there counts as made.
  return folder_exists(path);
}

bool copy_file(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  return !error;
}

bool remove_tree(const std::string& path) {
  std::error_code error;
  fs::remove_all(path, error);
  return !error;
}

std::vector<std::string> list_folder(const std::string& path) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(path, error))
    names.push_back(entry.path().filename().string());
  return names;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "a/b" gives "a", "/b" gives "/" and "b" gives "".
  return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

std::string file_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string stem(const std::string& path) {
  const std::string name = file_name(path);
  const size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".profile" is all stem, while "a.tar.gz" gives "a.tar" here
  // and ".gz" in extension().
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string extension(const std::string& path) {
  const std::string name = file_name(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
}

void Hash::add(const std::string& text) {
  // The length first, so that the words of a list hash apart from their concatenation.
  const std::string framed = std::to_string(text.size()) + ":" + text;
  // Adding "ab" then "c" hashes "2:ab1:c", and "a" then "bc" hashes "1:a2:bc".
  for (const unsigned char c : framed) {
    a_ = (a_ ^ c) * 1099511628211ull;
    b_ = (b_ ^ c) * 1099511628211ull;
    // Folds high bits into low ones, so that the two halves differ in their step and not just in
    // their seed.
    b_ ^= b_ >> 29;
  }
}

std::string Hash::hex() const {
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(a_),
                static_cast<unsigned long long>(b_));
  return text;
}

std::string hash_of(const std::string& text) {
  Hash hash;
  hash.add(text);
  return hash.hex();
}

}  // namespace chalk

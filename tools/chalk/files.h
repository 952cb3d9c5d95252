// Files and folders as chalk uses them: reading and writing whole files, folders made
// with their parents, copies that keep the executable bit, and the content hash that
// names a build in the cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace chalk {

bool file_exists(const std::string& path);
bool folder_exists(const std::string& path);
std::string canonical(
    const std::string& path);                   // absolute, without . and ..; as given when missing
std::string absolute(const std::string& path);  // from the current folder, not resolved
bool read_file(const std::string& path, std::string& content);
bool write_file(const std::string& path, const std::string& content);
bool make_folders(const std::string& path);
bool copy_file(const std::string& from, const std::string& to);
bool remove_tree(const std::string& path);
std::vector<std::string> list_folder(const std::string& path);  // names, without . and ..

std::string folder_of(const std::string& path);  // "" for a bare name
std::string file_name(const std::string& path);
std::string stem(const std::string& path);       // file name without its last extension
std::string extension(const std::string& path);  // with the dot, "" when none

// A hash of text as 32 hexadecimal digits (two 64-bit FNV-1a of different seeds): it
// names what was built from the same inputs.
class Hash {
 public:
  void add(const std::string& text);
  std::string hex() const;

 private:
  std::uint64_t a_ = 14695981039346656037ull;
  std::uint64_t b_ = 1099511628211ull * 31;
};
std::string hash_of(const std::string& text);

}  // namespace chalk

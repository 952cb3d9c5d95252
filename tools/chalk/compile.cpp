/*
 * Builds C and C++ sources into a linked program kept in a cache folder, with the compilers and
 * library that a Target describes. build_program hashes the target, the flags and the sources into
 * a key that names the folder; the deps.txt in it then tells still_good whether the included
 * headers are unchanged. If there is no usable build, the sources are compiled one by one, from a
 * rewritten copy where classic mode needs it, and linked in a work folder. That folder is renamed
 * to its final name only once it is complete, so processes can share the cache without a lock.
 */
#include "compile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "classic.h"
#include "files.h"
#include "installation.h"
#include "process.h"

namespace chalk {

std::string cache_root() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is ignored, as the cache would otherwise move with the current
  // folder.
  if (xdg && *xdg == '/') return std::string(xdg) + "/chalk";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.cache/chalk";
}

Target native_target() {
  const Installation& library = installation();
  Target target;
  target.name = "native";
  target.cc = "gcc";
  target.cxx = "g++";
  target.compile_flags = {"-I" + library.include_dir};
  target.link_flags = {"-L" + library.library_dir, "-lbgi", "-lm"};
  // The run path lets the program find the shared library at run time when its folder is not one
  // the loader searches.
  if (!library.in_linker_path) target.link_flags.push_back("-Wl,-rpath," + library.library_dir);
  if (library.sanitized) {
    // A library built with the sanitizers needs their runtime in the program too, so both the
    // compile and the link get the flag.
    for (auto* flags : {&target.compile_flags, &target.link_flags})
      flags->push_back("-fsanitize=address,undefined");
  }
  target.output = "program";
  // The folder is included because two installations of the same version must not share a build:
  // the program may carry the folder as its run path.
  target.library_version = library.version + " " + library.library_dir;
  return target;
}

std::string library_identity(const std::string& folder) {
  std::string header;
  read_file(folder + "/include/graphics.h", header);
  return hash_of(header) + " " + folder;
}

namespace {

// The compiler as the key knows it: its path and when it was installed.
std::string compiler_identity(const std::string& name) {
  const std::string path = find_in_path(name);
  // Zeroed, so that a compiler that isn't found gives a time of 0 and not a random key.
  struct stat info {};
  if (!path.empty()) stat(canonical(path).c_str(), &info);
  return path + "@" + std::to_string(static_cast<long long>(info.st_mtime));
}

// The files a make-style dependency file names (the target before ':' left out).
std::vector<std::string> dependencies(const std::string& text) {
  std::vector<std::string> files;
  std::string word;
  bool past_colon = false;
  // Runs one step past the end with a space in place of a character, so that the last word is
  // finished like the others. "a.o: a.c b.h" gives a.c and b.h.
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '#')) {
      word += text[++i];
    } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
      // A backslash at the end of a line only continues the list, so both characters are dropped.
      ++i;
    } else if (c == ' ' || c == '\n' || c == '\t') {
      if (!word.empty()) {
        // Tested before past_colon is set, so the word that carries the colon is not taken for a
        // file.
        if (past_colon) files.push_back(word);
        if (word.back() == ':') past_colon = true;
      }
      word.clear();
    } else {
      word += c;
    }
  }
  return files;
}

// A build in the cache holds: the linked program, and deps.txt, each header that the
// sources included (beyond the system's) with the hash of its content when it was
// built. It still holds while every one of them is unchanged.
bool still_good(const std::string& folder, const Target& target) {
  std::string deps;
  if (!file_exists(folder + "/" + target.output) || !read_file(folder + "/deps.txt", deps))
    return false;
  std::istringstream lines(deps);
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t');
    std::string content;
    // A line is the hash, a tab and the path. A header that is gone counts as changed; an empty
    // deps.txt means there is nothing to check.
    if (tab == std::string::npos || !read_file(line.substr(tab + 1), content) ||
        hash_of(content) != line.substr(0, tab))
      return false;
  }
  return true;
}

}  // namespace

// Returns 0 with the build's folder in built, 1 when a file or folder fails, or the status of the
// compiler that failed. After a failure built may already be set, so the caller has to look at the
// status first.
int build_program(const BuildOptions& options, const Target& target, std::string& built) {
  const Installation& library = installation();
  // The key: the target and its compilers, the library's version, the flags, classic
  // mode or not, and each source's path and content.
  Hash key;
  for (const std::string& word :
       {target.name, compiler_identity(target.cc), compiler_identity(target.cxx),
        target.library_version, std::string(chalk_version()),
        std::string(options.strict ? "strict" : "classic")})
    key.add(word);
  for (const auto* list :
       {&target.compile_flags, &target.link_flags, &options.compile_flags, &options.link_flags})
    for (const std::string& word : *list) key.add(word);
  std::vector<std::string> paths, texts;
  for (const std::string& source : options.sources) {
    std::string text;
    if (!read_file(source, text)) {
      std::fprintf(stderr, "chalk: cannot read %s\n", source.c_str());
      return 1;
    }
    paths.push_back(absolute(source));
    texts.push_back(text);
    // The path counts as well as the content, because includes in quotes are looked up beside the
    // source: the same text in another folder can be another program.
    key.add(paths.back());
    key.add(text);
  }
  const std::string programs = cache_root() + "/programs";
  built = programs + "/" + key.hex();
  if (still_good(built, target)) {
    if (options.verbose) std::fprintf(stderr, "chalk: built before: %s\n", built.c_str());
    return 0;
  }

  // The work folder lies beside the final one, so the rename stays within one file system; the
  // process id keeps builds that run at once apart.
  const std::string work = built + ".new-" + std::to_string(getpid());
  remove_tree(work);
  if (!make_folders(work)) {
    std::fprintf(stderr, "chalk: cannot make the folder %s\n", work.c_str());
    return 1;
  }
  // Failures from here on go through fail, so that no half-made work folder is left behind.
  auto fail = [&](int status) {
    remove_tree(work);
    return status;
  };
  std::vector<std::string> objects, depfiles;
  for (size_t i = 0; i < paths.size(); ++i) {
    const bool cplusplus = is_cplusplus(paths[i]);
    ClassicView view;
    if (!options.strict) view = classic_view(paths[i], texts[i], cplusplus);
    if (options.verbose)
      for (const std::string& note : view.notes) std::fprintf(stderr, "chalk: %s\n", note.c_str());
    // The index keeps sources of the same name apart: a/x.c and b/x.c become 0-x.o and 1-x.o.
    const std::string tag = std::to_string(i) + "-" + stem(paths[i]);
    std::vector<std::string> argv = {cplusplus ? target.cxx : target.cc, "-c"};
    if (view.rewritten) {
      // The rewritten copy, whose own includes ("...") are still found beside the file.
      const std::string copy = work + "/" + tag + extension(paths[i]);
      if (!write_file(copy, view.text)) return fail(1);
      argv.insert(argv.end(), {copy, "-iquote", folder_of(paths[i])});
    } else {
      argv.push_back(paths[i]);
    }
    objects.push_back(work + "/" + tag + ".o");
    depfiles.push_back(work + "/" + tag + ".d");
    // -MMD lists the headers but leaves out those from the system's folders.
    argv.insert(argv.end(), {"-o", objects.back(), "-MMD", "-MF", depfiles.back()});
    if (view.classic_headers) argv.push_back("-I" + library.classic_dir);
    argv.insert(argv.end(), target.compile_flags.begin(), target.compile_flags.end());
    argv.insert(argv.end(), view.flags.begin(), view.flags.end());
    // The user's flags come last, since the compiler lets the later of two conflicting options
    // win: -O0 overrides a target's -O2.
    argv.insert(argv.end(), options.compile_flags.begin(), options.compile_flags.end());
    if (options.verbose) std::fprintf(stderr, "chalk: %s\n", shown(argv).c_str());
    const int status = run_program({argv, {}, ""});
    if (status != 0) return fail(status);
  }
  // Linked with the C++ compiler even when all sources are C, which brings in the C++ runtime.
  std::vector<std::string> argv = {target.cxx};
  argv.insert(argv.end(), objects.begin(), objects.end());
  argv.insert(argv.end(), {"-o", work + "/" + target.output});
  // The user's libraries stand before the target's, so that they too can use what the target's
  // provide.
  argv.insert(argv.end(), options.link_flags.begin(), options.link_flags.end());
  argv.insert(argv.end(), target.link_flags.begin(), target.link_flags.end());
  if (options.verbose) std::fprintf(stderr, "chalk: %s\n", shown(argv).c_str());
  const int status = run_program({argv, {}, ""});
  if (status != 0) return fail(status);

  // The headers each source included, for the next look (the copies of rewritten
  // sources, inside the build's folder, are not among them).
  std::string deps;
  for (const std::string& depfile : depfiles) {
    std::string text, content;
    read_file(depfile, text);
    for (const std::string& file : dependencies(text)) {
      const std::string path = absolute(file);
      // Paths in the work folder stop existing after the rename; if they were recorded, still_good
      // would fail every time.
      if (path.rfind(work + "/", 0) == 0) continue;
      bool is_source_file = false;
      for (const std::string& source : paths) is_source_file = is_source_file || source == path;
      // The sources are already in the key by content, so only headers need recording.
      if (is_source_file || !read_file(path, content)) continue;
      deps += hash_of(content) + "\t" + path + "\n";
    }
    std::remove(depfile.c_str());
  }
  for (const std::string& object : objects) std::remove(object.c_str());
  if (!write_file(work + "/deps.txt", deps)) return fail(1);
  // A stale build has to go first, because rename cannot replace a folder that has files in it.
  remove_tree(built);
  // The rename can fail because another process has just put the same build there; if that one is
  // good it is used, and the work folder is dropped below.
  if (std::rename(work.c_str(), built.c_str()) != 0 && !still_good(built, target)) {
    std::fprintf(stderr, "chalk: cannot keep the build in %s\n", built.c_str());
    return fail(1);
  }
  remove_tree(work);
  return 0;
}

}  // namespace chalk

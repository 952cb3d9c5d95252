/*
 * Turns a subcommand's words into a BuildOptions in one pass from left to right, then checks the
 * sources it gathered. A word is tried as --help or --, then as one of the subcommand's own
 * options, then as a shared option; what is left is a source or the start of the program's
 * arguments. The sources are checked only after that pass, so a bad option is reported before a
 * missing file.
 */
#include "options.h"

#include <cstdio>
#include <cstring>

#include "files.h"

namespace chalk {

bool is_cplusplus(const std::string& path) {
  const std::string ext = extension(path);
  // The comparison is case-sensitive: .C counts as C++ while .c is left to is_source.
  return ext == ".cpp" || ext == ".cc" || ext == ".cxx" || ext == ".C" || ext == ".c++";
}

bool is_source(const std::string& path) { return extension(path) == ".c" || is_cplusplus(path); }

namespace {

bool starts(const std::string& word, const char* prefix) { return word.rfind(prefix, 0) == 0; }

int usage_error(const char* command, const std::string& what) {
  std::fprintf(stderr, "chalk %s: %s (try chalk %s --help)\n", command, what.c_str(), command);
  return 2;
}

}  // namespace

int parse_build_options(int argc, char** argv, BuildOptions& options,
                        const std::vector<OwnOption>& own, bool args_after_sources,
                        const char* help) {
  const char* command = argv[0];
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      std::fputs(help, stdout);
      return 0;
    }
    if (word == "--") {
      // With -- as the last word the range is empty, so program_args ends up empty.
      options.program_args.assign(argv + i + 1, argv + argc);
      break;
    }
    bool taken = false;
    for (const OwnOption& option : own) {
      // The subcommand's own options come before the shared ones, so an own option wins over a
      // shared one of the same spelling.
      const std::string name = option.name;
      // The = belongs to the prefix, so a longer option name does not match. With the name --port,
      // --port=80 is cut after 7 characters and gives 80.
      if (option.value && starts(word, (name + "=").c_str())) {
        *option.value = word.substr(name.size() + 1);
        taken = true;
      } else if (word == name) {
        if (option.flag) {
          *option.flag = true;
        } else {
          if (i + 1 >= argc) return usage_error(command, name + " takes a value");
          *option.value = argv[++i];
        }
        taken = true;
      }
      if (taken) break;
    }
    if (taken) continue;
    if (word == "--strict") {
      options.strict = true;
    } else if (word == "-v" || word == "--verbose") {
      options.verbose = true;
    } else if (word == "-o") {
      if (i + 1 >= argc) return usage_error(command, "-o takes a value");
      options.output = argv[++i];
    } else if (starts(word, "-o") && word.size() > 2) {
      options.output = word.substr(2);
    } else if (word == "-I" || word == "-D" || word == "-U" || word == "-L" || word == "-l") {
      if (i + 1 >= argc) return usage_error(command, word + " takes a value");
      // Only the two linker options go to link_flags; -I, -D and -U go to compile_flags.
      auto& into = word == "-L" || word == "-l" ? options.link_flags : options.compile_flags;
      const std::string value = argv[++i];
      // The two words are joined into one, so -D X is stored as -DX. Only the folders of -I and -L
      // are passed through absolute.
      into.push_back(word + (word == "-I" || word == "-L" ? absolute(value) : value));
    } else if (starts(word, "-L")) {
      options.link_flags.push_back("-L" + absolute(word.substr(2)));
    } else if (starts(word, "-l")) {
      options.link_flags.push_back(word);
    } else if (starts(word, "-D") || starts(word, "-U") || starts(word, "-I") ||
               starts(word, "-O") || starts(word, "-W") || starts(word, "-std=") ||
               starts(word, "-f") || word == "-g" || starts(word, "-g") || word == "-pedantic" ||
               word == "-pedantic-errors") {
      if (starts(word, "-I") && word.size() > 2)
        options.compile_flags.push_back("-I" + absolute(word.substr(2)));
      else
        options.compile_flags.push_back(word);
    } else if (starts(word, "-") && word.size() > 1) {
      // A lone - is not an option and falls through to the branches below.
      return usage_error(command, "unknown option '" + word + "'");
    } else if (is_source(word) || !args_after_sources) {
      // Without args_after_sources a stray word is kept as a source too, so that the check at the
      // end can name it. With it, a.c b.txt c.c gives one source and two program arguments.
      options.sources.push_back(word);
    } else {
      // The program's own arguments: this word and every one after it.
      options.program_args.assign(argv + i, argv + argc);
      break;
    }
  }
  if (options.sources.empty()) return usage_error(command, "no source file");
  for (const std::string& source : options.sources) {
    if (!is_source(source))
      return usage_error(command,
                         "'" + source + "' is not a C or C++ source (.c, .cpp, .cc, .cxx)");
    if (!file_exists(source)) {
      std::fprintf(stderr, "chalk %s: no file %s\n", command, source.c_str());
      // A missing file ends with 1, apart from the 2 of a usage error.
      return 1;
    }
  }
  return -1;
}

}  // namespace chalk

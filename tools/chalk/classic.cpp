// The rules of classic mode, each for something that the classic compilers accepted
// and today's refuse or warn about, none changing what the program does:
//
//   void main(...)   becomes a function of another name, called by an int main that
//                    returns 0 (the copy compiled is the file with that one change, and
//                    #line keeps the compiler's messages on the file's own lines);
//   <iostream.h>, <fstream.h>, <iomanip.h>   are found in a folder of their own: each
//                    includes the standard header and brings the names a classic
//                    program uses unqualified (cout, endl, ifstream, setw, ...) into
//                    the global namespace;
//   clrscr, gotoxy, textcolor, getche (conio.h) and sound, nosound (dos.h) called
//                    without their header: the header is included first, as the
//                    classic compilers' libraries made them reachable;
//   the warnings that only old code triggers are quieted: an implicit int (C), the
//                    register keyword and string literals as char* (C++).
//
// Finding them: comments and literals are blanked out first (the view keeps every
// offset and line), so that only code counts.
#include "classic.h"

#include <cctype>
#include <regex>
#include <string>

namespace chalk {
namespace {

// The text with comments, string and character literals replaced by spaces (newlines
// kept).
std::string code_only(const std::string& text) {
  std::string code = text;
  const size_t n = text.size();
  size_t i = 0;
  auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < n; ++k)
      if (code[k] != '\n') code[k] = ' ';
  };
  while (i < n) {
    const char c = text[i];
    if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      const size_t end = text.find('\n', i);
      blank(i, end == std::string::npos ? n : end);
      i = end == std::string::npos ? n : end;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? n : end + 2;
      blank(i, stop);
      i = stop;
    } else if (c == '"' || c == '\'') {
      size_t k = i + 1;
      while (k < n && text[k] != c && text[k] != '\n') k += text[k] == '\\' ? 2 : 1;
      blank(i + 1, k);
      i = k + 1;
    } else {
      ++i;
    }
  }
  return code;
}

int line_of(const std::string& text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

bool identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether the code includes HEADER (as <HEADER> or "HEADER").
bool includes(const std::string& code, const std::string& text, const std::string& header) {
  const std::regex include("^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]");
  size_t from = 0;
  while (from < code.size()) {
    size_t to = code.find('\n', from);
    if (to == std::string::npos) to = code.size();
    std::smatch match;
    const std::string line = code.substr(from, to - from);
    if (std::regex_search(line, match, include)) {
      // The name between quotes was blanked in the code view: read it from the text.
      const std::string original = text.substr(from, to - from);
      std::smatch named;
      if (std::regex_search(original, named, include) && named[2] == header) return true;
    }
    from = to + 1;
  }
  return false;
}

// The offsets where the identifier NAME is called (NAME followed by '(').
std::vector<size_t> calls_of(const std::string& code, const std::string& name) {
  std::vector<size_t> found;
  for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
    if (at > 0 && identifier_char(code[at - 1])) continue;
    size_t k = at + name.size();
    if (k < code.size() && identifier_char(code[k])) continue;
    while (k < code.size() && std::isspace(static_cast<unsigned char>(code[k]))) ++k;
    if (k < code.size() && code[k] == '(') found.push_back(at);
  }
  return found;
}

// The word before OFFSET (skipping blanks), or "".
std::string word_before(const std::string& code, size_t offset) {
  size_t k = offset;
  while (k > 0 && std::isspace(static_cast<unsigned char>(code[k - 1]))) --k;
  size_t start = k;
  while (start > 0 && identifier_char(code[start - 1])) --start;
  return code.substr(start, k - start);
}

// void main: the offset of "main" in each "void main(", and the number of parameters
// of the first.
struct VoidMain {
  std::vector<size_t> names;
  int parameters = 0;
  size_t defined_at = std::string::npos;
};

VoidMain void_main(const std::string& code) {
  VoidMain found;
  for (const size_t at : calls_of(code, "main")) {
    if (word_before(code, at) != "void") continue;
    found.names.push_back(at);
    if (found.defined_at != std::string::npos) continue;
    // The parameter list, and whether a body follows (a definition, not a declaration).
    size_t open = code.find('(', at);
    int depth = 0, commas = 0;
    bool any = false;
    size_t k = open;
    std::string inside;
    for (; k < code.size(); ++k) {
      if (code[k] == '(') ++depth;
      if (code[k] == ')' && --depth == 0) break;
      if (depth == 1 && code[k] == ',') ++commas;
      if (k > open) inside += code[k];
    }
    for (const char c : inside) any = any || !std::isspace(static_cast<unsigned char>(c));
    std::string trimmed;
    for (const char c : inside)
      if (!std::isspace(static_cast<unsigned char>(c))) trimmed += c;
    size_t after = k + 1;
    while (after < code.size() && std::isspace(static_cast<unsigned char>(code[after]))) ++after;
    if (after < code.size() && code[after] == '{') {
      found.defined_at = at;
      found.parameters = !any || trimmed == "void" ? 0 : commas + 1;
    }
  }
  return found;
}

struct Companion {
  const char* header;
  std::vector<const char*> names;
};

const Companion companions[] = {
    {"conio.h", {"clrscr", "gotoxy", "textcolor", "getche"}},
    {"dos.h", {"sound", "nosound"}},
};

// Each pre-standard header, and some of the names it brings.
const char* const classic_headers[][2] = {{"iostream.h", "cout, cin, endl, ..."},
                                          {"fstream.h", "ifstream, ofstream, ..."},
                                          {"iomanip.h", "setw, setprecision, ..."}};

}  // namespace

ClassicView classic_view(const std::string& path, const std::string& text, bool cplusplus) {
  ClassicView view;
  view.text = text;
  const std::string code = code_only(text);
  auto note = [&](size_t offset, const std::string& what) {
    view.notes.push_back(path + ":" + std::to_string(line_of(text, offset)) + ": " + what);
  };

  const VoidMain found = void_main(code);
  if (found.defined_at != std::string::npos) {
    std::string copy = text;
    // From the last, so that the offsets before stay true.
    for (auto at = found.names.rbegin(); at != found.names.rend(); ++at)
      copy.replace(*at, 4, "chalk_classic_main");
    static const char* const calls[] = {"chalk_classic_main()", "chalk_classic_main(argc)",
                                        "chalk_classic_main(argc, argv)",
                                        "chalk_classic_main(argc, argv, envp)"};
    const int parameters = found.parameters > 3 ? 3 : found.parameters;
    view.text = "#line 1 \"" + path + "\"\n" + copy +
                "\n#line 1 \"<classic main>\"\n"
                "int main(int argc, char** argv, char** envp) {\n"
                "  (void)argc; (void)argv; (void)envp;\n  " +
                calls[parameters] + ";\n  return 0;\n}\n";
    view.rewritten = true;
    note(found.defined_at, "void main: run by an int main that returns 0 once it has returned");
  }

  if (cplusplus) {
    for (const auto& [header, names] : classic_headers) {
      if (!includes(code, text, header)) continue;
      view.classic_headers = true;
      std::string standard = header;
      standard.resize(standard.size() - 2);
      note(text.find(header), std::string("<") + header + "> is <" + standard +
                                  "> with its names (" + names + ") in the global namespace");
    }
  }

  for (const Companion& companion : companions) {
    if (includes(code, text, companion.header)) continue;
    for (const char* name : companion.names) {
      const std::vector<size_t> calls = calls_of(code, name);
      bool called = false;
      size_t first = 0;
      for (const size_t at : calls) {
        const std::string before = word_before(code, at);
        // A definition or declaration of its own: the program's function, not the header's.
        if (before == "void" || before == "int" || before == "char") {
          called = false;
          break;
        }
        if (!called) first = at;
        called = true;
      }
      if (!called) continue;
      view.flags.push_back("-include");
      view.flags.push_back(companion.header);
      note(first, std::string(name) + " without <" + companion.header + ">: <" + companion.header +
                      "> is included first");
      break;
    }
  }

  const bool old_code = view.classic();
  if (old_code) {
    if (cplusplus) {
      view.flags.insert(view.flags.end(), {"-Wno-register", "-Wno-write-strings"});
      view.notes.push_back(path +
                           ": warnings of old code quieted (register, string literals as char*)");
    } else {
      view.flags.push_back("-Wno-implicit-int");
      view.notes.push_back(path + ": warnings of old code quieted (implicit int)");
    }
  }
  return view;
}

}  // namespace chalk

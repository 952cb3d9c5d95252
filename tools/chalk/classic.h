// Classic mode: what a source written for the classic compilers needs to build with
// today's, found by reading it. Each change is one note ("file:line: what"), which -v
// shows; a source that needs none builds exactly as written.
#pragma once

#include <string>
#include <vector>

namespace chalk {

struct ClassicView {
  std::string text;                // the source to compile: the file's own or a rewritten copy
  bool rewritten = false;          // text differs from the file
  bool classic_headers = false;    // needs the folder of <iostream.h> and its kin
  std::vector<std::string> flags;  // for the compiler: -include, -Wno-...
  std::vector<std::string> notes;  // one line per change, for -v
  bool classic() const { return rewritten || classic_headers || !flags.empty(); }
};

// What classic mode makes of the source at PATH (its text TEXT), compiled as C++ when
// CPLUSPLUS.
ClassicView classic_view(const std::string& path, const std::string& text, bool cplusplus);

}  // namespace chalk

// The faces a program's page carries: those of the font numbers its sources name in
// settextstyle, and the default font's; every face when a source passes a font that
// is not a literal (a variable, an expression).
#pragma once

#include <string>
#include <vector>

namespace chalk {

// Makes in FOLDER the faces of the fonts that the sources use, copied from the full
// folder ALL (faces.tsv, fonts.tsv, classic.tsv and the face files), with the rows of
// its tables that name them. Returns false when a file cannot be read or written.
bool faces_used(const std::vector<std::string>& sources, const std::string& all,
                const std::string& folder, std::string& described);

}  // namespace chalk

// The faces that the font numbers of settextstyle ask for: each number's face name,
// weight and pitch and family. The text code makes its fonts from it, and the web
// build's face table (bgi_face_table) is written from it. The classic screen asks
// instead for the bitmap and stroke fonts of the faces folder, by file name.
#pragma once

#include "platform/fonts.h"

namespace bgi {

// The face name, weight and pitch and family that each font number asks for.
struct FontEntry {
  const char* face;
  int weight;
  unsigned pitchandfamily;
};
constexpr int fontcount = 11;
constexpr FontEntry fonttable[fontcount] = {
    {"Console", plat::fw_bold, plat::fixed_pitch | plat::ff_dontcare},               // 0
    {"Times New Roman", plat::fw_normal, plat::variable_pitch | plat::ff_roman},     // 1
    {"Small Fonts", plat::fw_normal, plat::variable_pitch | plat::ff_modern},        // 2
    {"MS Sans Serif", plat::fw_normal, plat::variable_pitch | plat::ff_dontcare},    // 3
    {"Arial", plat::fw_normal, plat::variable_pitch | plat::ff_swiss},               // 4
    {"Script", plat::fw_normal, plat::variable_pitch | plat::ff_script},             // 5
    {"Times New Roman", plat::fw_normal, plat::variable_pitch | plat::ff_dontcare},  // 6
    {"Script", plat::fw_normal, plat::variable_pitch | plat::ff_script},             // 7
    {"Courier New", plat::fw_normal, plat::variable_pitch | plat::ff_dontcare},      // 8
    {"Times New Roman", plat::fw_normal, plat::variable_pitch | plat::ff_dontcare},  // 9
    {"Courier New Bold", plat::fw_bold, plat::variable_pitch | plat::ff_dontcare},   // 10
};

// The classic screen's fonts by font number: font 0 the 8 by 8 bitmap font, each
// other number a stroke font (as classic.tsv lists them).
constexpr const char* classicfontfiles[fontcount] = {
    "Uni2-VGA8.psf", "timesr.jhf",  "futural.jhf", "futuram.jhf", "gothgbt.jhf", "scripts.jhf",
    "rowmans.jhf",   "scriptc.jhf", "rowmand.jhf", "gothitt.jhf", "timesrb.jhf",
};

}  // namespace bgi

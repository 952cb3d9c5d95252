// The machine's faces on a native build, through fontconfig: the request's face name
// (its style words split off when no face has the whole name), its generic family,
// weight and slant, matched against the installed fonts as fontconfig's configuration
// substitutes them.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string_view>
#include <system_error>
#include <thread>

#include "fonts/face_match.h"

namespace plat {

namespace {

// fontconfig's configuration with the installed fonts, loaded once (it takes a few
// milliseconds). nullptr when it cannot be loaded.
FcConfig* fontconfig() {
  static FcConfig* config = FcInitLoadConfigAndFonts();
  return config;
}

}  // namespace

// The configuration is a function-local static, so a find_system_face that comes while the
// thread loads it waits for that load; the library touches fontconfig nowhere else.
// The thread is joined at exit at the latest (a program that ends at once waits for it).
void prepare_system_faces_meanwhile() {
  static std::jthread loader = []() -> std::jthread {
    try {
      return std::jthread(fontconfig);
    } catch (const std::system_error&) {
      return {};
    }
  }();
}

namespace {

// fontconfig's generic family for a pitch and family value.
const char* generic_family(unsigned pitch_and_family) {
  if ((pitch_and_family & 0x03) == fixed_pitch) return "monospace";
  switch (pitch_and_family & 0xF0) {
    case ff_roman:
      return "serif";
    case ff_swiss:
      return "sans-serif";
    case ff_modern:
      return "monospace";
    case ff_script:
      return "cursive";
    case ff_decorative:
      return "fantasy";
    default:
      return "sans-serif";
  }
}

// Style words that may end a face name, with the weight (0: none) and slant they give.
struct StyleWord {
  std::string_view word;
  int weight;
  bool italic;
};
constexpr StyleWord style_words[] = {
    {"thin", 100, false},   {"light", 300, false},     {"regular", 400, false},
    {"medium", 500, false}, {"semibold", 600, false},  {"demibold", 600, false},
    {"bold", 700, false},   {"extrabold", 800, false}, {"black", 900, false},
    {"heavy", 900, false},  {"italic", 0, true},       {"oblique", 0, true},
};

bool same_word(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x | 0x20) == (y | 0x20);
         });
}

// Whether an installed face carries exactly this family name.
bool installed_family(FcConfig* config, const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  bool found = false;
  if (pattern != nullptr && objects != nullptr &&
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()))) {
    FcFontSet* set = FcFontList(config, pattern, objects);
    found = set != nullptr && set->nfont > 0;
    if (set != nullptr) FcFontSetDestroy(set);
  }
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  return found;
}

// "Courier New Bold" is the family "Courier New" in bold, unless a face of that whole
// name is installed.
void split_style_words(FcConfig* config, FaceQuery& key) {
  if (key.face.empty() || installed_family(config, key.face)) return;
  int weight = 0;
  bool italic = false;
  std::string family = key.face;
  for (;;) {
    const std::size_t space = family.find_last_of(' ');
    if (space == std::string::npos) break;
    const std::string_view last = std::string_view(family).substr(space + 1);
    const StyleWord* found = nullptr;
    for (const StyleWord& s : style_words)
      if (same_word(s.word, last)) found = &s;
    if (found == nullptr) break;
    if (found->weight != 0 && weight == 0) weight = found->weight;
    italic = italic || found->italic;
    family.resize(family.find_last_not_of(' ', space) + 1);
  }
  if (family.size() == key.face.size()) return;
  key.face = family;
  if (weight != 0) key.weight = weight;
  key.italic = key.italic || italic;
}

std::string pattern_string(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
    return {};
  return reinterpret_cast<const char*>(value);
}

}  // namespace

std::optional<MatchedFace> find_system_face(const FaceQuery& query) {
  FaceQuery key = query;
  FcConfig* config = fontconfig();
  if (config == nullptr) return std::nullopt;
  split_style_words(config, key);
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  if (!key.face.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(key.face.c_str()));
  FcPatternAddString(pattern, FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(generic_family(key.pitch_and_family)));
  if (key.weight > 0)
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(key.weight, 1, 1000)));
  FcPatternAddInteger(pattern, FC_SLANT, key.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  MatchedFace face;
  face.file = pattern_string(match, FC_FILE);
  face.family = pattern_string(match, FC_FAMILY);
  face.style = pattern_string(match, FC_STYLE);
  int index = 0;
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
  FcPatternDestroy(match);
  if (face.file.empty()) return std::nullopt;
  return face;
}

}  // namespace plat

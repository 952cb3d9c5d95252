// The readers of the bitmap and stroke fonts' files (PSF versions 1 and 2, JHF): what
// they read from well-formed files, and a table of malformed ones that each refuses
// with a reason, reading nothing past the buffer (each buffer is exactly its size on
// the heap, where AddressSanitizer sees a read past it); and code page 437.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fonts/code_page_437.h"
#include "fonts/face_match.h"
#include "fonts/font_files.h"
#include "fonts/jhf_reader.h"
#include "fonts/psf_reader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The low byte goes first, so 0x263A is stored as 3A 26; bits above the sixteenth are dropped.
void put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A version 1 font of 256 glyphs two rows high: glyph 1 has its top left and bottom
// right pixels set; the table gives glyph 0 'A', glyph 1 U+263A and, only as a
// sequence, U+0301.
Bytes psf1() {
  // The magic number's two bytes, a mode whose 0x02 bit announces a Unicode table, and the bytes
  // per glyph. The glyphs therefore start at offset 4 and, at 256 times 2 bytes, end at 4 + 512,
  // which the cuts in malformed_psf() count on.
  Bytes b = {0x36, 0x04, 0x02, 2};
  for (int g = 0; g < 256; ++g) {
    // The highest bit is the leftmost pixel: 0x80 in the first row is pixel (0, 0), and 0x01 in
    // the second is pixel (7, 1).
    b.push_back(g == 1 ? 0x80 : 0);
    b.push_back(g == 1 ? 0x01 : 0);
  }
  // Each glyph has a list of 16-bit codes ended by 0xFFFF, even when it is empty. 0xFFFE starts a
  // sequence, so the 'A' after it belongs to a combination and must not take 'A' away from glyph
  // 0.
  for (int g = 0; g < 256; ++g) {
    if (g == 0) put16(b, 'A');
    if (g == 1) {
      put16(b, 0x263A);
      put16(b, 0xFFFE);
      put16(b, 'A');
      put16(b, 0x0301);
    }
    put16(b, 0xFFFF);
  }
  return b;
}

// A version 2 font of two glyphs 5 wide and 3 high, its table in UTF-8: glyph 0 'é',
// glyph 1 U+25B6 and, as a sequence, 'a' with U+0301.
Bytes psf2(std::uint32_t length = 2, std::uint32_t charsize = 3, std::uint32_t width = 5,
           std::uint32_t header = 32) {
  // The arguments change only header fields; the six glyph bytes and the table stay as they are. A
  // caller can thus make the header disagree with the data behind it, while the defaults give a
  // well-formed file of 32 + 6 + 11 bytes.
  Bytes b = {0x72, 0xB5, 0x4A, 0x86};
  put32(b, 0);
  put32(b, header);
  put32(b, 1);
  put32(b, length);
  put32(b, charsize);
  put32(b, 3);
  put32(b, width);
  // A row 5 pixels wide takes one whole byte, with its pixels in the high bits: 0x88 is 10001000,
  // read as "#...#" with three bits of padding.
  for (const std::uint8_t row : {0xF8, 0x00, 0x88, 0x20, 0x50, 0x20}) b.push_back(row);
  // Here 0xFF ends a glyph's list and 0xFE starts a sequence; neither byte can occur in UTF-8. C3
  // A9 is U+00E9, E2 96 B6 is U+25B6 and CC 81 is U+0301.
  for (const std::uint8_t c : {0xC3, 0xA9, 0xFF, 0xE2, 0x96, 0xB6, 0xFE, 0x61, 0xCC, 0x81, 0xFF})
    b.push_back(c);
  return b;
}

TEST(PsfReader, ReadsBothVersionsWithTheirUnicodeTables) {
  std::string error;
  const Bytes one = psf1();
  const auto a = plat::psf::read(one, error);
  ASSERT_TRUE(a.has_value()) << error;
  EXPECT_EQ(a->width, 8);
  EXPECT_EQ(a->height, 2);
  EXPECT_EQ(a->glyph_count, 256);
  EXPECT_EQ(a->glyph_of('A'), 0);
  EXPECT_EQ(a->glyph_of(0x263A), 1);
  EXPECT_EQ(a->glyph_of(0x0301), -1);  // only in a sequence
  EXPECT_EQ(a->glyph_of('B'), -1);
  EXPECT_TRUE(a->pixel(1, 0, 0));
  EXPECT_FALSE(a->pixel(1, 1, 0));
  EXPECT_TRUE(a->pixel(1, 7, 1));

  const Bytes two = psf2();
  const auto b = plat::psf::read(two, error);
  ASSERT_TRUE(b.has_value()) << error;
  EXPECT_EQ(b->width, 5);
  EXPECT_EQ(b->height, 3);
  EXPECT_EQ(b->glyph_of(0xE9), 0);
  EXPECT_EQ(b->glyph_of(0x25B6), 1);
  // 'a' stands in the table only as the start of a sequence, so it has no glyph alone.
  EXPECT_EQ(b->glyph_of('a'), -1);
  const char* expected[2][3] = {{"#####", ".....", "#...#"}, {"..#..", ".#.#.", "..#.."}};
  for (int g = 0; g < 2; ++g)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(b->pixel(g, x, y), expected[g][y][x] == '#') << g << " " << x << " " << y;
}

struct Malformed {
  const char* name;
  Bytes bytes;
};

std::vector<Malformed> malformed_psf() {
  std::vector<Malformed> cases;
  const Bytes one = psf1(), two = psf2();
  // The bytes are taken by value, so cutting a case leaves the well-formed original whole for the
  // next ones.
  const auto cut = [](Bytes b, std::size_t n) {
    b.resize(n);
    return b;
  };
  cases.push_back({"empty", {}});
  cases.push_back({"no magic number", {'P', 'S', 'F', '1', 0, 0, 0, 0}});
  cases.push_back({"version 1, its header cut", cut(one, 3)});
  Bytes flat = one;
  // Byte 3 of the header is the glyphs' height.
  flat[3] = 0;
  cases.push_back({"version 1, glyphs of no height", flat});
  cases.push_back({"version 1, its glyphs cut", cut(one, 4 + 100)});
  cases.push_back({"version 1, no table after its glyphs", cut(one, 4 + 512)});
  // Three bytes of table hold glyph 0's 'A' and only the first half of the 0xFFFF after it.
  cases.push_back({"version 1, its table cut within an entry", cut(one, 4 + 512 + 3)});
  cases.push_back({"version 1, its table cut before the last list ends", cut(one, one.size() - 2)});
  cases.push_back({"version 2, its header cut", cut(two, 20)});
  cases.push_back({"version 2, a header size below the header's", psf2(2, 3, 5, 16)});
  cases.push_back({"version 2, a header size beyond the file", psf2(2, 3, 5, 4096)});
  cases.push_back({"version 2, glyphs of no width", psf2(2, 3, 0)});
  // 65 pixels need 9 bytes a row, and three rows make 27, so the glyph size agrees with the width
  // and only the width is at fault.
  cases.push_back({"version 2, glyphs too wide", psf2(2, 27, 65)});
  cases.push_back({"version 2, a glyph size unlike its rows", psf2(2, 4)});
  cases.push_back({"version 2, no glyphs", psf2(0)});
  cases.push_back({"version 2, more glyphs than the file", psf2(0xFFFFFFFFu)});
  // The product is 2 to the 62nd, whose low 32 bits are all zero: multiplied in 32 bits, the
  // glyphs would seem to take no room at all.
  cases.push_back({"version 2, a glyph size that overflows", psf2(0x80000000u, 0x80000000u)});
  Bytes bad = two;
  bad[32 + 6 + 1] = 'A';  // the continuation byte of 'é'
  cases.push_back({"version 2, malformed UTF-8 in its table", bad});
  // The four bytes kept are C3 A9 FF E2, so the table stops after the first byte of a three-byte
  // character.
  cases.push_back({"version 2, its table cut within a character", cut(two, 32 + 6 + 4)});
  cases.push_back({"version 2, its table cut before the last list ends", cut(two, two.size() - 1)});
  return cases;
}

TEST(PsfReader, MalformedFilesAreRefusedWithAReason) {
  for (const Malformed& c : malformed_psf()) {
    SCOPED_TRACE(c.name);
    // A new string for each case, so that a reason left by an earlier one cannot pass for this
    // one's.
    std::string error;
    // Exactly its size on the heap, so that a read past it is seen.
    const auto copy = std::make_unique<std::uint8_t[]>(c.bytes.size());
    std::copy(c.bytes.begin(), c.bytes.end(), copy.get());
    EXPECT_FALSE(plat::psf::read({copy.get(), c.bytes.size()}, error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST(JhfReader, ReadsRecordsOverLinesAndPenUps) {
  std::string error;
  // A record is a number in five columns, a count in three, then that many pairs of characters,
  // the first being the left and right bounds. A coordinate is its character less 'R': 'E' is 69 -
  // 82 = -13. Glyph 1's five pairs are JZ, RF, RM, the pen-up " R" and RR, with the line break
  // falling between pairs.
  const std::string text =
      "12345  3E_IR[R\n"
      "\n"
      "    1  5JZRFRM\n"
      " RRR\n"
      "    2  1JZ\r\n";
  const auto font = plat::jhf::read(text, error);
  ASSERT_TRUE(font.has_value()) << error;
  ASSERT_EQ(font->glyphs.size(), 3u);
  const plat::jhf::Glyph& dash = font->glyphs[0];
  EXPECT_EQ(dash.left, -13);
  EXPECT_EQ(dash.right, 13);
  ASSERT_EQ(dash.stroke_count, 1);
  // Glyphs index into the font's shared strokes, and strokes into its shared points, so a point is
  // reached by adding to first_point.
  const plat::jhf::Stroke& line = font->strokes[static_cast<std::size_t>(dash.first_stroke)];
  ASSERT_EQ(line.point_count, 2);
  EXPECT_EQ(font->points[static_cast<std::size_t>(line.first_point)].x, -9);
  EXPECT_EQ(font->points[static_cast<std::size_t>(line.first_point)].y, 0);
  EXPECT_EQ(font->points[static_cast<std::size_t>(line.first_point) + 1].x, 9);
  const plat::jhf::Glyph& two = font->glyphs[1];
  EXPECT_EQ(two.left, -8);
  EXPECT_EQ(two.right, 8);
  ASSERT_EQ(two.stroke_count, 2);
  EXPECT_EQ(font->strokes[static_cast<std::size_t>(two.first_stroke)].point_count, 2);
  // The pen-up ends the first stroke after two points, leaving the last pair as a stroke of one
  // point.
  const plat::jhf::Stroke& dot = font->strokes[static_cast<std::size_t>(two.first_stroke) + 1];
  ASSERT_EQ(dot.point_count, 1);
  EXPECT_EQ(font->points[static_cast<std::size_t>(dot.first_point)].y, 0);
  EXPECT_EQ(font->glyphs[2].stroke_count, 0);
}

struct MalformedText {
  const char* text;
  const char* error;
};
const MalformedText malformed_jhf[] = {
    {"1234\n", "line 1: a record shorter than its number and count"},
    {"12345  3E_IR[R\n1234a  1JZ\n", "line 2: a glyph number that is not digits"},
    {"        1JZ\n", "line 1: a glyph number that is not digits"},
    {"12345  xJZ\n", "line 1: a count of pairs that is not digits, or is 0"},
    {"12345  0\n", "line 1: a count of pairs that is not digits, or is 0"},
    {"12345  3JZRF\n", "line 1: the text ends before the record's 3 pairs"},
    {"12345  3JZRF", "line 1: the text ends before the record's 3 pairs"},
    {"12345  1JZRF\n", "line 1: more pairs than the record's count"},
    {"12345  2JZR\x01\n", "line 1: a coordinate outside ' ' to '~'"},
    {"12345  2JZ\n\tR\n", "line 2: a coordinate outside ' ' to '~'"},
    {"12345  2JZR\x7F", "line 1: a coordinate outside ' ' to '~'"},
};

TEST(JhfReader, MalformedRecordsAreRefusedByTheirLine) {
  for (const MalformedText& c : malformed_jhf) {
    SCOPED_TRACE(c.text);
    // Only size() characters are copied from this, so the heap buffer has no terminating zero for
    // the reader to stop at.
    const std::string text = c.text;
    // Exactly its size on the heap, so that a read past it is seen.
    const auto copy = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), copy.get());
    std::string error;
    EXPECT_FALSE(plat::jhf::read({copy.get(), text.size()}, error).has_value());
    EXPECT_EQ(error, c.error);
  }
}

struct Cp437Case {
  unsigned char byte;
  char32_t code;
};
const Cp437Case cp437_cases[] = {
    {0x00, 0x0000}, {0x01, 0x263A}, {0x0F, 0x263C}, {0x10, 0x25B6}, {0x11, 0x25C0}, {0x1E, 0x25B2},
    {0x1F, 0x25BC}, {0x20, 0x0020}, {0x41, 0x0041}, {0x7E, 0x007E}, {0x7F, 0x2302}, {0x80, 0x00C7},
    {0x9B, 0x00A2}, {0x9E, 0x20A7}, {0x9F, 0x0192}, {0xA9, 0x2310}, {0xAA, 0x00AC}, {0xB0, 0x2591},
    {0xB3, 0x2502}, {0xC9, 0x2554}, {0xCD, 0x2550}, {0xDB, 0x2588}, {0xE0, 0x03B1}, {0xE1, 0x00DF},
    {0xE3, 0x03C0}, {0xE6, 0x00B5}, {0xEC, 0x221E}, {0xEF, 0x2229}, {0xF0, 0x2261}, {0xF9, 0x2219},
    {0xFA, 0x00B7}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
};

TEST(CodePage437, BytesStandForTheCodePagesCharacters) {
  for (const Cp437Case& c : cp437_cases)
    EXPECT_EQ(plat::cp437_to_unicode(c.byte), c.code) << static_cast<int>(c.byte);
  // Every byte stands for a character of its own.
  std::set<char32_t> codes;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop. Two bytes sharing a character would leave the set smaller than 256.
  for (int b = 0; b < 256; ++b) codes.insert(plat::cp437_to_unicode(static_cast<unsigned char>(b)));
  EXPECT_EQ(codes.size(), 256u);
}

TEST(CodePage437, TheShippedFontLacksOnlyTheFiveThatWeDraw) {
  const std::string path = plat::font_file_path("Uni2-VGA8.psf");
  ASSERT_FALSE(path.empty());
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  Bytes bytes(1 << 16);
  // The buffer is shrunk to the count that fread returned, so the reader sees the file's bytes and
  // not the zeros after them.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  std::string error;
  const auto font = plat::psf::read(bytes, error);
  ASSERT_TRUE(font.has_value()) << error;
  std::set<int> lacking;
  // Byte 0 is left out: it maps to U+0000, which is no character to draw.
  for (int b = 1; b < 256; ++b)
    if (font->glyph_of(plat::cp437_to_unicode(static_cast<unsigned char>(b))) < 0)
      lacking.insert(b);
  // These bytes are U+20A7, U+2310, U+221E, U+2229 and U+2261. The parentheses keep the macro from
  // splitting its arguments at the commas inside the braces.
  EXPECT_EQ(lacking, (std::set<int>{0x9E, 0xA9, 0xEC, 0xEF, 0xF0}));
}

}  // namespace

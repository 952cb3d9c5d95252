// What every backend shares: the report of a bad setting, code page 1252 and UTF-8.
#include "backend.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace plat::backend {

void bad_setting(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::vfprintf(stderr, fmt, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::exit(exit_bad_setting);
}

void out_of_memory(const char* fmt, ...) {
  // The prefix is written by itself, so fmt and its arguments reach vfprintf unchanged.
  std::fputs("out of memory: ", stderr);
  std::va_list args;
  va_start(args, fmt);
  std::vfprintf(stderr, fmt, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::exit(exit_out_of_memory);
}

namespace {
// The Unicode characters of bytes 0x80..0x9F; the five undefined bytes stand for
// themselves.
constexpr char16_t cp1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

char32_t cp1252_to_unicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return cp1252_high[byte - 0x80];
  return byte;
}

std::optional<int> cp1252_from_unicode(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  // Must come before the search: the table holds 0x81 and the other undefined bytes as themselves,
  // so the loop would accept them.
  if (c < 0xA0) return std::nullopt;  // an undefined byte's own value
  // The index gives the byte: U+2122 stands at 25, so it returns 0x99.
  for (int i = 0; i < 32; ++i)
    if (cp1252_high[i] == c) return 0x80 + i;
  return std::nullopt;
}

std::optional<char32_t> next_utf8(std::string_view& text) {
  // The cast keeps bytes from 0x80 up positive where plain char is signed.
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.empty()) return std::nullopt;
  unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t c = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0x80) {
    text.remove_prefix(1);
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F;
    // A lower second byte would be an overlong form of a value below 0x800.
    if (lead == 0xE0) low = 0xA0;
    // A higher second byte would give a surrogate, 0xD800..0xDFFF.
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07;
    // Below 0x90 the value would fit in three bytes.
    if (lead == 0xF0) low = 0x90;
    // Above 0x8F the value would pass 0x10FFFF.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return std::nullopt;
  }
  // Checked before the loop, since byte() does no bounds check.
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char b = byte(i);
    if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return std::nullopt;
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  // Removed only now, so each failure above leaves text untouched.
  text.remove_prefix(length);
  return c;
}

}  // namespace plat::backend

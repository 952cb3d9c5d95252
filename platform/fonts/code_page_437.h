// The Unicode character of each byte of code page 437 (the character set of the
// classic screen's text), through which the bitmap fonts find their glyphs.
#pragma once

namespace plat {

char32_t cp437_to_unicode(unsigned char byte);

}  // namespace plat

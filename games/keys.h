// The codes that getch returns for the keys the games read by name rather than by
// their printable character.
#pragma once

namespace games {

inline constexpr int ESC = 27;  // Esc

}  // namespace games

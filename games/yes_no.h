// The answer to a yes-or-no question that a game asks on its screen.
#pragma once

#include <graphics.h>

#include "keys.h"

namespace games {

// Reads keys until one answers: Y or y is yes; N, n or Esc is no; any other key is
// passed over.
inline bool askyesno() {
  for (;;) {
    switch (getch()) {
      case 'y':
      case 'Y':
        return true;
      case 'n':
      case 'N':
      case ESC:
        return false;
      default:
        break;
    }
  }
}

}  // namespace games

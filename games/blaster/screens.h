// The still screens: the story and instructions before the first game, the warning
// before the last phase, the winning screen and the credits.
#pragma once

namespace blaster {

// The two story screens, each waiting for a key, then the instruction screen, which
// returns without waiting.
void showintro();

// The warning at score 40: waits for a key, then clears the window.
void showwarning();

// The winning screen at score 55: waits for a key and leaves the screen as it is.
void showwinning();

// Clears the window and draws the credits; returns without waiting.
void showcredits();

}  // namespace blaster

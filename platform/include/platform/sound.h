// Tones on the sound device.
//
// These stand in for the desktop window system's tone call of the same meaning:
//   start_tone            Beep (the tone lasts until stop_tone rather than a set time)
//   stop_tone             Beep's end
//
// Neither fails: where the backend has no sound device (headless) or none can be
// opened, the tone is silence.
#pragma once

namespace plat {

// Starts a square wave of `hz` hertz, replacing the tone that plays; 0 or less stops.
void start_tone(int hz);
void stop_tone();

}  // namespace plat

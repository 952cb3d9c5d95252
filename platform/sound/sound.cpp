// Tones: the sound device of the backend, reached through the backend's tone calls.
#include "platform/sound.h"

#include "internal.h"

namespace plat {
namespace {
bool toned = false;  // a tone has been started: only then is there one to stop
}  // namespace

void start_tone(int hz) {
  if (hz <= 0) return stop_tone();
  toned = true;
  the_backend().tone(hz);
}

void stop_tone() {
  if (toned) the_backend().silence();
}

}  // namespace plat

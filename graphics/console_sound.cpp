// sound and nosound of dos.h: a square-wave tone on the sound device, through the
// platform's tone calls.
#include "dos.h"
#include "platform/sound.h"

void sound(int hz) { plat::start_tone(hz); }
void nosound() { plat::stop_tone(); }

// The square wave: the device opens at the first tone and stays open, playing silence
// between tones, until the backend ends.
#include "tone.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace plat::backend {

namespace {

// The sound libraries below SDL (ALSA's above all) print lines of their own on stderr
// when there is no sound device: eight on a machine without a sound card. While the
// device is opened their stderr goes nowhere; the program says one line of its own if
// no device opened.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

void SquareTone::play(int hz) {
  hz_.store(std::clamp(hz, 0, sample_rate / 2));
  if (tried_ || hz <= 0) return;
  tried_ = true;
  char why[256] = "";
  if (!open_device(why, sizeof why))
    std::fprintf(stderr, "sound: no sound device (%s); sound plays nothing\n", why);
}

bool SquareTone::open_device(char* why, std::size_t size) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::snprintf(why, size, "%s", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = sample_rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    std::snprintf(why, size, "%s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SquareTone::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  tried_ = false;
  hz_.store(0);
}

// Runs on SDL's audio thread. The phase counts sample_rate per period in steps of hz:
// the first half of each period is high, the second low, so the period averages
// sample_rate / hz samples exactly.
void SquareTone::fill(void* self, std::uint8_t* stream, int length) {
  auto* tone = static_cast<SquareTone*>(self);
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const int count = length / static_cast<int>(sizeof(std::int16_t));
  const int hz = tone->hz_.load();
  if (hz <= 0) {
    std::fill_n(samples, count, std::int16_t{0});
    tone->phase_ = 0;
    return;
  }
  int phase = tone->phase_;
  for (int i = 0; i < count; ++i) {
    samples[i] = phase < sample_rate / 2 ? amplitude : static_cast<std::int16_t>(-amplitude);
    phase += hz;
    if (phase >= sample_rate) phase -= sample_rate;
  }
  tone->phase_ = phase;
}

}  // namespace plat::backend

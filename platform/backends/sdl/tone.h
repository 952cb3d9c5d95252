// The SDL backend's tone: a square wave played through SDL's audio. The audio
// subsystem and its device open at the first tone (SDL's audio needs no video); a
// device that cannot be opened leaves every tone silent, and says so in one line on
// stderr.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace plat::backend {

class SquareTone {
 public:
  // The device's format: 16-bit signed mono samples at this rate.
  static constexpr int sample_rate = 44100;
  static constexpr std::int16_t amplitude = 8000;

  SquareTone() = default;
  ~SquareTone() { close(); }
  SquareTone(const SquareTone&) = delete;
  SquareTone& operator=(const SquareTone&) = delete;

  // Plays `hz` (above half the sample rate: half the sample rate) until the next call;
  // 0 or less is silence.
  void play(int hz);
  // Closes the device and the audio subsystem (before SDL itself quits).
  void close();

 private:
  // Opens SDL's audio and the device, the sound libraries' own messages kept off
  // stderr; false, with SDL's reason in `why`, when there is none.
  bool open_device(char* why, std::size_t size);
  static void fill(void* self, std::uint8_t* stream, int length);

  bool tried_ = false;        // the device has been asked for
  std::uint32_t device_ = 0;  // 0: none
  std::atomic<int> hz_{0};    // read by SDL's audio thread
  int phase_ = 0;             // audio thread only: 0..sample_rate-1 through a period
};

}  // namespace plat::backend

// The window host's sound: an SDL audio device at 44.1 kHz stereo whose own thread pulls the
// attached source. Without a device the game plays silently; a muted device still pulls, so the
// music keeps its step and comes back where it would be.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/host.h"

namespace tw {

class SdlAudio {
 public:
  SdlAudio(bool muted, int volume);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void Attach(AudioSource* source);
  void Lock();
  void Unlock();
  void SetMuted(bool muted) { muted_ = muted; }
  void SetVolume(int volume) { volume_ = volume; }

 private:
  static void Pull(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  bool started_ = false;
  AudioSource* source_ = nullptr;  // read by the audio thread under the device's lock
  std::atomic<bool> muted_;
  std::atomic<int> volume_;
};

}  // namespace tw

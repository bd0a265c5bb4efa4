/*
 * Opens an SDL playback device and fills its buffers from the attached source. The constructor
 * leaves the device paused; Attach swaps the source under the device lock and starts or pauses
 * playback, and while it runs SDL calls Pull on its audio thread. Mute and volume are atomics, so
 * they change without that lock.
 */
#include "host/sdl_audio.h"

#include <SDL.h>

#include <cstring>
#include <iostream>
#include <span>

#include "host/volume.h"

namespace tw {

namespace {
constexpr Uint16 kBufferFrames = 1024;  // about 23 ms at 44.1 kHz
constexpr int kChannels = 2;
}  // namespace

SdlAudio::SdlAudio(bool muted, int volume) : muted_(muted), volume_(volume) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "tidewolf: no sound (" << SDL_GetError() << "); the game plays silently\n";
    return;
  }
  started_ = true;
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudio::Pull;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0)
    std::cerr << "tidewolf: no sound device (" << SDL_GetError() << "); the game plays silently\n";
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  // Checked apart from the device, since the subsystem may have started though no device opened.
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Attach(AudioSource* source) {
  if (device_ == 0) {
    source_ = source;
    return;
  }
  // The lock waits out a running Pull, so once it is released the callback no longer uses the
  // previous source.
  SDL_LockAudioDevice(device_);
  source_ = source;
  SDL_UnlockAudioDevice(device_);
  // A device with nothing to play sleeps.
  SDL_PauseAudioDevice(device_, source ? 0 : 1);
}

void SdlAudio::Lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudio::Unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

// On the audio thread, under the device's lock.
void SdlAudio::Pull(void* self, uint8_t* stream, int bytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  // Counts both channels: a buffer of 1024 frames is 4096 bytes, hence 2048 samples.
  const size_t samples = static_cast<size_t>(bytes) / sizeof(int16_t);
  std::span<int16_t> frames(reinterpret_cast<int16_t*>(stream), samples);
  if (audio.source_) audio.source_->Render(frames);
  if (!audio.source_ || audio.muted_) {
    std::memset(stream, 0, static_cast<size_t>(bytes));
  } else {
    ApplyVolume(frames, audio.volume_);
  }
}

}  // namespace tw

// A host for unit tests: a virtual clock moved by each pass, keys and pointer set by the test.
#pragma once

#include <deque>
#include <functional>

#include "host/host.h"
#include "host/virtual_audio.h"

namespace tw {

class FakeHost : public Host {
 public:
  void AttachScreen(const Screen* screen) override { screen_ = screen; }
  void Pass() override {
    ++millis_;
    ++passes;
    audio.AdvanceTo(millis_);
    if (onPass) onPass(*this);
  }
  uint64_t Millis() const override { return millis_; }
  // The test clock's milliseconds stay far below 2^53, so they are exact as a real.
  double TimeOfDay() const override { return 3600.0 + static_cast<double>(millis_) / 1000.0; }
  bool HasPointer() const override { return hasPointer; }
  PointerSample Pointer() const override { return pointer; }
  void WarpPointer(int x, int y) override {
    pointer.x = x;
    pointer.y = y;
  }
  // Recorded only: tests set `pointer` anywhere, and the driver keeps to its limits itself.
  void LimitPointer(const PointerLimits& l) override { limits = l; }
  void ShowPointer(bool visible) override { pointerShown = visible; }
  std::optional<KeyPress> NextKey() override {
    if (keys.empty()) return std::nullopt;
    KeyPress k = keys.front();
    keys.pop_front();
    return k;
  }
  std::optional<int> QuitRequested() const override { return quit; }
  void AttachAudio(AudioSource* source) override {
    audioSource = source;
    audio.Attach(source);
  }
  void LockAudio() override { ++audioLocks; }
  void UnlockAudio() override { --audioLocks; }

  void AdvanceTo(uint64_t ms) { millis_ = ms; }
  void Type(char c) { keys.push_back(KeyPress{static_cast<uint8_t>(c), 0, 0}); }

  std::deque<KeyPress> keys;
  PointerSample pointer;
  PointerLimits limits;
  bool hasPointer = true;
  bool pointerShown = false;
  std::optional<int> quit;
  uint64_t passes = 0;
  std::function<void(FakeHost&)> onPass;  // runs at the end of every pass
  const Screen* screen_ = nullptr;
  VirtualAudio audio;  // pulls the sound in step with the passes
  AudioSource* audioSource = nullptr;
  int audioLocks = 0;

 private:
  uint64_t millis_ = 0;
};

}  // namespace tw

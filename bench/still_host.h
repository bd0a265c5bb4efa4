// A host for benchmarks: no input, a clock moved one millisecond by each pass.
#pragma once

#include "host/host.h"
#include "host/virtual_audio.h"

namespace tw {

// Time moves only when Pass is called, never with the real clock, so a run does not depend on the
// machine's speed, and Millis still at 0 afterwards shows that Pass was not called.
class StillHost final : public Host {
 public:
  void AttachScreen(const Screen*) override {}
  void Pass() override {
    ++millis_;
    // Comes after the increment, so the audio reaches the new millisecond, not the last.
    audio_.AdvanceTo(millis_);
  }
  uint64_t Millis() const override { return millis_; }
  // Starts at 3600 and does not wrap: 1500 passes give 3601.5.
  double TimeOfDay() const override { return 3600.0 + static_cast<double>(millis_) / 1000.0; }
  bool HasPointer() const override { return true; }
  PointerSample Pointer() const override { return {}; }
  void WarpPointer(int, int) override {}
  void LimitPointer(const PointerLimits&) override {}
  void ShowPointer(bool) override {}
  std::optional<KeyPress> NextKey() override { return std::nullopt; }
  std::optional<int> QuitRequested() const override { return std::nullopt; }
  void AttachAudio(AudioSource* source) override { audio_.Attach(source); }
  void LockAudio() override {}
  void UnlockAudio() override {}

 private:
  uint64_t millis_ = 0;
  VirtualAudio audio_;
};

}  // namespace tw

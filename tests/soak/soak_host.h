// The soak's host: a virtual millisecond clock moved by each pass, as the headless host's, with
// its input given by the monkey, which the host calls at the end of every pass.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>

#include "host/host.h"
#include "host/virtual_audio.h"

namespace tw::soak {

class SoakHost final : public Host {
 public:
  void AttachScreen(const Screen* screen) override { screen_ = screen; }

  void Pass() override {
    ++now_;
    passes_.fetch_add(1, std::memory_order_relaxed);
    // The music plays on the virtual clock, as in a scripted run; a listened run also makes
    // its samples, which nobody hears.
    if (listening_) {
      audio_.AdvanceTo(now_, [](std::span<const int16_t>) {});
    } else {
      audio_.AdvanceTo(now_);
    }
    if (onPass) onPass();
  }

  // As the headless host: the clock goes straight to the caller's time, or to the monkey's next
  // input, so a waiting game costs one pass where it would cost hundreds.
  void IdlePass(uint64_t untilMillis) override {
    if (beforeIdle) beforeIdle();
    if (!quit_ && keys_.empty() && untilMillis > now_ + 1) {
      const uint64_t input = nextInputAt ? nextInputAt() : now_ + 1;
      const uint64_t end = std::min(IdleWaitEnd(now_, untilMillis), input - 1);
      if (end > now_) now_ = end;
    }
    Pass();
  }

  uint64_t Millis() const override { return now_; }
  double TimeOfDay() const override {
    return std::fmod(9 * 3600.0 + static_cast<double>(now_) / 1000.0, 86400.0);
  }

  bool HasPointer() const override { return true; }
  PointerSample Pointer() const override { return pointer_; }
  void WarpPointer(int x, int y) override { MovePointer(x, y); }
  void LimitPointer(const PointerLimits& limits) override {
    limits_ = limits;
    pointer_ = WithinLimits(pointer_, limits_);
  }
  void ShowPointer(bool /*visible*/) override {}

  std::optional<KeyPress> NextKey() override {
    if (keys_.empty()) return std::nullopt;
    const KeyPress key = keys_.front();
    keys_.pop_front();
    return key;
  }

  std::optional<int> QuitRequested() const override { return quit_; }

  // Single-threaded: the sound is pulled inside the pass.
  void AttachAudio(AudioSource* source) override { audio_.Attach(source); }
  void LockAudio() override {}
  void UnlockAudio() override {}

  // The monkey's side.
  void Press(const KeyPress& key) { keys_.push_back(key); }
  void MovePointer(int x, int y) {
    pointer_.x = x;
    pointer_.y = y;
    pointer_ = WithinLimits(pointer_, limits_);
  }
  void SetButtons(bool left, bool right) {
    pointer_.left = left;
    pointer_.right = right;
  }
  bool KeysWaiting() const { return !keys_.empty(); }
  void Listen(bool listening) { listening_ = listening; }
  void RequestQuit(int code) { quit_ = code; }
  // Between two runs of the game: no quit, no keys, no button held.
  void StartAgain() {
    quit_.reset();
    keys_.clear();
    SetButtons(false, false);
  }
  const Screen* AttachedScreen() const { return screen_; }
  // Read by the watchdog's thread.
  uint64_t Passes() const { return passes_.load(std::memory_order_relaxed); }

  std::function<void()> onPass;
  // The millisecond of the monkey's next input; never before the clock's next one.
  std::function<uint64_t()> nextInputAt;
  // Before an idle pass moves the clock on: the screen as the game left it, seen in time.
  std::function<void()> beforeIdle;

 private:
  uint64_t now_ = 0;
  std::atomic<uint64_t> passes_{0};
  const Screen* screen_ = nullptr;
  std::deque<KeyPress> keys_;
  PointerSample pointer_;
  PointerLimits limits_;
  std::optional<int> quit_;
  bool listening_ = false;
  VirtualAudio audio_;
};

}  // namespace tw::soak

// A host that hands every call on to another: the base of hosts that watch or change a few
// calls of a real one (counting its passes, ending a run early) and leave the rest alone.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "host/host.h"

namespace tw {

class ForwardingHost : public Host {
 public:
  explicit ForwardingHost(std::unique_ptr<Host> inner) : inner_(std::move(inner)) {}

  void AttachScreen(const Screen* s) override { inner_->AttachScreen(s); }
  void Pass() override { inner_->Pass(); }
  void IdlePass(uint64_t untilMillis) override { inner_->IdlePass(untilMillis); }
  uint64_t Millis() const override { return inner_->Millis(); }
  double TimeOfDay() const override { return inner_->TimeOfDay(); }
  bool HasPointer() const override { return inner_->HasPointer(); }
  PointerSample Pointer() const override { return inner_->Pointer(); }
  void WarpPointer(int x, int y) override { inner_->WarpPointer(x, y); }
  void LimitPointer(const PointerLimits& l) override { inner_->LimitPointer(l); }
  void ShowPointer(bool visible) override { inner_->ShowPointer(visible); }
  std::optional<KeyPress> NextKey() override { return inner_->NextKey(); }
  std::optional<int> QuitRequested() const override { return inner_->QuitRequested(); }
  void AttachAudio(AudioSource* s) override { inner_->AttachAudio(s); }
  void LockAudio() override { inner_->LockAudio(); }
  void UnlockAudio() override { inner_->UnlockAudio(); }

 protected:
  Host& Inner() { return *inner_; }

 private:
  std::unique_ptr<Host> inner_;
};

}  // namespace tw

// For tests that drive one screen's loop pass by pass: things to do at given passes of the
// host, and a fixture with a new quest's game whose pointer is shown, as the control room
// leaves it for the screens it opens.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "fake_host.h"
#include "game/game.h"
#include "input/mouse.h"

namespace tw::test {

// Runs at the end of every pass of the host: past the limit of passes the host asks to quit,
// so a screen that never ends fails instead of hanging; then the hooks for every pass; then
// the things to do at that pass.
class PassScript {
 public:
  PassScript(FakeHost& host, uint64_t passLimit) {
    host.onPass = [this, passLimit](FakeHost& h) {
      if (h.passes > passLimit) h.quit = 1;
      for (const auto& hook : everyPass_) hook();
      if (auto due = acts_.find(h.passes); due != acts_.end()) {
        for (const auto& act : due->second) act();
      }
    };
  }
  PassScript(const PassScript&) = delete;
  PassScript& operator=(const PassScript&) = delete;

  void At(uint64_t pass, std::function<void()> act) { acts_[pass].push_back(std::move(act)); }
  void EveryPass(std::function<void()> hook) { everyPass_.push_back(std::move(hook)); }
  void Clear() {
    acts_.clear();
    everyPass_.clear();
  }

 private:
  std::map<uint64_t, std::vector<std::function<void()>>> acts_;
  std::vector<std::function<void()>> everyPass_;
};

// A new quest's game with the mouse driver started and its pointer shown, and a script of its
// passes; the test names its limit of passes.
class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest(uint64_t passLimit) : script(host, passLimit) {
    MouseInit(g);
    ShowMouse(g);
    LoadNewQuestDefaults(g.state);
  }

  // Things done at the end of host pass n, so a loop's pass n already sees them.
  void AtPass(uint64_t n, std::function<void()> act) { script.At(n, std::move(act)); }

  FakeHost host;
  Game g{host};
  PassScript script;
};

}  // namespace tw::test

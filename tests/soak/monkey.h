// The soak's monkey: it clicks, moves and presses keys at random, weighted by the screen it sees
// so that it gets everywhere, and guides the game some of the time where chance alone takes too
// long (a course steered to a port or to the final objective, the game's own keys that end a
// leg or a quest and make the submarine invulnerable). It also watches that the picture keeps
// changing.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "campaign/voyage_navigator.h"
#include "combat/arsenal.h"
#include "host/pc_keys.h"
#include "soak/places.h"
#include "soak/soak_host.h"

namespace tw::soak {

struct SoakOptions {
  uint64_t seconds = 300;  // of the game's clock
  uint64_t seed = 1;
  bool invulnerable = false;
  std::filesystem::path shots;         // when set, the first picture of every screen goes there
  bool trace = false;                  // every change of screen on standard output
  uint64_t stillLimitMillis = 120000;  // the picture must change within this much game clock
};

// What the monkey did besides chance, counted for the report.
enum class Guide {
  InvulnerabilityKey,
  EndQuestKey,
  LegWonKey,
  CourseToPort,
  CourseToObjective,
  PortReached,
  ObjectiveReached,
};
inline constexpr std::size_t kGuideCount = static_cast<std::size_t>(Guide::ObjectiveReached) + 1;

struct Tally {
  std::array<uint64_t, kPlaceCount> arrivals{};
  std::array<uint64_t, kPlaceCount> millis{};
  std::array<uint64_t, kGuideCount> guided{};
  std::array<uint64_t, kPlaceCount> exitsFrom{};  // the program's exits, by the screen left
  uint64_t actions = 0;
};

// Exit codes the soak's host asks of the game to end a run.
inline constexpr int kTimeUpCode = 100;
inline constexpr int kFailedCode = 101;

class Monkey {
 public:
  Monkey(SoakHost& host, const SoakOptions& options, test::Navigator& navigator);

  // A new run of the game begins on `g`; its state is read, never written.
  void StartRun(const Game& g);
  // The host's hook, at the end of every pass.
  void OnPass();
  // When the monkey next acts or looks: an idle pass may move the clock there at once.
  uint64_t NextWake() const;
  // Sees the screen without acting: before an idle pass moves the clock on.
  void Look();
  // The run of the game ended with this exit code or exception text.
  void EndRun(int exitCode);
  void Fail(const std::string& why);

  bool TimeUp() const;
  uint64_t Clock() const { return Now(); }
  const std::optional<std::string>& Failure() const { return failure_; }
  const Tally& Counts() const { return tally_; }
  // Read by the watchdog's thread.
  Place Current() const { return current_.load(std::memory_order_relaxed); }

 private:
  struct Input {
    enum class Kind { Key, Move, Buttons } kind;
    KeyPress key;
    int x = 0, y = 0;  // driver units
    bool left = false, right = false;
  };
  struct Choice {
    double weight;
    std::function<void()> act;
  };

  void Watch(Place place);
  void CheckPictureChanges();
  void ApplyDueInputs();
  void Decide(Place place);
  std::vector<Choice> ChoicesFor(Place place);
  bool Steer(Place place);
  void ChooseCourse();
  void SaveShot(Place place);

  // Inputs, from now on.
  void At(uint64_t delay, const Input& input);
  void Key(const KeyPress& key, uint64_t delay = 0);
  void Type(char c);
  void Press(PcKey key, const KeyModifiers& mods = {});
  void Move(int x, int y, uint64_t delay = 0);  // pixels of the screen
  void Click(int x, int y, bool right = false);
  void ClickIn(const Box& box);
  void ClickOneOf(const std::vector<Box>& boxes);
  bool ClickColour(int colour, int x1, int x2, int y2);
  void ClickShip();
  void RandomClick();
  void RandomMove();
  void Drag();
  void Frenzy();
  void AnyKey();
  void NoiseKey();
  void KeyBurst();
  void TrapKey(int trap);
  void Rest(uint64_t millis);

  double Uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  uint64_t Now() const { return host_.Millis(); }

  SoakHost& host_;
  SoakOptions options_;
  test::Navigator& navigator_;
  const Game* g_ = nullptr;
  std::mt19937_64 rng_;
  std::multimap<uint64_t, Input> inputs_;
  uint64_t nextDecision_ = 0;
  uint64_t restUntil_ = 0;
  PlaceTracker tracker_;
  std::atomic<Place> current_{Place::StartUp};
  uint64_t enteredAt_ = 0;
  std::array<bool, kPlaceCount> shot_{};
  Tally tally_;
  // The picture-change watch.
  uint64_t pictureHash_ = 0;
  uint64_t pictureChangedAt_ = 0;
  uint64_t nextPictureCheck_ = 0;
  // The course of the voyage under way, when it is steered.
  std::optional<test::Navigator::Goal> course_;
  std::optional<std::string> failure_;
};

}  // namespace tw::soak

// The screens of the game as the soak's monkey tells them apart: from the game state where it
// can, from the text grid and the picture where the state cannot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/game_state.h"

namespace tw {
struct Game;
}

namespace tw::soak {

enum class Place {
  StartUp,
  Credits,
  Title,
  Help,
  Briefing,
  Voyage,
  Port,
  PortRepair,
  PortSave,
  PortEarnings,
  Purchase,
  PortDeparture,
  ControlRoom,
  QuitPrompt,
  EngineControls,
  Navigations,
  AttackSystem,
  Arsenal,
  Statistics,
  Periscope,
  GameOver,
  FinalScore,
  Exited,
};
inline constexpr std::size_t kPlaceCount = static_cast<std::size_t>(Place::Exited) + 1;

std::string_view PlaceName(Place place);

// The places a soak is meant to reach; start-up and the exit are only passed through.
bool IsScreen(Place place);
// An invulnerable submarine takes no damage: it is never lost and never needs a repair.
bool ReachableWhenInvulnerable(Place place);

// Tells the screen shown from the last one seen: a port's departure shows the same world map as
// the voyage, so it is told by what came before it and lasts until the picture changes.
class PlaceTracker {
 public:
  Place Observe(const Game& g);
  void Reset() { *this = PlaceTracker(); }

 private:
  // What the last look saw, so that an unchanged screen is not read again.
  struct Seen {
    uint64_t generation = ~uint64_t{0};
    ProgramState state{};
    float panel = 0;
    float panelChoice = 0;
    bool operator==(const Seen&) const = default;
  };
  Seen seen_;
  Place last_ = Place::StartUp;
  uint64_t departureGeneration_ = 0;
};

}  // namespace tw::soak

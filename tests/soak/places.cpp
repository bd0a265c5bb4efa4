#include "soak/places.h"

#include "game/colours.h"
#include "game/game.h"
#include "state/panels.h"

namespace tw::soak {

namespace {

constexpr std::array<std::string_view, kPlaceCount> kNames = {
    "start-up",
    "credits",
    "title",
    "help (How to play)",
    "briefing",
    "voyage",
    "port",
    "port: Repair Sub",
    "port: Save Quest",
    "port: Recieve Earnings",
    "port: Purchase Weapons",
    "port: Leave Port (departure map)",
    "control room (battle)",
    "quit prompt",
    "Engine Controls",
    "Navigations",
    "Attack System",
    "Weapons Arsenal",
    "Sub Statistics",
    "periscope",
    "game over",
    "final score",
    "exit",
};

// Whether the text grid shows `text` from (row, column) on, as the screen shows it.
bool Shows(const Screen& s, int row, int column, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (ShownCharacter(s, row, column + static_cast<int>(i)) != text[i]) return false;
  }
  return true;
}

// Whether the picture shows the colour anywhere in the rectangle, corners included.
bool HasColour(const Screen& s, int colour, int x1, int y1, int x2, int y2) {
  const uint8_t* pixels = s.VisiblePixels();
  for (int y = y1; y <= y2 && y < s.height; ++y) {
    for (int x = x1; x <= x2 && x < s.width; ++x) {
      if (pixels[y * s.width + x] == colour) return true;
    }
  }
  return false;
}

// Whether `text` stands anywhere on the row: the message box centres its line.
bool RowShows(const Screen& s, int row, std::string_view text) {
  for (int column = 1; column + static_cast<int>(text.size()) - 1 <= s.textCols; ++column) {
    if (Shows(s, row, column, text)) return true;
  }
  return false;
}

// The save's message box stands over the port's ledger, which shows around it.
Place InPortOrVoyage(const Screen& s) {
  if (RowShows(s, 10, "Quest Saved") || RowShows(s, 10, "Quest NOT saved")) {
    return Place::PortSave;
  }
  if (Shows(s, 18, 12, "Leave Port")) return Place::Port;
  if (Shows(s, 4, 3, "Repairing sub costs")) return Place::PortRepair;
  if (Shows(s, 4, 3, "$7,205 for every tanker")) return Place::PortEarnings;
  if (Shows(s, 22, 1, " Cash  $")) return Place::Purchase;
  return Place::Voyage;
}

Place AtSea(const Game& g) {
  const Screen& s = g.screen;
  const GameState& st = g.state;
  if (Shows(s, 16, 7, "Do you wish to quit ?")) return Place::QuitPrompt;
  switch (static_cast<int>(st.panel)) {
    case kPanelEngineControls:
      return Place::EngineControls;
    case kPanelAttackSystem:
    case kPanelWeaponFired:
      return Place::AttackSystem;
    case kPanelNavigations:
      return Place::Navigations;
    case kPanelPeriscope:
      return Place::Periscope;
    case kPanelArsenal:
      return Place::Arsenal;
    default:
      break;
  }
  // The control room opens the arsenal and the statistics without a panel of their own; each
  // covers the whole room, the statistics button's colour included (it lies in this box).
  if (Shows(s, 21, 11, "poopy")) return Place::Arsenal;
  if (ChoiceCode(st.panelChoice) == kChoiceStatistics &&
      !HasColour(s, kAttackButtonColour, 60, 50, 167, 110)) {
    return Place::Statistics;
  }
  return Place::ControlRoom;
}

Place FromState(const Game& g) {
  switch (g.state.programState) {
    case ProgramState::Starting:
      return Place::StartUp;
    case ProgramState::Intro:
      return Place::Credits;
    case ProgramState::TitleMenu:
      return Place::Title;
    case ProgramState::Help:
      return Place::Help;
    case ProgramState::Briefing:
      return Place::Briefing;
    case ProgramState::LegSetUp:
      return InPortOrVoyage(g.screen);
    case ProgramState::AtSea:
      return AtSea(g);
    case ProgramState::GameOver:
      return Place::GameOver;
    case ProgramState::FinalScore:
      return Place::FinalScore;
    case ProgramState::Exited:
      return Place::Exited;
  }
  return Place::Exited;
}

}  // namespace

std::string_view PlaceName(Place place) {
  const auto i = static_cast<size_t>(place);
  return i < kNames.size() ? kNames[i] : "unknown";
}

bool IsScreen(Place place) {
  return place != Place::StartUp && place != Place::Exited;
}

bool ReachableWhenInvulnerable(Place place) {
  return place != Place::GameOver && place != Place::PortRepair;
}

Place PlaceTracker::Observe(const Game& g) {
  const Seen now{g.screen.generation, g.state.programState, g.state.panel, g.state.panelChoice};
  if (now == seen_) return last_;
  seen_ = now;
  Place place = FromState(g);
  if (place == Place::Voyage) {
    if (last_ == Place::Port) {
      departureGeneration_ = g.screen.generation;
      place = Place::PortDeparture;
    } else if (last_ == Place::PortDeparture && g.screen.generation == departureGeneration_) {
      place = Place::PortDeparture;
    }
  }
  last_ = place;
  return place;
}

}  // namespace tw::soak

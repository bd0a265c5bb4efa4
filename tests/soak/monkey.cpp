/*
 * Plays the game by random input and notices when the picture stops changing. On every pass OnPass
 * works out which screen is shown, books a change of it, sends the inputs that have come due, and
 * lets Decide pick something new once the queue is empty and the pause is over. What a choice does
 * goes into one queue ordered by the host's clock, so clicks, moves and keys reach the game over
 * later passes. StartRun has to come before the passes of a run and EndRun after them. The tally,
 * the random sequence, the screens already shot and the failure carry over from run to run.
 */
#include "soak/monkey.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "app/flow.h"
#include "game/colours.h"
#include "game/game.h"
#include "host/png_writer.h"
#include "state/sea_area.h"
#include "state/ship_index.h"

namespace tw::soak {

namespace {

// The screens' controls, as each screen lays them out.
constexpr Box kNewQuest = {96, 114, 229, 134, 0};
constexpr Box kContinueQuest = {96, 135, 229, 163, 0};
constexpr Box kHowToPlay = {96, 164, 229, 185, 0};
constexpr Box kPeriscopeTube = {130, 11, 172, 125, 0};
const std::vector<Box> kEngineBoxes = {{117, 143, 147, 185, 0},
                                       {148, 143, 179, 185, 0},
                                       {180, 143, 216, 185, 0},
                                       {217, 143, 256, 185, 0},
                                       {6, 170, 94, 185, 0}};
const std::vector<Box> kNavigationBoxes = {{16, 138, 34, 154, 0}, {35, 138, 53, 154, 0},
                                           {16, 155, 34, 176, 0}, {35, 155, 53, 176, 0},
                                           {16, 177, 34, 195, 0}, {35, 177, 53, 195, 0}};
constexpr Box kWeaponLine = {15, 173, 278, 187, 0};
constexpr Box kFireWeapon = {16, 186, 94, 198, 0};
constexpr Box kChartSea = {4, 4, 316, 136, 0};
const std::vector<Box> kPeriscopeBoxes = {
    {214, 3, 232, 18, 0}, {287, 3, 305, 18, 0}, {18, 174, 37, 191, 0}, {290, 174, 309, 190, 0}};

// The purchase screen asks for the boxes for sale, which leaves out the torpedo's; the arsenal
// takes them all.
std::vector<Box> QuadrantBoxes(bool forSale) {
  std::vector<Box> boxes;
  for (const WeaponQuadrant& q : kWeaponQuadrants) {
    if (!forSale || q.weapon != "Torpedo") boxes.push_back(q.box);
  }
  return boxes;
}

// "Any key" of the game's pauses, without the quit prompt's Y.
constexpr std::string_view kAnyKeys = "abcdefghijklmnopqrstuvwxz0123456789 \r";

constexpr uint64_t kPictureCheckMillis = 1000;
constexpr uint64_t kShotAfterMillis = 1000;  // a screen is shot once it has had time to draw

// Folds the mode, the visible pixels and the palette into 64 bits, one byte at a time. The palette
// counts too, so a fade or a colour cycle over unmoving pixels is still a change.
uint64_t PictureHash(const Screen& s) {
  uint64_t h = 1469598103934665603ull;
  auto add = [&h](uint8_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  add(static_cast<uint8_t>(s.mode));
  const size_t pixels = static_cast<size_t>(s.width * s.height);
  const uint8_t* p = s.VisiblePixels();
  for (size_t i = 0; i < pixels; ++i) add(p[i]);
  for (const Rgb6& c : s.palette) {
    add(c.r);
    add(c.g);
    add(c.b);
  }
  return h;
}

// Watch uses this so that a voyage following straight on a port screen gets no new course; one
// still set, such as a course to the objective, goes on.
bool IsPortScreen(Place p) {
  return p == Place::Port || p == Place::PortRepair || p == Place::PortSave ||
         p == Place::PortEarnings || p == Place::Purchase || p == Place::PortDeparture;
}

// Of the modifiers just Ctrl and Alt are compared, so a trap set on Ctrl with some key also
// matches that key with Ctrl and Shift, or with Caps Lock on.
bool IsTrapKey(const Game& g, const KeyPress& key) {
  for (const KeyTrap& trap : g.events.traps) {
    if (trap.defined && trap.scan == key.scan &&
        trap.shifts == (key.shifts & (kShiftCtrl | kShiftAlt))) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The generator is seeded once for the whole soak, not per run, so each run goes on in the same
// random sequence. The options are copied, but the host and the navigator are held by reference
// and must outlive the monkey.
Monkey::Monkey(SoakHost& host, const SoakOptions& options, test::Navigator& navigator)
    : host_(host), options_(options), navigator_(navigator), rng_(options.seed) {}

// Clears what belongs to one run. Inputs left in the queue would otherwise be pressed in the new
// game, and an old picture time would eat into its limit for standing still. The times start from
// Now() rather than zero, so this works wherever the host's clock stands.
void Monkey::StartRun(const Game& g) {
  g_ = &g;
  inputs_.clear();
  tracker_.Reset();
  current_ = Place::StartUp;
  enteredAt_ = Now();
  nextDecision_ = Now();
  restUntil_ = 0;
  course_.reset();
  pictureHash_ = 0;
  pictureChangedAt_ = Now();
  nextPictureCheck_ = Now();
}

bool Monkey::TimeUp() const {
  return Now() >= options_.seconds * 1000;
}

// The first reason is the one kept; later calls return at once. The quit code lets EndRun tell
// this ending from one the game chose itself.
void Monkey::Fail(const std::string& why) {
  if (failure_) return;
  failure_ = why + " (at " + std::to_string(Now() / 1000) + " s of game clock, on the screen '" +
             std::string(PlaceName(Current())) + "')";
  host_.RequestQuit(kFailedCode);
}

// Watch books a screen's time when it is left, so the last screen's share has to be added here.
// The monkey's own two quit codes stop there, as they are neither an exit of the game nor a fault
// in it.
void Monkey::EndRun(int exitCode) {
  tally_.millis[static_cast<size_t>(Current())] += Now() - enteredAt_;
  enteredAt_ = Now();
  if (exitCode == kTimeUpCode || exitCode == kFailedCode) return;
  if (exitCode != 0) {
    Fail("the game ended with exit code " + std::to_string(exitCode));
    return;
  }
  ++tally_.arrivals[static_cast<size_t>(Place::Exited)];
  // The screen left must be counted before current_ becomes Exited.
  ++tally_.exitsFrom[static_cast<size_t>(Current())];
  current_ = Place::Exited;
}

// The screen is observed before any input goes out, so Decide chooses for what is shown now. It
// waits for an empty queue, which lets a drag or a run of arrows play to its end even when the
// screen changes under it.
void Monkey::OnPass() {
  if (failure_ || !g_) return;
  if (TimeUp()) {
    host_.RequestQuit(kTimeUpCode);
    return;
  }
  const Place place = tracker_.Observe(*g_);
  Watch(place);
  // A screen left within the first second is not marked as shot, so a later visit gets another
  // chance.
  if (!options_.shots.empty() && !shot_[static_cast<size_t>(place)] &&
      Now() - enteredAt_ >= kShotAfterMillis) {
    SaveShot(place);
  }
  CheckPictureChanges();
  ApplyDueInputs();
  if (inputs_.empty() && Now() >= nextDecision_) Decide(place);
}

// Books a screen that an idle pass might otherwise skip over. It sends nothing, but through Watch
// it may set a course and so draw from the random sequence.
void Monkey::Look() {
  if (!failure_ && g_) Watch(tracker_.Observe(*g_));
}

// The earliest of the next picture check, the end of the soak, the next input or decision, and the
// time for a shot. At 5000 ms, with a check due at 5400 and an input at 5120, it gives 5120. A
// time already past gives Now() + 1, so the clock can't be told to stand still.
uint64_t Monkey::NextWake() const {
  uint64_t wake = std::min(nextPictureCheck_, options_.seconds * 1000);
  wake = std::min(wake, inputs_.empty() ? nextDecision_ : inputs_.begin()->first);
  if (!options_.shots.empty()) wake = std::min(wake, enteredAt_ + kShotAfterMillis);
  return std::max(wake, Now() + 1);
}

// Does nothing while the screen stays the same, so OnPass and Look can both call it and a change
// is booked once. The time goes to the screen left, the arrival to the one entered.
void Monkey::Watch(Place place) {
  const Place was = Current();
  if (place == was) return;
  tally_.millis[static_cast<size_t>(was)] += Now() - enteredAt_;
  enteredAt_ = Now();
  current_ = place;
  ++tally_.arrivals[static_cast<size_t>(place)];
  if (options_.trace) {
    std::printf("%9.3f s  %s\n", static_cast<double>(Now()) / 1000.0,
                std::string(PlaceName(place)).c_str());
  }
  // A course is kept through the battles met on the way, until it arrives or the quest ends.
  if (place == Place::Voyage && was != Place::Voyage && !IsPortScreen(was) && !course_) {
    ChooseCourse();
  }
  // A course to a port is fulfilled by any port and dropped there; one to the objective outlasts
  // the call.
  if (place == Place::Port && course_ == test::Navigator::Goal::Port) {
    ++tally_.guided[static_cast<size_t>(Guide::PortReached)];
    course_.reset();
  }
  // No course is asked for here, so a voyage that got there by chance counts as well.
  if (place == Place::FinalScore && was == Place::Voyage) {
    ++tally_.guided[static_cast<size_t>(Guide::ObjectiveReached)];
  }
  if (place == Place::Title || place == Place::GameOver) course_.reset();
}

// Marked before the file is written, so each screen is tried once in the whole soak. The number in
// front sorts the files in the order of Place: the help screen, number 3, becomes
// "03-help__How_to_play_.png".
void Monkey::SaveShot(Place place) {
  shot_[static_cast<size_t>(place)] = true;
  std::string name(PlaceName(place));
  for (char& c : name) {
    // The cast is needed because isalnum is undefined for a negative char.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%02zu-", static_cast<size_t>(place));
  std::vector<uint8_t> scratch;
  const std::filesystem::path path = options_.shots / (prefix + name + ".png");
  WritePalettedPng(path.string(), PresentedPicture(g_->screen, scratch));
}

// A screen whose picture stays the same for long while the monkey works it is stuck.
void Monkey::CheckPictureChanges() {
  // Hashing the whole picture on every pass would be slow, so it is sampled once a second of game
  // clock. A picture that changes and changes back between two samples counts as still.
  if (Now() < nextPictureCheck_) return;
  nextPictureCheck_ = Now() + kPictureCheckMillis;
  const uint64_t hash = PictureHash(g_->screen);
  if (hash != pictureHash_) {
    pictureHash_ = hash;
    pictureChangedAt_ = Now();
    return;
  }
  // Counted from the last sample that differed: with the default limit of 120000 ms, the first
  // check at least 120 s after it fails the run.
  if (Now() - pictureChangedAt_ >= options_.stillLimitMillis) {
    Fail("the picture has not changed for " + std::to_string(options_.stillLimitMillis / 1000) +
         " s of game clock");
  }
}

// Sends everything due up to now, the oldest first. Inputs due at the same millisecond keep the
// order they were queued in, as a multimap guarantees for equal keys.
void Monkey::ApplyDueInputs() {
  while (!inputs_.empty() && inputs_.begin()->first <= Now()) {
    // Copied, because the erase below would leave a reference dangling.
    const Input input = inputs_.begin()->second;
    inputs_.erase(inputs_.begin());
    switch (input.kind) {
      case Input::Kind::Key:
        host_.Press(input.key);
        break;
      case Input::Kind::Move:
        host_.MovePointer(input.x, input.y);
        break;
      case Input::Kind::Buttons:
        host_.SetButtons(input.left, input.right);
        break;
    }
  }
}

// A course comes first, then the invulnerability key on the title, then a weighted draw. Steering
// gets a much shorter pause, so that a long route doesn't use up the soak.
void Monkey::Decide(Place place) {
  ++tally_.actions;
  restUntil_ = 0;
  uint64_t think = static_cast<uint64_t>(Between(80, 900));
  if (Steer(place)) {
    think = static_cast<uint64_t>(Between(10, 60));
  } else if (options_.invulnerable && place == Place::Title && g_->state.invulnerable == 0) {
    TrapKey(kInvulnerabilityTrap);
    ++tally_.guided[static_cast<size_t>(Guide::InvulnerabilityKey)];
  } else {
    const std::vector<Choice> choices = ChoicesFor(place);
    // Draws a point on the line of all weights laid end to end. With weights 1, 0.6 and 0.6 and a
    // draw of 0.7, pick starts at 1.54, falls to 0.54 and then to -0.06, so the second choice
    // acts.
    double total = 0;
    for (const Choice& c : choices) total += c.weight;
    double pick = Uniform() * total;
    for (const Choice& c : choices) {
      pick -= c.weight;
      if (pick < 0) {
        c.act();
        break;
      }
    }
  }
  // The pause starts after the last queued input or the end of a rest, whichever is later. At
  // 10000 ms, with the last input at 10400 and a pause of 300, the next decision comes at 10700.
  const uint64_t busyUntil = inputs_.empty() ? Now() : inputs_.rbegin()->first;
  nextDecision_ = std::max(busyUntil, restUntil_) + think;
}

// Four voyages in ten head for a port, about one in seven for the objective, and the rest are left
// to chance. A draw of 0.5 gives the objective.
void Monkey::ChooseCourse() {
  const double r = Uniform();
  if (r < 0.4) {
    course_ = test::Navigator::Goal::Port;
    ++tally_.guided[static_cast<size_t>(Guide::CourseToPort)];
  } else if (r < 0.55) {
    course_ = test::Navigator::Goal::Objective;
    ++tally_.guided[static_cast<size_t>(Guide::CourseToObjective)];
  } else {
    course_.reset();
  }
}

// A steered voyage: the route's next arrow once the game has taken the last one, with a stray
// key now and then (the route is searched again when one moves the marker off it).
bool Monkey::Steer(Place place) {
  // True means the decision is taken, even if nothing was queued; false hands it back to Decide
  // for a random choice.
  if (!course_ || place != Place::Voyage) return false;
  // While a key is still unread the marker has not moved, and the next arrow would be worked out
  // from the old position.
  if (host_.KeysWaiting() || !g_->events.keys.empty()) return true;
  if (Uniform() < 0.05) {
    NoiseKey();  // a stray key on the way
    return true;
  }
  const GameState& s = g_->state;
  const test::Marker m{static_cast<int>(s.mapCol), static_cast<int>(s.mapRow),
                       static_cast<int>(s.markerX), static_cast<int>(s.markerY)};
  const int key = navigator_.NextKey(m, *course_);
  // The navigator has no arrow to give, so the course is dropped and chance takes over.
  if (key == 0) {
    course_.reset();
    return false;
  }
  Key(KeyPress{0, static_cast<uint8_t>(key), 0});
  return true;
}

std::vector<Monkey::Choice> Monkey::ChoicesFor(Place place) {
  std::vector<Choice> c = {
      {1.0, [this] { NoiseKey(); }},
      {0.6, [this] { RandomClick(); }},
      {0.6, [this] { RandomMove(); }},
      {0.15, [this] { KeyBurst(); }},
      {0.2, [this] { Drag(); }},
      {0.15, [this] { Frenzy(); }},
      {0.5, [this] { Rest(static_cast<uint64_t>(Between(200, 3000))); }},
  };
  auto add = [&c](double weight, std::function<void()> act) {
    c.push_back({weight, std::move(act)});
  };
  auto escape = [this] { Press(PcKey::Escape); };
  // The game's key traps anywhere, now and then: a quest continued keeps them on at sea, where
  // their handlers break into whatever screen is shown. Invulnerability only where it is meant.
  add(0.05, [this] {
    TrapKey(kEndQuestTrap);
    ++tally_.guided[static_cast<size_t>(Guide::EndQuestKey)];
  });
  if (options_.invulnerable) {
    add(0.05, [this] {
      TrapKey(kInvulnerabilityTrap);
      ++tally_.guided[static_cast<size_t>(Guide::InvulnerabilityKey)];
    });
  }
  switch (place) {
    case Place::Credits:
    case Place::Help:
    case Place::Briefing:
    case Place::PortRepair:
    case Place::PortEarnings:
    case Place::PortDeparture:
    case Place::GameOver:
      add(6, [this] { AnyKey(); });
      break;
    case Place::FinalScore:
      add(4, [this] { AnyKey(); });
      break;
    case Place::Title:
      add(5, [this] { ClickIn(kNewQuest); });
      add(3, [this] { ClickIn(kContinueQuest); });
      add(2, [this] { ClickIn(kHowToPlay); });
      add(0.25, escape);
      add(0.6, [this] {
        TrapKey(kEndQuestTrap);
        ++tally_.guided[static_cast<size_t>(Guide::EndQuestKey)];
      });
      break;
    case Place::Voyage:
      add(10, [this] {  // a run of steps one way, each after the pause of the one before
        constexpr PcKey kArrows[] = {PcKey::Up, PcKey::Down, PcKey::Left, PcKey::Right};
        const KeyPress arrow = PcKeyPress(kArrows[Between(0, 3)], {});
        uint64_t t = 0;
        for (int i = Between(1, 12); i > 0; --i) {
          Key(arrow, t);
          t += static_cast<uint64_t>(Between(60, 120));
        }
      });
      add(1, [this] { AnyKey(); });
      break;
    case Place::Port:
      // Leaving is taken less readily than the other options, so that a call tries some.
      add(3, [this] { Press(PcKey::Up); });
      add(4, [this] { Press(PcKey::Down); });
      add(g_->state.portOption == 0 ? 2 : 4, [this] { Press(PcKey::Enter); });
      break;
    case Place::PortSave:
      add(4, [this] { Rest(400); });
      break;
    case Place::Purchase:
      add(6, [this] { ClickOneOf(QuadrantBoxes(true)); });
      add(4, escape);
      break;
    case Place::ControlRoom:
      add(3, [this] { ClickColour(kArsenalButtonColour, 0, 319, 199); });
      // The chart and attack colours are each searched for in a left and a right part of the room,
      // so that either side gets a weight of its own. If the colour isn't there nothing is queued,
      // and the decision costs just its pause.
      add(2, [this] { ClickColour(kChartButtonColour, 0, 167, 199); });
      add(2, [this] { ClickColour(kChartButtonColour, 168, 287, 199); });
      add(2, [this] { ClickColour(kAttackButtonColour, 168, 287, 199); });
      add(1.5, [this] { ClickColour(kAttackButtonColour, 0, 167, 199); });
      add(2, [this] { ClickIn(kPeriscopeTube); });
      add(0.4, escape);
      // The game's own key for a leg won: often on the way to the objective, which lies
      // beyond many fleets.
      add(course_ == test::Navigator::Goal::Objective ? 3 : 0.25, [this] {
        Type('!');
        ++tally_.guided[static_cast<size_t>(Guide::LegWonKey)];
      });
      break;
    case Place::QuitPrompt:
      add(6, [this] { AnyKey(); });
      add(1.5, [this] { Type('y'); });
      break;
    case Place::EngineControls:
    case Place::Navigations:
      // The place is captured by value, as the choice runs after this method has returned.
      add(6, [this, place] {
        ClickOneOf(place == Place::EngineControls ? kEngineBoxes : kNavigationBoxes);
      });
      add(1.5, [this] { ClickIn(kChartSea); });
      add(1, [this] { ClickShip(); });
      add(1, [this] { Type('r'); });
      add(2, escape);
      break;
    case Place::AttackSystem:
      add(3, [this] { ClickIn(kWeaponLine); });
      add(3, [this] { ClickIn(kFireWeapon); });
      add(3, [this] { ClickShip(); });
      add(1, [this] { ClickIn(kChartSea); });
      add(1, [this] { Type('R'); });
      add(2, escape);
      break;
    case Place::Arsenal:
      add(6, [this] { ClickOneOf(QuadrantBoxes(false)); });
      add(3, escape);
      break;
    case Place::Statistics:
      add(4, escape);
      add(1, [this] { AnyKey(); });
      break;
    case Place::Periscope:
      add(6, [this] { ClickOneOf(kPeriscopeBoxes); });
      add(2, escape);
      break;
    // These add nothing of their own, but the shared choices above still apply.
    case Place::StartUp:
    case Place::Exited:
      break;
  }
  return c;
}

// --- Inputs ----------------------------------------------------------------------------

void Monkey::At(uint64_t delay, const Input& input) {
  inputs_.emplace(Now() + delay, input);
}

void Monkey::Key(const KeyPress& key, uint64_t delay) {
  At(delay, Input{Input::Kind::Key, key});
}

// A character without a key on the keyboard is dropped.
void Monkey::Type(char c) {
  if (const std::optional<KeyPress> key = KeyForCharacter(c)) Key(*key);
}

void Monkey::Press(PcKey key, const KeyModifiers& mods) {
  Key(PcKeyPress(key, mods));
}

// Pixels to the driver's units: two a pixel, now and then the odd half pixel.
void Monkey::Move(int x, int y, uint64_t delay) {
  At(delay, Input{Input::Kind::Move, {}, 2 * x + Between(0, 1), y});
}

// Queues a move now, a press after the hover and a release after the hold: with 50 and 100 ms
// these fall at 0, 50 and 150. One button is pressed, the right or the left.
void Monkey::Click(int x, int y, bool right) {
  const auto hover = static_cast<uint64_t>(Between(20, 150));
  const auto hold = static_cast<uint64_t>(Between(40, 250));
  Move(x, y);
  At(hover, Input{Input::Kind::Buttons, {}, 0, 0, !right, right});
  At(hover + hold, Input{Input::Kind::Buttons, {}, 0, 0, false, false});
}

// Strictly inside, as the game's boxes take a click.
void Monkey::ClickIn(const Box& box) {
  // kNewQuest takes x from 97 to 228 and y from 115 to 133. The max below covers a box too thin to
  // have an inside, where the range would otherwise run backwards, which the distribution doesn't
  // allow.
  const int x1 = static_cast<int>(box.x1) + 1, x2 = static_cast<int>(box.x2) - 1;
  const int y1 = static_cast<int>(box.y1) + 1, y2 = static_cast<int>(box.y2) - 1;
  Click(Between(x1, std::max(x1, x2)), Between(y1, std::max(y1, y2)));
}

void Monkey::ClickOneOf(const std::vector<Box>& boxes) {
  // Each box is equally likely whatever its size. The list must not be empty.
  ClickIn(boxes[static_cast<size_t>(Between(0, static_cast<int>(boxes.size()) - 1))]);
}

// A control of the control room, found by its colour: the room reads the pixel above the
// pointer.
bool Monkey::ClickColour(int colour, int x1, int x2, int y2) {
  // Gathers each matching pixel and picks one evenly, so a click can land anywhere on the
  // control's colour. A match at (40, 20) is clicked at (40, 21).
  std::vector<std::pair<int, int>> found;
  const Screen& s = g_->screen;
  // Stops a row short of the bottom, so that the row below a match is still on the screen.
  for (int y = 0; y < std::min(y2, s.height - 1); ++y) {
    for (int x = x1; x <= x2 && x < s.width; ++x) {
      if (s.VisiblePixels()[y * s.width + x] == colour) found.emplace_back(x, y + 1);
    }
  }
  if (found.empty()) return false;
  const auto [x, y] = found[static_cast<size_t>(Between(0, static_cast<int>(found.size()) - 1))];
  Click(x, y);
  return true;
}

// A ship of the fleet on the chart, where a click makes it the target.
void Monkey::ClickShip() {
  const GameState& s = g_->state;
  std::vector<std::pair<int, int>> ships;
  // Slots count from 1. Those with status -1 or outside the sea area are passed over, and with
  // none left the click goes anywhere on the sea.
  for (size_t i = 1; i <= ShipsUpTo(s.shipCount); ++i) {
    if (s.shipStatus[i] == -1 || !InSeaArea(s.shipX[i], s.shipY[i])) continue;
    ships.emplace_back(static_cast<int>(ChartPixel(s.shipX[i])),
                       static_cast<int>(ChartPixel(s.shipY[i])));
  }
  if (ships.empty()) {
    ClickIn(kChartSea);
    return;
  }
  const auto [x, y] = ships[static_cast<size_t>(Between(0, static_cast<int>(ships.size()) - 1))];
  // A little off the mark, so the game's tolerance is tried too: x 100 becomes 98 to 101.
  Click(x + Between(-2, 1), y + Between(-2, 1));
}

void Monkey::RandomClick() {
  Click(Between(0, 319), Between(0, 199), Uniform() < 0.2);
}

void Monkey::RandomMove() {
  const int moves = Between(1, 8);
  for (int i = 0; i < moves; ++i) {
    // The step is drawn anew each time, so a later move may fall due before an earlier one, and
    // the queue sorts them.
    Move(Between(0, 319), Between(0, 199), static_cast<uint64_t>(i * Between(5, 60)));
  }
}

// Pressed, moved about while held, released somewhere else.
void Monkey::Drag() {
  // The running time keeps press, moves and release in order, and the whole drag within 1280 ms.
  uint64_t t = 0;
  Move(Between(0, 319), Between(0, 199));
  t += static_cast<uint64_t>(Between(10, 80));
  At(t, Input{Input::Kind::Buttons, {}, 0, 0, true, false});
  for (int i = Between(2, 10); i > 0; --i) {
    t += static_cast<uint64_t>(Between(5, 100));
    Move(Between(0, 319), Between(0, 199), t);
  }
  t += static_cast<uint64_t>(Between(10, 200));
  At(t, Input{Input::Kind::Buttons, {}, 0, 0, false, false});
}

// Clicks faster than any hand: a press may last a single pass.
void Monkey::Frenzy() {
  uint64_t t = 0;
  for (int i = Between(2, 8); i > 0; --i) {
    Move(Between(0, 319), Between(0, 199), t);
    // May add nothing; the move and the press then share a millisecond and go out in the order
    // queued.
    t += static_cast<uint64_t>(Between(0, 20));
    At(t, Input{Input::Kind::Buttons, {}, 0, 0, true, Uniform() < 0.3});
    t += static_cast<uint64_t>(Between(1, 20));
    At(t, Input{Input::Kind::Buttons, {}, 0, 0, false, false});
    t += static_cast<uint64_t>(Between(1, 30));
  }
}

void Monkey::AnyKey() {
  Type(kAnyKeys[static_cast<size_t>(Between(0, static_cast<int>(kAnyKeys.size()) - 1))]);
}

// Any key of the keyboard with any modifiers, but the game's key traps: those the monkey presses
// only where it means to guide the game.
void Monkey::NoiseKey() {
  // Draws again on a trap key instead of giving up, so each call queues exactly one key.
  while (true) {
    KeyModifiers mods;
    mods.shift = Uniform() < 0.2;
    mods.ctrl = Uniform() < 0.1;
    mods.alt = Uniform() < 0.1;
    mods.capsLock = Uniform() < 0.05;
    mods.numLock = Uniform() < 0.5;
    const auto key = static_cast<PcKey>(Between(0, static_cast<int>(PcKey::Count) - 1));
    const KeyPress press = PcKeyPress(key, mods);
    if (IsTrapKey(*g_, press)) continue;
    Key(press);
    return;
  }
}

// More keys at once than the keyboard buffer holds.
void Monkey::KeyBurst() {
  // None has a delay, so they all fall due together and go out in one pass.
  for (int i = Between(5, 25); i > 0; --i) NoiseKey();
}

// The key the game has set for one of its traps, once it has set one.
void Monkey::TrapKey(int trap) {
  // The scan code and modifiers come from the game's own table, so this follows whatever keys it
  // has set.
  const KeyTrap& t = g_->events.traps[static_cast<size_t>(trap)];
  if (t.defined) Key(KeyPress{0, t.scan, t.shifts});
}

// Queues nothing; Decide reads restUntil_ once the choice has acted and puts the next decision
// after it. Screens and the picture are still watched meanwhile.
void Monkey::Rest(uint64_t millis) {
  restUntil_ = Now() + millis;
}

}  // namespace tw::soak

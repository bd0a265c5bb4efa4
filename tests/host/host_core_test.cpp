// The core every host stands on: which keys a host keeps for itself and what becomes of each
// press, what a recording keeps of them, the pointer inside the driver's limits, and the frame
// composed with the pointer over the picture.
#include "host/host_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case_names.h"
#include "display/screen.h"
#include "host/arrow_pointer.h"
#include "host/pc_keys.h"
#include "host_test_files.h"

namespace tw {
namespace {

// The tables pass bare booleans, so the order matters: shift, ctrl, alt. Mods(false, false, true)
// is Alt alone.
KeyModifiers Mods(bool shift, bool ctrl, bool alt) {
  KeyModifiers m;
  m.shift = shift;
  m.ctrl = ctrl;
  m.alt = alt;
  return m;
}

// The core with counted actions and a clock the test moves.
class CoreHost final : public HostCore {
 public:
  // With no full screen the action is an empty function, which is how the core learns that
  // Alt+Enter is not the host's. The explicit std::function is needed because a lambda and nullptr
  // share no common type. The actions write to counters that are initialised only after the base,
  // so they may run only once construction is over.
  explicit CoreHost(bool hasFullscreen)
      : HostCore({.fullscreen =
                      hasFullscreen ? std::function<void()>([this] { ++fullscreens; }) : nullptr,
                  .mute = [this] { ++mutes; },
                  .screenshot = [this] { ++screenshots; },
                  .volume = [this](int step) { volumeSteps.push_back(step); }}) {}
  // Finishes the recording while Millis() still reaches this class; from the base's destructor a
  // virtual call would no longer get here. The tests rely on this by ending the host's scope
  // before they read the file.
  ~CoreHost() override { FinishRecording(); }

  // A pass is one millisecond, though the tests below set `now` directly.
  void Pass() override { ++now; }
  uint64_t Millis() const override { return now; }
  double TimeOfDay() const override { return 0; }
  bool HasPointer() const override { return true; }
  std::optional<int> QuitRequested() const override { return std::nullopt; }
  void AttachAudio(AudioSource*) override {}
  void LockAudio() override {}
  void UnlockAudio() override {}

  using HostCore::FrameKeyFor;
  using HostCore::MovePointer;
  using HostCore::RecordPointer;
  using HostCore::RecordTo;
  using HostCore::SetLeftButton;
  using HostCore::TakeKey;

  uint64_t now = 0;
  int fullscreens = 0;
  int mutes = 0;
  int screenshots = 0;
  // Signed steps in the order they came: F9 adds -10, F10 adds 10.
  std::vector<int> volumeSteps;
};

// The leading string of each row goes to the base as the case's name. An `expected` of nullopt
// means the press is not a host key.
struct HostKeyCase : test::Case<HostKeyCase> {
  PcKey key;
  KeyModifiers mods;
  std::optional<HostKey> expected;
};

class HostKeyTest : public ::testing::TestWithParam<HostKeyCase> {};

// HostKeyOf sees only the finished press, not the PcKey, so character, scan code and modifiers
// must be enough to tell the keys apart.
TEST_P(HostKeyTest, OnlyAltEnterF9F10F11AndF12AreTheHosts) {
  const HostKeyCase& c = GetParam();
  EXPECT_EQ(HostKeyOf(PcKeyPress(c.key, c.mods)), c.expected);
}

// Enter counts only with Alt, and Ctrl held as well changes nothing. F9 and F10 work with Shift or
// Alt but give way to Ctrl, which leaves Ctrl+F10 to the game.
INSTANTIATE_TEST_SUITE_P(
    Keys, HostKeyTest,
    ::testing::Values(
        HostKeyCase{"alt enter", PcKey::Enter, Mods(false, false, true), HostKey::Fullscreen},
        HostKeyCase{"alt pad enter", PcKey::PadEnter, Mods(false, false, true),
                    HostKey::Fullscreen},
        HostKeyCase{"ctrl alt enter", PcKey::Enter, Mods(false, true, true), HostKey::Fullscreen},
        HostKeyCase{"enter", PcKey::Enter, {}, std::nullopt},
        HostKeyCase{"ctrl enter", PcKey::Enter, Mods(false, true, false), std::nullopt},
        HostKeyCase{"alt m", PcKey::M, Mods(false, false, true), std::nullopt},
        HostKeyCase{"f11", PcKey::F11, {}, HostKey::Mute},
        HostKeyCase{"shift f11", PcKey::F11, Mods(true, false, false), HostKey::Mute},
        HostKeyCase{"f12", PcKey::F12, {}, HostKey::Screenshot},
        HostKeyCase{"alt f12", PcKey::F12, Mods(false, false, true), HostKey::Screenshot},
        HostKeyCase{"f9", PcKey::F9, {}, HostKey::VolumeDown},
        HostKeyCase{"shift f9", PcKey::F9, Mods(true, false, false), HostKey::VolumeDown},
        HostKeyCase{"ctrl f9", PcKey::F9, Mods(false, true, false), std::nullopt},
        HostKeyCase{"f10", PcKey::F10, {}, HostKey::VolumeUp},
        HostKeyCase{"alt f10", PcKey::F10, Mods(false, false, true), HostKey::VolumeUp},
        HostKeyCase{"ctrl f10 the games end quest key", PcKey::F10, Mods(false, true, false),
                    std::nullopt},
        HostKeyCase{"f8", PcKey::F8, {}, std::nullopt}),
    test::CaseNames());

// One press on a fresh host, so the expected action counts are 0 or 1. Answered goes with a host
// action that is recorded, ByHostOnly with a press that leaves no line.
struct TakeCase : test::Case<TakeCase> {
  bool hostHasFullscreen;
  KeyPress press;
  bool repeat;
  KeyTaken taken;
  int fullscreens, mutes, screenshots;
  bool recorded;  // and, when for the game, queued
};

class TakeKeyTest : public ::testing::TestWithParam<TakeCase> {};

// Each press lands in one place: the host's action, the game's queue, or nowhere (a host key
// held down); a recording keeps what a replay must see again, never the window's full screen.
TEST_P(TakeKeyTest, APressGoesToTheHostOrTheGameAndTheRecordingKeepsWhatAReplayNeeds) {
  const TakeCase& c = GetParam();
  const test::TempDir dir;
  {
    // This scope destroys the host, and so finishes the recording, before the file is read. The
    // folder is declared outside it and outlives both.
    CoreHost host(c.hostHasFullscreen);
    host.RecordTo((dir / "rec.script").string(), 3);
    host.now = 40;
    EXPECT_EQ(host.TakeKey(c.press, c.repeat), c.taken);
    EXPECT_EQ(host.fullscreens, c.fullscreens);
    EXPECT_EQ(host.mutes, c.mutes);
    EXPECT_EQ(host.screenshots, c.screenshots);
    const std::optional<KeyPress> queued = host.NextKey();
    // An empty queue reads as a default KeyPress, so one comparison covers both outcomes. The next
    // check shows that the press was not queued twice.
    EXPECT_EQ(queued.value_or(KeyPress{}), c.taken == KeyTaken::ForGame ? c.press : KeyPress{});
    EXPECT_FALSE(host.NextKey().has_value());
  }
  const std::vector<std::string> lines = test::ReadLines(dir / "rec.script");
  const std::string keyLine = "key " + KeyScriptName(c.press);
  // Compares presence with `recorded` in both directions, so a line that should not be there fails
  // as well.
  EXPECT_EQ(std::find(lines.begin(), lines.end(), keyLine) != lines.end(), c.recorded) << keyLine;
}

const KeyPress kAltEnter = PcKeyPress(PcKey::Enter, Mods(false, false, true));
const KeyPress kF11 = PcKeyPress(PcKey::F11, {});
const KeyPress kShiftF12 = PcKeyPress(PcKey::F12, Mods(true, false, false));
const KeyPress kLetterA = PcKeyPress(PcKey::A, {});

// Full screen acts without being recorded, while mute and screenshot act and are recorded. Holding
// a host key neither acts nor records, but a held letter is queued and recorded like a first
// press. Without full screen, Alt+Enter becomes an ordinary game key.
INSTANTIATE_TEST_SUITE_P(
    Presses, TakeKeyTest,
    ::testing::Values(
        TakeCase{"alt enter in a window", true, kAltEnter, false, KeyTaken::ByHostOnly, 1, 0, 0,
                 false},
        TakeCase{"alt enter held in a window", true, kAltEnter, true, KeyTaken::ByHostOnly, 0, 0, 0,
                 false},
        TakeCase{"alt enter without full screen", false, kAltEnter, false, KeyTaken::ForGame, 0, 0,
                 0, true},
        TakeCase{"f11", true, kF11, false, KeyTaken::Answered, 0, 1, 0, true},
        TakeCase{"f11 held", true, kF11, true, KeyTaken::ByHostOnly, 0, 0, 0, false},
        TakeCase{"shift f12", false, kShiftF12, false, KeyTaken::Answered, 0, 0, 1, true},
        TakeCase{"a letter", true, kLetterA, false, KeyTaken::ForGame, 0, 0, 0, true},
        TakeCase{"a letter held", true, kLetterA, true, KeyTaken::ForGame, 0, 0, 0, true}),
    test::CaseNames());

// F9 and F10 step the volume and are recorded, as F11 is; held down they step nothing; Ctrl+F10
// stays the game's, queued for it.
TEST(HostCoreTest, F9AndF10StepTheVolumeAndCtrlF10StaysTheGames) {
  const test::TempDir dir;
  const KeyPress ctrlF10 = PcKeyPress(PcKey::F10, Mods(false, true, false));
  {
    CoreHost host(true);
    host.RecordTo((dir / "rec.script").string(), 3);
    EXPECT_EQ(host.TakeKey(PcKeyPress(PcKey::F9, {})), KeyTaken::Answered);
    EXPECT_EQ(host.TakeKey(PcKeyPress(PcKey::F10, {})), KeyTaken::Answered);
    EXPECT_EQ(host.TakeKey(PcKeyPress(PcKey::F10, {}), true), KeyTaken::ByHostOnly);
    EXPECT_EQ(host.TakeKey(ctrlF10), KeyTaken::ForGame);
    EXPECT_EQ(host.volumeSteps, (std::vector<int>{-10, 10}));
    EXPECT_EQ(host.NextKey(), ctrlF10);
    EXPECT_FALSE(host.NextKey().has_value());
  }
  const std::vector<std::string> lines = test::ReadLines(dir / "rec.script");
  // The clock stays at 0, so no wait line comes between the keys or after them, and the last three
  // lines are the keys. The held F10 has left none.
  const std::vector<std::string> keys(lines.end() - 3, lines.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"key F9", "key F10", "key Ctrl+F10"}));
}

// F11 sits between the letters to show that a key taken by the host leaves no gap in the game's
// queue.
TEST(HostCoreTest, KeysReachTheGameInTheOrderPressed) {
  CoreHost host(true);
  for (PcKey key : {PcKey::Q, PcKey::F11, PcKey::W, PcKey::E}) host.TakeKey(PcKeyPress(key, {}));
  for (PcKey key : {PcKey::Q, PcKey::W, PcKey::E}) {
    EXPECT_EQ(host.NextKey(), PcKeyPress(key, {}));
  }
  EXPECT_FALSE(host.NextKey().has_value());
}

// A warp stays on the screen and inside the limits; a move from the player or the script keeps
// to the limits; new limits pull the pointer in at once.
TEST(HostCoreTest, ThePointerKeepsToTheScreenAndTheDriversLimits) {
  CoreHost host(true);
  // The pointer starts in the middle of a space 640 wide and 200 high, two steps across for each
  // picture pixel.
  EXPECT_EQ(host.Pointer().x, 320);
  EXPECT_EQ(host.Pointer().y, 100);
  host.WarpPointer(-5, 900);
  EXPECT_EQ(host.Pointer().x, 0);
  EXPECT_EQ(host.Pointer().y, 199);
  // The limits are left, top, right, bottom. No move follows, yet (0, 199) becomes (1, 196).
  host.LimitPointer({1, 1, 630, 196});
  EXPECT_EQ(host.Pointer().x, 1);
  EXPECT_EQ(host.Pointer().y, 196);
  host.MovePointer({700, 0});
  EXPECT_EQ(host.Pointer().x, 630);
  EXPECT_EQ(host.Pointer().y, 1);
  // This point is on the screen but outside the limits, so the limits decide.
  host.WarpPointer(639, 199);
  EXPECT_EQ(host.Pointer().x, 630);
  EXPECT_EQ(host.Pointer().y, 196);
}

TEST(HostCoreTest, ARecordingKeepsThePointerAtTheMillisecondItChanged) {
  const test::TempDir dir;
  {
    CoreHost host(true);
    host.RecordTo((dir / "rec.script").string(), 9);
    host.now = 250;
    // Scripts count x in picture pixels, so 101 is written as 50.5; y is written unchanged.
    host.MovePointer({101, 50});
    host.SetLeftButton(true);
    host.RecordPointer();
    host.now = 300;
    host.RecordPointer();  // nothing changed: nothing written
  }
  const std::vector<std::string> lines = test::ReadLines(dir / "rec.script");
  // Starts at the seed line and ignores what stands before it. The move and the press share one
  // wait because both came at 250. The closing wait is 300 - 250 = 50 ms, so a replay lasts as
  // long as the recording.
  const std::vector<std::string> tail(lines.end() - 5, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"seed 9", "wait 0.250", "move 50.5 50", "press",
                                            "wait 0.050"}));
}

// A hidden pointer is no part of the frame: moving it asks for no new frame.
TEST(HostCoreTest, TheFrameChangesWithTheShownPointerOnly) {
  // Equal keys mean the frame already shown can stay. The pointer's position counts only while it
  // is shown, and the window's size always does: 961 wide differs from 960.
  CoreHost host(true);
  Screen screen;
  host.AttachScreen(&screen);
  const FrameKey hidden = host.FrameKeyFor(960, 720);
  host.WarpPointer(10, 10);
  EXPECT_EQ(host.FrameKeyFor(960, 720), hidden);
  host.ShowPointer(true);
  const FrameKey shown = host.FrameKeyFor(960, 720);
  EXPECT_NE(shown, hidden);
  host.WarpPointer(12, 10);
  EXPECT_NE(host.FrameKeyFor(960, 720), shown);
  EXPECT_NE(host.FrameKeyFor(961, 720), host.FrameKeyFor(960, 720));
  ++screen.generation;
  EXPECT_NE(host.FrameKeyFor(961, 720), shown);
}

TEST(FrameComposerTest, ThePointersTipIsDrawnWhereTheDriverHasIt) {
  Screen screen;
  SetMode(screen, 13);
  FillBox(screen, 0, 0, 319, 199, 4);
  FrameComposer composer;
  // The pointer is given in the driver's 640-wide units and not in window pixels, so (100, 50)
  // falls on picture pixel (50, 50), index 50 * 320 + 50 = 16050.
  const Picture picture = composer.Compose(FrameKeyOf(&screen, true, {100, 50}, 960, 720));
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  EXPECT_EQ(picture.pixels[50 * 320 + 50], 4) << "the pointer is never drawn into the picture";
  const std::vector<uint32_t>& rgb = composer.Rgb();
  EXPECT_EQ(rgb[50 * 320 + 50], kPointerOutline) << "the tip, at x 100 / 2";
  // The pixels to the left and above are free of the outline, so the arrow's tip is exactly at the
  // pointer and not merely near it.
  EXPECT_NE(rgb[50 * 320 + 49], kPointerOutline);
  EXPECT_NE(rgb[49 * 320 + 50], kPointerOutline);
  const Picture bare = composer.Compose(FrameKeyOf(&screen, false, {100, 50}, 960, 720));
  // The same composer must remove the pointer it drew before. The screen is one flat colour, so
  // the pixel has to match the corner again.
  EXPECT_EQ(composer.Rgb()[50 * 320 + 50], composer.Rgb()[0]);
  EXPECT_EQ(bare.width, 320);
}

// A host may compose before a screen is attached. The frame then still has the full 320 x 200
// size, and its black is opaque, with the high byte at 0xFF.
TEST(FrameComposerTest, WithoutAScreenTheFrameIsBlack) {
  FrameComposer composer;
  const Picture picture = composer.Compose(FrameKeyOf(nullptr, false, {}, 960, 720));
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 200);
  EXPECT_EQ(composer.Rgb(), std::vector<uint32_t>(320 * 200, 0xFF000000u));
}

}  // namespace
}  // namespace tw

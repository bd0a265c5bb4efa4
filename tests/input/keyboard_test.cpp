// The keys the game reads by name are the ones the PC keyboard gives for those keys.
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <optional>

#include "case_names.h"
#include "fake_host.h"
#include "game/game.h"
#include "host/pc_keys.h"

namespace tw {
namespace {

struct NamedKeyCase : test::Case<NamedKeyCase> {
  PcKey pressed;
  KeyModifiers mods;
  Key named;
};

class NamedKeyTest : public ::testing::TestWithParam<NamedKeyCase> {};

TEST_P(NamedKeyTest, ReadsAsTheKeyPressed) {
  const NamedKeyCase& c = GetParam();
  FakeHost host;
  Game g{host};
  host.keys = {PcKeyPress(c.pressed, c.mods)};
  HostPass(g);
  EXPECT_EQ(ReadKey(g), c.named);
  EXPECT_EQ(ReadKey(g), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NamedKeyTest,
    ::testing::Values(NamedKeyCase{"Escape", PcKey::Escape, {}, kEscapeKey},
                      NamedKeyCase{"Enter", PcKey::Enter, {}, kEnterKey},
                      NamedKeyCase{"the keypad's Enter", PcKey::PadEnter, {}, kEnterKey},
                      NamedKeyCase{"Up", PcKey::Up, {}, kUpKey},
                      NamedKeyCase{"Left", PcKey::Left, {}, kLeftKey},
                      NamedKeyCase{"Right", PcKey::Right, {}, kRightKey},
                      NamedKeyCase{"Down", PcKey::Down, {}, kDownKey},
                      NamedKeyCase{"the keypad's 8 without Num Lock", PcKey::Pad8, {}, kUpKey},
                      NamedKeyCase{"Shift and Up", PcKey::Up, {.shift = true}, kUpKey},
                      NamedKeyCase{"Y", PcKey::Y, {.shift = true}, CharacterKey('Y')}),
    test::CaseNames());

// A key press without character or scan code (a script's "keycode 0 0") is still a key: a pause
// that waits for any key ends on it.
TEST(ReadKeyTest, AKeyOfNoCodesIsStillAKey) {
  FakeHost host;
  Game g{host};
  host.keys = {KeyPress{0, 0, 0}};
  HostPass(g);
  EXPECT_EQ(ReadKey(g), ScanKey(0));
  host.keys = {KeyPress{0, 0, 0}};
  EXPECT_EQ(WaitKey(g), ScanKey(0));
}

}  // namespace
}  // namespace tw

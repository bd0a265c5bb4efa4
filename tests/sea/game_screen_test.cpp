// Palette fades, the grey ramp by day and night, and the help pages' colour ramps.
#include "sea/game_screen.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "game/fades.h"
#include "game/game.h"

namespace tw {
namespace {

// Each palette entry is checked in two places, the running fade level in the game state and the
// six-bit colour on the screen, because a fade can leave the two a step apart.
struct GameScreenTest : ::testing::Test {
  FakeHost host;
  Game g{host};
  const std::array<float, 3>& Levels(int i) { return g.state.fadeLevel[static_cast<size_t>(i)]; }
  Rgb6 Shown(int i) { return g.screen.palette[static_cast<size_t>(i)]; }
  static Rgb6 Grey(int v) {
    const auto c = static_cast<uint8_t>(v);
    return {c, c, c};
  }
};

TEST_F(GameScreenTest, FadingDownFromBlackWritesBlackAndChangesNothing) {
  FadeColor(g, 5, 5, 0);
  EXPECT_EQ(Levels(5)[0], 0);
  EXPECT_EQ(Shown(5), Grey(0));
}

// From level 0 the fade ends at 31, but the palette was last written one step earlier, at 30.
TEST_F(GameScreenTest, ThePaletteShowsTheLevelsFromBeforeTheLastStep) {
  FadeColor(g, 30, 30, 127);
  EXPECT_EQ(Levels(30)[1], 31);
  EXPECT_EQ(Shown(30), Grey(30));
}

TEST_F(GameScreenTest, TheGreyRampByDayAndByNight) {
  struct Case {
    float timeOfDay;
    int level;  // of entry n: a n + b
    int levelBase;
    int shownBase;
  };
  // Entry 30 ends at level 62 by day and shows 61; by night it ends at 31 and shows 32, so the
  // palette trails from below by day and from above by night.
  for (const Case& c : {Case{2, 2, 2, 1}, Case{1, 1, 1, 2}}) {
    FakeHost h;
    Game game{h};
    game.state.timeOfDay = c.timeOfDay;
    // As at the first leg of a new quest: brightened by the quest's start, darkened by the leg.
    for (float i = 1; i <= 30; ++i) FadeColor(game, i, i, 127);
    // The ramp starts from whatever levels it finds, so the brightening has to be undone before
    // the draw.
    for (float i = 1; i <= 30; ++i) FadeColor(game, i, i, 0);
    DrawGameScreen(game);
    EXPECT_EQ(game.state.greyRampSet, 1);
    for (int n = 1; n <= 30; ++n) {
      EXPECT_EQ(game.state.fadeLevel[static_cast<size_t>(n)][2], c.level * n + c.levelBase) << n;
      EXPECT_EQ(game.screen.palette[static_cast<size_t>(n)], Grey(c.level * n + c.shownBase))
          << "night " << (c.timeOfDay == 1) << " entry " << n;
    }
  }
}

TEST_F(GameScreenTest, ASecondRampWithoutDarkeningWrapsInsteadOfClamping) {
  g.state.timeOfDay = 2;
  DrawGameScreen(g);
  ASSERT_EQ(Levels(30)[0], 62);
  // Clearing the flag makes the next draw build the ramp again on top of level 62. Entry 30
  // reaches 93, and the palette gets the step before it, 92, which wraps to 92 - 64 = 28.
  g.state.greyRampSet = 0;
  DrawGameScreen(g);
  EXPECT_EQ(Levels(30)[0], 93);
  EXPECT_EQ(Shown(30), Grey(28));
}

TEST_F(GameScreenTest, ABuiltRampIsLeftAlone) {
  // A rebuilt ramp would turn entry 7 grey and raise its levels, so surviving red and a zero level
  // show it was skipped.
  g.state.greyRampSet = 1;
  SetPalette(g.screen, 7, 63);
  DrawGameScreen(g);
  EXPECT_EQ(Shown(7), (Rgb6{63, 0, 0}));
  EXPECT_EQ(Levels(7)[0], 0);
}

TEST_F(GameScreenTest, TheTubeBrightensTowardTheMiddle) {
  g.state.greyRampSet = 1;
  DrawGameScreen(g);
  struct Case {
    int x, colour;
  };
  const Case cases[] = {{135, 4}, {137, 6}, {146, 14}, {147, 14}, {156, 14}, {159, 12}, {168, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetPixel(g.screen, c.x, 50), c.colour) << c.x;
  }
  EXPECT_EQ(GetPixel(g.screen, 135, 115), 0);
}

// A lit channel holds the entry number modulo 64: 126 gives 62, 252 gives 60, and 64 and 128 come
// out black. Entry 253 lies past the ramps and keeps its default colour.
TEST_F(GameScreenTest, TheHelpRampsWrapModulo64) {
  SetRampPalette(g);
  EXPECT_EQ(Shown(1), (Rgb6{1, 0, 0}));
  EXPECT_EQ(Shown(64), (Rgb6{0, 0, 0}));
  EXPECT_EQ(Shown(126), (Rgb6{62, 0, 62}));
  EXPECT_EQ(Shown(127), (Rgb6{0, 0, 63}));
  EXPECT_EQ(Shown(128), (Rgb6{0, 0, 0}));
  EXPECT_EQ(Shown(190), (Rgb6{62, 0, 62}));
  EXPECT_EQ(Shown(252), (Rgb6{60, 0, 60}));
  EXPECT_EQ(Shown(253), kDefaultPalette256[253]);
}

}  // namespace
}  // namespace tw

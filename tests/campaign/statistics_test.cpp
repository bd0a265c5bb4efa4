// The statistics screen: leaving it by Escape, the loss of the submarine while it is shown, and
// what it draws (the map in the game's colours, the emblem and the pictures moved right, the
// figures in their colours).
#include "campaign/statistics.h"

#include <gtest/gtest.h>


#include "app/play_folder_fixture.h"
#include "assets/font.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "input/mouse.h"
#include "screen_fixture.h"

namespace tw {
namespace {

class StatisticsTest : public test::ScreenTest {
 protected:
  StatisticsTest() : ScreenTest(5000) {}
};

TEST_F(StatisticsTest, EscapeAtOnceReturnsAfterOnePass) {
  host.Type('\x1b');
  StatisticsScreen(g);
  EXPECT_EQ(host.passes, 1u);
  EXPECT_EQ(g.state.voyageEnd, 0);
  EXPECT_TRUE(host.pointerShown);
}

// Other keys and clicks do nothing; only Escape or the loss of the submarine ends the screen.
TEST_F(StatisticsTest, OnlyEscapeOrALossEndsIt) {
  struct Case {
    float damage;           // at entry
    float damageAtPass100;  // as the tick might make it while the screen is shown
    uint64_t passes;
    float voyageEnd;
  };
  const Case cases[] = {
      {100, 100, 1, 2},  // lost before the screen opened: it returns at once
      {99, 99, 300, 0},  // at 99 it stays until Escape
      {50, 100, 100, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    FakeHost h;
    Game game{h};
    MouseInit(game);
    game.state.subDamage = c.damage;
    h.onPass = [&c, &game](FakeHost& fh) {
      if (fh.passes == 10) fh.Type('a');
      if (fh.passes == 20) fh.pointer = {100, 100, true, false};
      if (fh.passes == 100) game.state.subDamage = c.damageAtPass100;
      if (fh.passes == 300) fh.Type('\x1b');
      if (fh.passes > 1000) fh.quit = 1;
    };
    StatisticsScreen(game);
    EXPECT_EQ(h.passes, c.passes);
    EXPECT_EQ(game.state.voyageEnd, c.voyageEnd);
  }
}

class DrawStatisticsTest : public ::testing::Test {
 protected:
  DrawStatisticsTest() {
    LoadNewQuestDefaults(g.state);
    LoadFont(g);
  }

  test::PlayFolder folder{test::PlayFolder::Files::Built};
  FakeHost host;
  Game g{host, folder.Data()};
};

// The map keeps the game's palette, the emblem stands 50 pixels right of where the arsenal
// draws it, and the heading is written in its green.
TEST_F(DrawStatisticsTest, DrawsOverTheMapInTheGamesColours) {
  SetPalette(g.screen, 1, 5 * 65536 + 5 * 256 + 5);  // as the grey ramp leaves it
  g.screen.textColour = 31;
  DrawStatistics(g);
  EXPECT_EQ(g.state.keepPalette, 0);
  EXPECT_EQ(g.screen.palette[1], (Rgb6{5, 5, 5}));
  EXPECT_FALSE(g.screen.windowOn);
  EXPECT_EQ(test::At(g.screen, 80, 100), 243);  // the emblem's innermost disc
  int heading = 0;
  for (int y = 23; y <= 31; ++y) {
    for (int x = 115; x <= 205; ++x) heading += test::At(g.screen, x, y) == 48;
  }
  EXPECT_GT(heading, 60);
  // The map's land and sea fill the screen where nothing is drawn over them.
  EXPECT_NE(test::At(g.screen, 319, 0), 0);
}

}  // namespace
}  // namespace tw

// The final score: the figure's crossing in scene 1, the emblem's frames and pace on the pages
// of mode 7, the zoom onto the objective with the bursts over the target, and the last key.
#include "campaign/final_score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "app/play_folder_fixture.h"
#include "assets/pictures.h"
#include "base/rounding.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "input/events.h"

namespace tw {
namespace {

constexpr int kObjective = 11;

bool IsFigureColour(int c) {
  return c == 2 || c == 5 || c == 6 || c == 104;
}

class FinalScoreTest : public ::testing::Test {
 protected:
  FinalScoreTest() { LoadNewQuestDefaults(g.state); }

  // Runs `watch` at the end of every pass in which the screen changed.
  template <class Watch>
  void OnChange(Watch watch) {
    host.onPass = [this, watch, seen = uint64_t{0}](FakeHost& h) mutable {
      if (h.passes > 40000) h.quit = 1;  // a scene that never ends fails, not hangs
      if (g.screen.generation == seen) return;
      seen = g.screen.generation;
      watch(h);
    };
  }

  FakeHost host;
  Game g{host};
};

class FinalScoreEmptyFilesTest : public FinalScoreTest {
 protected:
  FinalScoreEmptyFilesTest() { g.data = folder.Data(); }
  test::PlayFolder folder{test::PlayFolder::Files::Empty};
};

class FinalScoreBuiltFilesTest : public FinalScoreTest {
 protected:
  FinalScoreBuiltFilesTest() { g.data = folder.Data(); }
  test::PlayFolder folder{test::PlayFolder::Files::Built};
};

// X from 190 down to -4 by 2, Y from 204 up by a quarter before each frame: the bottom of the
// tube is drawn on row Y (clipped to the screen) and its right side on column X + 1.
TEST_F(FinalScoreEmptyFilesTest, TheFigureMovesTwoLeftAndAQuarterUpAFrameOver98Frames) {
  struct Frame {
    int bottomRow = -1;
    int rightColumn = -1;
    uint64_t shownAt = 0;
  };
  std::vector<Frame> frames;
  std::vector<int> last;  // where the figure's pixels were when the screen last changed
  OnChange([&](FakeHost& h) {
    Frame f{-1, -1, h.Millis()};
    std::vector<int> figure;
    for (int y = 150; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int c = test::At(g.screen, x, y);
        if (IsFigureColour(c)) figure.push_back(y * 320 + x);
        if (c == 2 && y >= f.bottomRow) {
          f.rightColumn = y > f.bottomRow ? x : std::max(f.rightColumn, x);
          f.bottomRow = y;
        }
      }
    }
    // Each frame is erased and the next drawn between two passes: a frame is a new place.
    if (!figure.empty() && figure != last) frames.push_back(f);
    last = figure;
  });
  ShowScoreScene(g);
  ASSERT_EQ(frames.size(), 98u);
  for (size_t n = 0; n < frames.size(); ++n) {
    SCOPED_TRACE(n);
    const int x = 190 - 2 * static_cast<int>(n);
    const double y = 204 - 0.25 * static_cast<double>(n + 1);
    if (x + 1 >= 0) {
      EXPECT_EQ(frames[n].rightColumn, x + 1);
      EXPECT_EQ(frames[n].bottomRow, std::min(199L, RoundHalfEven(y)));
    }
    if (n > 0) {
      // About ten frames a second: each waits a tenth of a second on the game's clock.
      const uint64_t gap = frames[n].shownAt - frames[n - 1].shownAt;
      EXPECT_GE(gap, 100u);
      EXPECT_LE(gap, 115u);
    }
  }
  // The last frame stood 24.5 pixels higher than the start, and it is erased too.
  EXPECT_EQ(RoundHalfEven(204 - 0.25 * 98), 180);
  for (int c : {2, 5, 6, 104}) EXPECT_EQ(test::CountColour(g.screen, c), 0) << c;
  EXPECT_EQ(test::At(g.screen, 160, 195), 177);
  EXPECT_EQ(test::At(g.screen, 160, 120), 192 + 4 * (120 % 2));  // the striped far sea
}

// The first picture paints the night sky over whatever the screen held above the horizon (the
// voyage's map, or black after the end-quest key), round the city and under the score.
TEST_F(FinalScoreBuiltFilesTest, TheSeascapesSkyCoversWhatWasThere) {
  DrawWorldMap(g);
  ShowScoreScene(g);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(test::At(g.screen, x, y), 176) << x << "," << y;
  }
  EXPECT_EQ(test::At(g.screen, 300, 60), 176);
  EXPECT_EQ(test::At(g.screen, 5, 80), 176);
}

TEST(EmblemAngleTest, TurnsAQuarterAFrameAndNeverReaches360) {
  const std::pair<int16_t, int16_t> turns[] = {{0, 90}, {90, 180}, {180, 270}, {270, 0}};
  for (const auto& [from, to] : turns) EXPECT_EQ(NextEmblemAngle(from), to) << from;
  std::set<int16_t> seen;
  int16_t angle = 0;
  for (int frame = 0; frame < 70; ++frame) seen.insert(angle = NextEmblemAngle(angle));
  EXPECT_EQ(seen, (std::set<int16_t>{0, 90, 180, 270}));
}

// Seventy frames, each drawn on page 1 over the empty page 2 and copied to the page shown, at
// 30 frames a second; the emblem ends far larger than it began.
TEST_F(FinalScoreEmptyFilesTest, TheEmblemShowsSeventyGrowingFramesAtThirtyASecond) {
  std::vector<int> yellowShown;
  std::vector<uint8_t> last;
  OnChange([&](FakeHost&) {
    const std::vector<uint8_t>& page = g.screen.pages[0];
    if (g.screen.mode != 7 || page == last) return;
    last = page;
    int yellow = 0;
    for (uint8_t p : page) yellow += p == 14;
    if (yellow > 0) yellowShown.push_back(yellow);
  });
  const uint64_t start = host.Millis();
  ShowEmblemScene(g);
  EXPECT_EQ(host.Millis() - start, 70 * 1000 / 30);
  ASSERT_EQ(yellowShown.size(), 70u);
  EXPECT_GT(yellowShown.back(), 50 * yellowShown.front());
  EXPECT_EQ(g.screen.mode, 7);
  EXPECT_EQ(g.screen.visiblePage, 0);
  EXPECT_EQ(g.screen.activePage, 1);
  for (uint8_t p : g.screen.pages[2]) ASSERT_EQ(p, 0);
}

// The last of the twenty zoom steps shows the objective in the middle of the screen; the
// shrunk picture and the bursts then stay within the middle and leave the map round it alone.
TEST_F(FinalScoreBuiltFilesTest, TheZoomEndsOnTheObjectiveAndTheBurstsFallOnTheTarget) {
  std::vector<uint8_t> zoomed;
  int zoomSteps = 0;
  OnChange([&](FakeHost&) {
    if (test::CountColour(g.screen, 22) > 0) return;  // the target's line is drawn after it
    if (g.screen.pages[0] != zoomed) ++zoomSteps;
    zoomed = g.screen.pages[0];
  });
  host.onPass = [inner = host.onPass](FakeHost& h) {
    if (h.Millis() == 9000) h.Type(' ');
    inner(h);
  };
  ShowTargetScene(g);
  EXPECT_EQ(zoomSteps, 20);
  ASSERT_FALSE(zoomed.empty());
  EXPECT_EQ(zoomed[100 * 320 + 160], kObjective);
  int changedOutside = 0;
  int bursts = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int now = test::At(g.screen, x, y);
      const bool middle = x >= 77 && x <= 243 && y >= 33 && y <= 167;
      changedOutside += !middle && now != zoomed[static_cast<size_t>(y * 320 + x)];
      bursts += x >= 120 && x <= 192 && y >= 78 && y <= 93 && now >= 40 && now <= 44;
    }
  }
  EXPECT_EQ(changedOutside, 0);
  EXPECT_GT(bursts, 100);
  EXPECT_GE(host.Millis(), 9000u);
  EXPECT_EQ(g.screen.mode, 13);
  EXPECT_FALSE(g.screen.windowOn);
}

// Keys pressed while the scenes play are thrown away: only a key after the bursts ends it.
TEST_F(FinalScoreBuiltFilesTest, OnlyAKeyAfterTheBurstsEndsIt) {
  host.onPass = [](FakeHost& h) {
    if (h.Millis() == 1000 || h.Millis() == 12000 || h.Millis() == 16000) h.Type('x');
    if (h.Millis() == 25000) h.Type(' ');
    if (h.Millis() > 40000) h.quit = 1;
  };
  ShowFinalScore(g);
  EXPECT_EQ(host.Millis(), 25000u);
  EXPECT_EQ(g.screen.mode, 13);
}

// Reached by the end-quest key in a battle, the scenes run without the tick drawing over them.
TEST_F(FinalScoreBuiltFilesTest, TheTickStopsForTheFinalScore) {
  static int ticks = 0;
  ticks = 0;
  BindTimer(g, 1, [](Game&) { ++ticks; });
  SetTimer(g, EventState::On);
  host.onPass = [](FakeHost& h) {
    if (h.Millis() == 25000) h.Type(' ');
    if (h.Millis() > 40000) h.quit = 1;
  };
  ShowFinalScore(g);
  EXPECT_EQ(ticks, 0);
}

}  // namespace
}  // namespace tw

// The marker's steps on the sector view, on small charts painted straight onto the screen: the
// move and the look ahead, the turn-back and its mend, the sector changes, the outer edges, the
// port call repeated by a key that is not an arrow, the marker's shapes and the encounter.
#include "campaign/voyage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "assets/picture_files.h"
#include "case_names.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

constexpr int kUp = 72, kLeft = 75, kRight = 77, kDown = 80, kHome = 71, kF1 = 59;
constexpr int kSea = 1, kLand = 3, kPort = 13, kObjective = 11;

struct Box {
  int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  bool Empty() const { return x2 < x1; }
};

class VoyageStepTest : public ::testing::Test {
 protected:
  VoyageStepTest() {
    g.rng.Seed(1);
    g.state.mapCol = 2;
    g.state.mapRow = 2;
    FillBox(g.screen, 0, 0, 319, 199, kSea);
  }
  // The marker's place at the start of a voyage, with the screen under it kept.
  void Place(float x, float y) {
    g.state.markerX = x;
    g.state.markerY = y;
    GetBlock(g.screen, x - 13, y - 10, x + 13, y + 10, g.state.markerSave);
  }
  StepEnd Press(int code) { return SailStep(g, voyage, code); }
  // The pixels of the marker's outline (2) and fill (4).
  Box MarkerPixels() const {
    Box b;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int c = GetPixel(g.screen, x, y);
        if (c != 2 && c != 4) continue;
        b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
      }
    }
    return b;
  }

  FakeHost host;
  Game g{host};  // no files: a sector drawn again is black
  Voyage voyage;
};

struct LookCase : test::Case<LookCase> {
  int code;
  int colourAhead;
  float dx, dy;  // where the marker ends, from where the step began
};

class LookAheadTest : public VoyageStepTest, public ::testing::WithParamInterface<LookCase> {};

// From (160, 100) the step moves 2 pixels; the colour 10 above, 13 beside or 10 below the new
// place decides.
TEST_P(LookAheadTest, PassableColoursLetTheMarkerOnAndAnyOtherLeavesItTwoPixelsBack) {
  const LookCase c = GetParam();
  Place(160, 100);
  const float aheadX = c.code == kLeft ? 145 : c.code == kRight ? 175 : 160;
  const float aheadY = c.code == kUp ? 88 : c.code == kDown ? 112 : 100;
  SetPixel(g.screen, aheadX, aheadY, c.colourAhead);
  EXPECT_EQ(Press(c.code), StepEnd::Sailing);
  EXPECT_EQ(g.state.markerX, 160 + c.dx);
  EXPECT_EQ(g.state.markerY, 100 + c.dy);
  EXPECT_EQ(voyage.colour, c.colourAhead);
}

INSTANTIATE_TEST_SUITE_P(Steps, LookAheadTest,
                         ::testing::Values(LookCase{"up onto colour 1", kUp, kSea, 0, -2},
                                           LookCase{"left onto colour 12", kLeft, 12, -2, 0},
                                           LookCase{"right onto colour 15", kRight, 15, 2, 0},
                                           LookCase{"down onto colour 1", kDown, kSea, 0, 2},
                                           LookCase{"up onto colour 3", kUp, kLand, 0, 2},
                                           LookCase{"left onto colour 0", kLeft, 0, 2, 0},
                                           LookCase{"right onto colour 7", kRight, 7, -2, 0},
                                           LookCase{"down onto colour 14", kDown, 14, 0, -2}),
                         test::CaseNames());

// A channel between a strip of land (x 100-103) and a coast (from x 111). Pressed towards the
// coast, the old turn-back walked the marker 2 pixels a press onto the strip and across it;
// mended, a turn-back onto land bounces the marker to where the step began.
TEST_F(VoyageStepTest, ATurnBackOntoLandBouncesTheMarkerBackToWhereTheStepBegan) {
  FillBox(g.screen, 100, 0, 103, 199, kLand);
  FillBox(g.screen, 111, 0, 319, 199, kLand);
  Place(108, 100);
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    Press(kRight);
    xs.push_back(g.state.markerX);
  }
  EXPECT_EQ(xs, (std::vector<float>{106, 104, 104, 104, 104, 104}));
  EXPECT_EQ(g.state.markerY, 100);
}

TEST_F(VoyageStepTest, ATurnBackOntoLandAboveTheMarkerBouncesItToo) {
  FillBox(g.screen, 0, 90, 319, 93, kLand);
  FillBox(g.screen, 0, 0, 319, 89, kSea);
  FillBox(g.screen, 0, 104, 319, 199, kLand);  // the coast below
  Place(160, 96);
  for (int i = 0; i < 6; ++i) {
    Press(kDown);
    EXPECT_GE(g.state.markerY, 94) << "press " << i;
    EXPECT_LE(g.state.markerY, 96) << "press " << i;
  }
}

struct SectorCase : test::Case<SectorCase> {
  float column, row, x, y;
  int code;
  float newColumn, newRow, newX, newY;
};

// A map of sea with one sector, (3, 3), all land, as a file the game reads: 320 x 200 pixels of
// four bits, the bottom row first; pixel column k lies at map x k + 2, the first row at y 200.
std::vector<uint8_t> SeaMapWithALandSector() {
  constexpr int kWidth = 320, kHeight = 200, kRowBytes = kWidth / 2;
  std::vector<uint8_t> file(54, 0);
  auto put32 = [&file](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(10, 54);
  put32(18, kWidth);
  put32(22, kHeight);
  for (int y = kHeight; y >= 1; --y) {
    for (int byte = 0; byte < kRowBytes; ++byte) {
      uint8_t value = 0;
      for (int k = 2 * byte; k <= 2 * byte + 1; ++k) {
        const int x = k + 2;
        const bool land = x >= 160 && x < 240 && y >= 100 && y < 150;
        value = static_cast<uint8_t>(value << 4 | (land ? kLand : kSea));
      }
      file.push_back(value);
    }
  }
  return file;
}

class SectorChangeTest : public VoyageStepTest, public ::testing::WithParamInterface<SectorCase> {
 protected:
  SectorChangeTest() {
    map_.Write("map.bmp", SeaMapWithALandSector());
    g.data = map_.Data();
  }
  test::TempDataFolder map_;
};

// The sector shown afterwards is the marker's, never the land of sector (3, 3): the probe pixel
// (160, 100), painted over before the step, shows the map's sea again.
TEST_P(SectorChangeTest, LeavingTheSectorShowsTheNextOneWithTheMarkerOnItsFarSideIfThatIsSea) {
  const SectorCase c = GetParam();
  g.state.mapCol = c.column;
  g.state.mapRow = c.row;
  Place(c.x, c.y);
  SetPixel(g.screen, 160, 100, 99);
  Press(c.code);
  EXPECT_EQ(g.state.mapCol, c.newColumn);
  EXPECT_EQ(g.state.mapRow, c.newRow);
  EXPECT_EQ(g.state.markerX, c.newX);
  EXPECT_EQ(g.state.markerY, c.newY);
  EXPECT_EQ(GetPixel(g.screen, 160, 100), kSea) << "the marker's sector drawn, not the land's";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SectorChangeTest,
    ::testing::Values(
        SectorCase{"down from sector 2,2 to sector 2,3", 2, 2, 160, 180, kDown, 2, 3, 160, 20},
        SectorCase{"up from sector 2,2 to sector 2,1", 2, 2, 160, 20, kUp, 2, 1, 160, 175},
        SectorCase{"left from sector 2,2 to sector 1,2", 2, 2, 20, 100, kLeft, 1, 2, 300, 100},
        SectorCase{"right from sector 2,2 to sector 3,2", 2, 2, 300, 100, kRight, 3, 2, 29, 100},
        // A marker beyond two bounds at once (as a saved quest may hold it): the
        // row changes first and the column then sees the new row; y = 20 on the
        // new row is not above its upper bound.
        SectorCase{"down from sector 2,2 to sector 1,3", 2, 2, 10, 180, kDown, 1, 3, 300, 20},
        SectorCase{"up from sector 3,3 to sector 4,2", 3, 3, 310, 20, kUp, 4, 2, 29, 175},
        // Land where the marker would be put down: the step is not taken, and
        // the marker stays where it began, in its own sector, drawn again.
        SectorCase{"down from sector 3,2 to sector 3,2", 3, 2, 160, 180, kDown, 3, 2, 160, 180},
        SectorCase{"right from sector 2,3 to sector 2,3", 2, 3, 300, 100, kRight, 2, 3, 300, 100},
        SectorCase{"up from sector 4,4 to sector 4,4", 4, 4, 10, 20, kUp, 4, 4, 10, 20}),
    test::CaseNames());

struct EdgeCase : test::Case<EdgeCase> {
  float column, row, x, y;
  int code;
  float farthest;  // the marker's farthest x or y along the key's axis
};

class OuterEdgeTest : public VoyageStepTest, public ::testing::WithParamInterface<EdgeCase> {};

// At the map's outer edges the sector stays: the marker sails on until the point ahead leaves
// the screen (-1, which blocks) and is turned back there.
TEST_P(OuterEdgeTest, TheMarkerStopsWhereThePointAheadLeavesTheScreen) {
  const EdgeCase c = GetParam();
  g.state.mapCol = c.column;
  g.state.mapRow = c.row;
  Place(c.x, c.y);
  const bool vertical = c.code == kUp || c.code == kDown;
  const bool decreasing = c.code == kUp || c.code == kLeft;
  float farthest = vertical ? c.y : c.x;
  for (int i = 0; i < 60; ++i) {
    Press(c.code);
    const float at = vertical ? g.state.markerY : g.state.markerX;
    farthest = decreasing ? std::min(farthest, at) : std::max(farthest, at);
  }
  EXPECT_EQ(g.state.mapCol, c.column);
  EXPECT_EQ(g.state.mapRow, c.row);
  EXPECT_EQ(farthest, c.farthest);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, OuterEdgeTest,
    ::testing::Values(EdgeCase{"down at the south edge", 2, 4, 160, 180, kDown, 188},
                      EdgeCase{"up at the north edge", 2, 1, 160, 20, kUp, 10},
                      EdgeCase{"left at the west edge", 1, 2, 20, 100, kLeft, 14},
                      EdgeCase{"right at the east edge", 4, 2, 300, 100, kRight, 306}),
    test::CaseNames());

// A port call ends with the sector drawn again; a probe pixel shows whether it was.
TEST_F(VoyageStepTest, AKeyThatIsNoArrowRepeatsTheLastLookAndSoThePortCall) {
  Place(160, 100);
  SetPixel(g.screen, 175, 100, kPort);
  auto leaveThePort = [this] {
    host.Type('\r');  // "Leave Port", then a key after the world map
    host.Type('a');
  };
  leaveThePort();
  Press(kRight);
  EXPECT_EQ(GetPixel(g.screen, 5, 5), 0) << "called at the port";
  EXPECT_EQ(g.state.markerX, 160) << "turned back: black is no sea, so back to the start";

  for (int code : {kHome, kF1}) {
    SetPixel(g.screen, 5, 5, 99);
    leaveThePort();
    Press(code);
    EXPECT_EQ(GetPixel(g.screen, 5, 5), 0) << "called again, code " << code;
    EXPECT_EQ(g.state.markerX, 160);
  }
}

TEST_F(VoyageStepTest, AKeyThatIsNoArrowAfterASeaStepChangesNothing) {
  Place(160, 100);
  Press(kRight);
  SetPixel(g.screen, 5, 5, 99);
  Press(kHome);
  EXPECT_EQ(GetPixel(g.screen, 5, 5), 99);
  EXPECT_EQ(g.state.markerX, 162);
}

TEST_F(VoyageStepTest, NoMarkerBeforeTheFirstArrowThenUprightOrLyingByTheKey) {
  Place(160, 100);
  Press(kHome);
  EXPECT_TRUE(MarkerPixels().Empty());

  Press(kUp);
  Box upright = MarkerPixels();
  EXPECT_EQ(upright.Height(), 21);
  EXPECT_LE(upright.Width(), 9);
  EXPECT_EQ(GetPixel(g.screen, 160, 98), 4) << "filled";

  Press(kRight);  // the upright marker is erased, the lying one drawn
  Box lying = MarkerPixels();
  EXPECT_EQ(lying.Width(), 27);
  EXPECT_LE(lying.Height(), 9);
  EXPECT_EQ((lying.x1 + lying.x2) / 2, 162);
  EXPECT_EQ((lying.y1 + lying.y2) / 2, 98);

  Press(kHome);  // drawn again in the last shape
  EXPECT_EQ(MarkerPixels().Width(), 27);
}

TEST_F(VoyageStepTest, TheMarkerLeavesTheChartAsItWasBehindIt) {
  FillBox(g.screen, 150, 60, 170, 80, 12);
  Place(160, 100);
  const std::vector<uint8_t> before = g.screen.pages[0];
  for (int code : {kUp, kUp, kLeft, kDown, kRight, kRight, kDown}) Press(code);
  Press(kUp);
  Press(kLeft);
  const Box m = MarkerPixels();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (x >= m.x1 && x <= m.x2 && y >= m.y1 && y <= m.y2) continue;
      ASSERT_EQ(GetPixel(g.screen, x, y), before[static_cast<size_t>(y * 320 + x)])
          << x << "," << y;
    }
  }
}

TEST_F(VoyageStepTest, TheFinalObjectiveEndsTheVoyageAtOnce) {
  Place(160, 100);
  SetPixel(g.screen, 160, 88, kObjective);
  const std::vector<uint8_t> before = g.screen.pages[0];
  EXPECT_EQ(Press(kUp), StepEnd::Objective);
  EXPECT_EQ(voyage.steps, 0) << "not counted";
  EXPECT_EQ(g.state.markerY, 98);
  EXPECT_EQ(g.screen.pages[0], before) << "no marker drawn";
}

class EncounterTest : public VoyageStepTest, public ::testing::WithParamInterface<uint32_t> {};

// The first 80 steps draw no random number; from the 81st on each step meets the fleet when
// INT(RND x 20) is 7.
TEST_P(EncounterTest, NoFleetInTheFirstEightyStepsThenOneChanceInTwenty) {
  g.rng.Seed(GetParam());
  Random expected;
  expected.Seed(GetParam());
  int expectedSteps = 80;
  do {
    ++expectedSteps;
  } while (static_cast<int>(expected.Next() * 20) != 7);

  Place(160, 100);
  int steps = 0;
  while (Press(steps % 2 == 0 ? kLeft : kRight) == StepEnd::Sailing) {
    ++steps;
    if (steps == 80) {
      Random fresh;
      fresh.Seed(GetParam());
      Random now = g.rng;
      EXPECT_EQ(now.Next(), fresh.Next()) << "no random number drawn so far";
    }
    ASSERT_LT(steps, 2000);
  }
  EXPECT_EQ(steps + 1, expectedSteps);
  EXPECT_EQ(voyage.steps, expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EncounterTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// The whole voyage from a new quest's start on the built map: the overview with the sector
// boxed, a key to go on, then only extended keys steer; ordinary keys neither steer nor leave.
TEST(SeaVoyageTest, TheOverviewThenOnlyArrowsSteerUntilTheFleetTurnsUp) {
  FakeHost host;
  Game g{host, DataFolder(TW_DATA_DIR)};
  LoadNewQuestDefaults(g.state);
  g.rng.Seed(4);

  std::vector<int> boxEdge;  // the overview down the sector's left edge, x = 240, y 50-100
  bool markerAfterOtherKeys = true;
  bool arrowed = false;
  host.onPass = [&](FakeHost& h) {
    if (h.Millis() > 60000) h.quit = 1;
    if (h.Millis() == 1) {
      for (int y = 50; y <= 100; y += 5) boxEdge.push_back(GetPixel(g.screen, 240, y));
      h.Type(' ');
    }
    if (h.Millis() == 500) {
      for (char c : {'\x1b', 'q', '\r', 'a'}) h.Type(c);
    }
    if (h.Millis() == 1500) {
      markerAfterOtherKeys = false;
      for (uint8_t c : g.screen.pages[0]) markerAfterOtherKeys |= c == 2 || c == 4;
    }
    if (h.Millis() < 1500 || !h.keys.empty() || !g.events.keys.empty()) return;
    h.keys.push_back(KeyPress{0, static_cast<uint8_t>(arrowed ? kRight : kLeft), 0});
    arrowed = !arrowed;
  };
  ASSERT_EQ(SeaVoyage(g), VoyageEnd::FleetMet);
  EXPECT_EQ(boxEdge, std::vector<int>(11, 31)) << "the sector (4, 2) boxed in colour 31";
  EXPECT_FALSE(markerAfterOtherKeys) << "no step before the first arrow";
  EXPECT_EQ(g.state.mapCol, 4);
  EXPECT_EQ(g.state.mapRow, 2);
  EXPECT_EQ(g.state.markerY, 55) << "only Left and Right were pressed";
}

}  // namespace
}  // namespace tw

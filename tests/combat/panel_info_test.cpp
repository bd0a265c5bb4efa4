// The information area under the chart (read-out texts, boxes, arrows, the fresh-target wipe,
// the pointer) and the periscope frame's bars, lens and arrows.
#include "combat/panel_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "combat/attack_system.h"
#include "combat/engine_controls.h"
#include "combat/navigations.h"
#include "combat/periscope_controls.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "input/mouse.h"

namespace tw {
namespace {

using test::At;

// Records every change of the pointer's visibility the driver passes to the host.
class PointerLogHost : public FakeHost {
 public:
  void ShowPointer(bool visible) override {
    log.push_back(visible);
    FakeHost::ShowPointer(visible);
  }
  std::vector<bool> log;
};

// Tests start with the pointer shown and the log empty, and with ship 2 as the target: a heavy
// cruiser at 2150 meters doing 20 knots, heading 4. Several rely on these values without setting
// them again.
struct PanelInfoTest : ::testing::Test {
  PanelInfoTest() {
    MouseInit(g);
    ShowMouse(g);
    // Setting up the mouse may reach the host too, so the log is emptied afterwards and holds just
    // what the test itself causes.
    host.log.clear();
    g.state.targetIdx = 2;
    g.state.shipType[2] = 3;
    g.state.shipRange[2] = 2150;
    g.state.shipSpeed[2] = 20;
    g.state.shipHeading[2] = 4;
    g.state.weaponName = "Torpedo";
    g.state.torpedoes = 999;
  }
  void FillScreen(int colour) { FillBox(g.screen, 0, 0, 319, 199, colour); }
  std::vector<uint8_t> Pixels() const { return g.screen.pages[0]; }
  std::string TextAt(int row, int column, size_t length) const {
    // Rows and columns count from 1 while the cells lie in one run: row 20, column 17 starts at 19
    // * textCols + 16.
    auto from = g.screen.textCells.begin() + (row - 1) * g.screen.textCols + (column - 1);
    return std::string(from, from + static_cast<std::ptrdiff_t>(length));
  }
  bool AnyColour(int x1, int x2, int y, int colour) const {
    for (int x = x1; x <= x2; ++x) {
      if (At(g.screen, x, y) == colour) return true;
    }
    return false;
  }

  // Must stay above g, which is built from it, because members are constructed in the order they
  // are declared.
  PointerLogHost host;
  Game g{host};
};

TEST_F(PanelInfoTest, OnlyTheThreeChartPanelsDrawAnything) {
  // The panel number is a float and must match exactly: 1.5 and -2 draw nothing, and newTarget
  // stays set for the panel that will use it.
  for (float panel : {0.0f, 4.0f, 5.0f, 6.0f, 1.5f, -2.0f}) {
    FillScreen(5);
    g.state.panel = panel;
    g.state.newTarget = 1;
    DrawPanelInfo(g);
    EXPECT_EQ(Pixels(), std::vector<uint8_t>(320 * 200, 5)) << "panel " << panel;
    EXPECT_EQ(g.state.newTarget, 1) << "panel " << panel;
  }
  for (float panel : {1.0f, 2.0f, 3.0f}) {
    FillScreen(5);
    g.state.panel = panel;
    DrawPanelInfo(g);
    EXPECT_NE(Pixels(), std::vector<uint8_t>(320 * 200, 5)) << "panel " << panel;
  }
}

TEST_F(PanelInfoTest, TheAttackSystemsLinesReadTheTargetAndTheWeapon) {
  EXPECT_EQ(TargetTypeLine(g.state), "Selected target    Heavy Cruiser");
  EXPECT_EQ(TargetRangeLine(g.state), "Target Range     2150 meters");
  EXPECT_EQ(TargetSpeedLine(g.state), "Target Speed      20 knots");
  EXPECT_EQ(WeaponLine(g.state), "Weapon Selected    Torpedo -  999")
      << "two blanks between the dash and the number";

  // A ship number outside the table reads as an empty entry instead of reaching past it.
  for (float t : {16.0f, -1.0f, NAN}) {
    // NAN makes ordinary range comparisons false, so the check has to accept good numbers rather
    // than reject bad ones; otherwise NAN would get through to the table.
    g.state.targetIdx = t;
    EXPECT_EQ(TargetTypeLine(g.state), "Selected target    ") << t;
    EXPECT_EQ(TargetRangeLine(g.state), "Target Range     0 meters") << t;
    EXPECT_EQ(TargetSpeedLine(g.state), "Target Speed      0 knots") << t;
  }
}

TEST_F(PanelInfoTest, TheTypeNameIsEmptyOutsideTheFourTypes) {
  const char* names[] = {"", "Destroyer", "Aircraft Carrier", "Heavy Cruiser", "Tanker", ""};
  for (int type = 0; type <= 5; ++type) {
    g.state.shipType[2] = static_cast<float>(type);
    EXPECT_EQ(TargetTypeLine(g.state), std::string("Selected target    ") + names[type]);
  }
}

TEST_F(PanelInfoTest, TheWeaponLineShowsTheStockOfTheNamedWeapon) {
  g.state.warheads = 10;
  g.state.mines = 35;
  g.state.missiles = 2;
  g.state.homingDevices = 0;
  struct Case {
    const char* name;
    const char* line;
  };
  // The name is shown as it stands, but the stock is looked up by exact spelling: "torpedo" reads
  // 0 although the fixture holds 999 torpedoes.
  for (const Case& c :
       {Case{"Warhead", "Weapon Selected    Warhead -  10"},
        Case{"Mine", "Weapon Selected    Mine -  35"},
        Case{"Missile", "Weapon Selected    Missile -  2"},
        Case{"Homing", "Weapon Selected    Homing -  0"},
        Case{"torpedo", "Weapon Selected    torpedo -  0"}, Case{"", "Weapon Selected     -  0"}}) {
    g.state.weaponName = c.name;
    EXPECT_EQ(WeaponLine(g.state), c.line);
  }
}

TEST_F(PanelInfoTest, TheNavigationsLinesReadDepthAndSpeed) {
  g.state.subDepth = 55;
  g.state.subSpeed = 15;
  EXPECT_EQ(DepthLine(g.state), "Depth   55 meters   ");
  EXPECT_EQ(SpeedLine(g.state), "Speed   15 knots");
  g.state.subDepth = 0;
  EXPECT_EQ(DepthLine(g.state), "Depth   0 meters   ");
}

TEST_F(PanelInfoTest, TheAttackSystemClearsItsNumbersAndShowsTheTargetsHeading) {
  g.state.panel = 2;
  FillScreen(5);
  DrawPanelInfo(g);
  // The cleared box for the numbers runs from column 140 to 239 and from row 150 to 174, both ends
  // included; the columns just outside keep the 5.
  EXPECT_EQ(At(g.screen, 140, 150), 0);
  EXPECT_EQ(At(g.screen, 239, 174), 0);
  EXPECT_EQ(At(g.screen, 139, 160), 5);
  EXPECT_EQ(At(g.screen, 240, 160), 5);
  // The east arrow at (290, 150) in its cleared square.
  EXPECT_EQ(At(g.screen, 284, 144), 0);
  // Heading 4 is east: the tip lies 5 pixels right of the centre, and the corner of the cleared
  // square lies 6 pixels up and left of it.
  EXPECT_EQ(At(g.screen, 290, 150), 31);
  EXPECT_EQ(At(g.screen, 295, 150), 31);
  EXPECT_EQ(At(g.screen, 290, 145), 31) << "the head's upper stroke starts there";
  EXPECT_EQ(At(g.screen, 285, 145), 0);
}

TEST_F(PanelInfoTest, AFreshTargetWipesTheRightOfTheReadOutOnce) {
  g.state.panel = 2;
  g.state.newTarget = 1;
  FillScreen(5);
  DrawPanelInfo(g);
  EXPECT_EQ(g.state.newTarget, 0);
  // These points lie inside the wiped area, columns 130 to 269 and rows 137 to 190, but outside
  // the numbers box. That box is cleared without a fresh target as well, so a point inside it
  // would hide a missing wipe.
  for (auto [x, y] : {std::pair{130, 137}, {269, 190}, {200, 180}, {135, 140}}) {
    EXPECT_EQ(At(g.screen, x, y), 0) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{129, 140}, {270, 140}, {200, 136}, {200, 191}}) {
    EXPECT_EQ(At(g.screen, x, y), 5) << x << "," << y;
  }

  FillScreen(5);
  DrawPanelInfo(g);
  EXPECT_EQ(At(g.screen, 135, 140), 5) << "the next refresh leaves that area alone";
}

TEST_F(PanelInfoTest, TheWipeComesAfterTheRangeAndSpeedLines) {
  g.state.fontGlyphs.fill(1);  // every character a solid block
  g.state.panel = 2;
  g.state.newTarget = 1;
  DrawPanelInfo(g);
  // The range line's glyphs fill rows 151 to 159, the speed line's 163 to 171: only their
  // left parts survive, left of x 130.
  for (int y : {155, 167}) {
    // Both halves are needed: colour on the left proves the line was drawn at all, and its absence
    // on the right proves the wipe came after it. With the order turned round, the text would
    // survive past column 130.
    EXPECT_TRUE(AnyColour(30, 129, y, y == 155 ? 66 : 64)) << "row " << y;
    EXPECT_FALSE(AnyColour(130, 269, y, y == 155 ? 66 : 64)) << "row " << y;
  }
}

TEST_F(PanelInfoTest, EngineControlsShowTheScaleAndTheLever) {
  g.state.panel = 1;
  g.state.subSpeed = 10;
  FillScreen(5);
  DrawPanelInfo(g);
  EXPECT_EQ(TextAt(20, 17, 15), "0   5   10   15");
  EXPECT_EQ(TextAt(20, 2, 12), "Engine speed");
  // Characters are 8 pixels wide and high: column 17 of row 20 starts at x 16 * 8 = 128 and covers
  // y 152 to 159, so pixel row 155 cuts through it.
  EXPECT_TRUE(AnyColour(128, 135, 155, 26)) << "the scale in colour 26";
  EXPECT_TRUE(AnyColour(8, 15, 155, 31)) << "the title in colour 31";
  for (int x : {131, 163, 239}) EXPECT_EQ(At(g.screen, x, 165), 0) << x;
  // With the speed at 10 the lever stands at x 199, while the places for 0, 5 and 15 stay black.
  EXPECT_EQ(At(g.screen, 199, 165), 40);
  EXPECT_EQ(At(g.screen, 140, 167), 26);
  EXPECT_EQ(g.screen.textColour, 31);
}

TEST_F(PanelInfoTest, NavigationsShowTheHeadingAndTheSixSteeringKeys) {
  g.state.panel = 3;
  g.state.subHeading = 6;
  FillScreen(5);
  DrawPanelInfo(g);
  EXPECT_EQ(At(g.screen, 110, 137), 0);
  EXPECT_EQ(At(g.screen, 269, 199), 0);
  EXPECT_EQ(At(g.screen, 270, 150), 5);
  // Each key's shaft runs through its centre, and its head marks the direction.
  struct Key {
    int x, y, tipX, tipY;
  };
  // The last entry is no key but the heading arrow: subHeading 6 points north, so its tip lies 5
  // pixels above the centre (121, 186).
  for (const Key& k :
       {Key{25, 147, 25, 142}, Key{44, 147, 44, 152}, Key{25, 166, 25, 161}, Key{44, 166, 44, 171},
        Key{25, 186, 20, 186}, Key{44, 186, 49, 186}, Key{121, 186, 121, 181}}) {
    EXPECT_EQ(At(g.screen, k.x, k.y), 31) << k.x << "," << k.y;
    EXPECT_EQ(At(g.screen, k.tipX, k.tipY), 31) << k.x << "," << k.y;
    EXPECT_EQ(At(g.screen, k.x - 6, k.y - 6), 0) << k.x << "," << k.y;
  }
}

TEST_F(PanelInfoTest, ThePointerIsHiddenOnlyWhileAChartScreenIsShown) {
  g.state.panel = 3;
  g.state.chartShown = 0;
  FillScreen(5);
  ShowPanelInfo(g);
  EXPECT_EQ(At(g.screen, 200, 140), 0) << "drawn all the same";
  EXPECT_TRUE(host.log.empty());

  g.state.chartShown = 1;
  ShowPanelInfo(g);
  // Hidden before the drawing and shown after it. The log was still empty after the first call, so
  // both changes come from the second.
  EXPECT_EQ(host.log, (std::vector<bool>{false, true}));
}

// The frame's colour at column x of a row the lens, dials and keys leave alone.
int FrameColour(int x) {
  if (x > 159) x = 319 - x;  // the bars mirror each other
  if (x == 0) return 0;
  // Rounds up, so each colour is five columns wide: 1 to 5 give 1, 6 to 10 give 2, and 51 to 55
  // give 11.
  if (x <= 55) return (x + 4) / 5;
  if (x <= 61) return 12;
  return 13;
}

TEST_F(PanelInfoTest, ThePeriscopeFrameGradesItsBarsTowardTheMiddle) {
  FillScreen(5);
  DrawPeriscopeFrame(g);
  for (int y : {0, 199}) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(At(g.screen, x, y), FrameColour(x)) << x << "," << y;
    }
  }
  // Checks the helper against numbers worked by hand, since the loop above takes its word for the
  // right colours. Column 263 mirrors to 319 - 263 = 56, which is colour 12.
  EXPECT_EQ(FrameColour(1), 1);
  EXPECT_EQ(FrameColour(56), 12);
  EXPECT_EQ(FrameColour(263), 12);
  EXPECT_EQ(FrameColour(318), 1);
}

TEST_F(PanelInfoTest, ThePeriscopeFrameHasItsLensArcsAndArrows) {
  g.state.lookDir = 2;
  g.state.subHeading = 7;
  DrawPeriscopeFrame(g);
  // The outer and inner arcs cross row 100 near x 14 and 25 on the left, 308 and 298 on the right.
  for (int x : {14, 25, 298, 308}) EXPECT_TRUE(AnyColour(x - 2, x + 2, 100, 2)) << x;
  struct Arrow {
    int x, y, tipX, tipY;
  };
  // A tip lies 5 pixels from its centre along each axis the arrow uses: the slanted one at (172,
  // 10) ends at (167, 5), 5 left and 5 up.
  for (const Arrow& a :
       {Arrow{27, 182, 22, 182}, Arrow{299, 182, 304, 182}, Arrow{74, 10, 74, 15},
        Arrow{172, 10, 167, 5}, Arrow{295, 10, 300, 10}, Arrow{222, 10, 217, 10}}) {
    EXPECT_EQ(At(g.screen, a.x, a.y), 31) << a.x << "," << a.y;
    EXPECT_EQ(At(g.screen, a.tipX, a.tipY), 31) << a.x << "," << a.y;
    EXPECT_EQ(At(g.screen, a.x + 6, a.y + 6), 0) << a.x << "," << a.y;
  }
}

}  // namespace
}  // namespace tw

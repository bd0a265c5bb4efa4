// The control room and the periscope frame as the built picture file draws them: every control
// where the main loop looks for it, no control colour where it would mislead the loop, and the
// sea view and sonar scope left to the periscope screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "assets/picture_records.h"
#include "combat/periscope_controls.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "picture_files.h"
#include "sea/game_screen.h"

namespace tw {
namespace {

using test::At;

constexpr int kArsenalColour = 186;
constexpr int kLowColour = 246;   // Engine Controls on the left, Navigations on the right
constexpr int kHighColour = 247;  // Sub Statistics on the left, Attack System on the right

bool IsControlColour(int colour) {
  return colour == kArsenalColour || colour == kLowColour || colour == kHighColour;
}

struct Rect {
  int x1, y1, x2, y2;
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The built picture file, copied into a temporary data folder that lives as long as the test.
class BuiltPicturesTest : public ::testing::Test {
 protected:
  BuiltPicturesTest() {
    std::filesystem::copy_file(std::filesystem::path(TW_DATA_DIR) / kPictureFileName,
                               folder_.path() / kPictureFileName);
  }

  test::TempDataFolder folder_;
  FakeHost host_;
  Game g_{host_, folder_.Data()};
};

class ControlRoomTest : public BuiltPicturesTest {
 protected:
  ControlRoomTest() {
    g_.state.greyRampSet = 0;
    g_.state.timeOfDay = 2;
    DrawGameScreen(g_);
  }

  // A solid square of the colour within columns x1..x2: something the pointer can be put on.
  bool HasTarget(int colour, int x1, int x2) const {
    constexpr int kSide = 5;
    for (int y = 0; y + kSide <= g_.screen.height; ++y) {
      for (int x = x1; x + kSide - 1 <= x2; ++x) {
        if (SolidSquare(colour, x, y, kSide)) return true;
      }
    }
    return false;
  }

 private:
  bool SolidSquare(int colour, int x, int y, int side) const {
    for (int dy = 0; dy < side; ++dy) {
      for (int dx = 0; dx < side; ++dx) {
        if (At(g_.screen, x + dx, y + dy) != colour) return false;
      }
    }
    return true;
  }
};

TEST_F(ControlRoomTest, EveryControlOffersATargetInItsHalf) {
  struct Control {
    const char* name;
    int colour;
    int x1, x2;
  };
  for (const Control& c : {Control{"Engine Controls", kLowColour, 0, 167},
                           Control{"Sub Statistics", kHighColour, 0, 167},
                           Control{"Navigations", kLowColour, 168, 287},
                           Control{"Attack System", kHighColour, 168, 287},
                           Control{"Weapons Arsenal", kArsenalColour, 0, 319}}) {
    EXPECT_TRUE(HasTarget(c.colour, c.x1, c.x2)) << c.name;
  }
}

// Colours above 245 outside the two halves, or other than 246 and 247, drop the hovered control;
// a control colour on the label row or over the periscope would fight with what is shown there.
TEST_F(ControlRoomTest, ControlColoursOnlyWhereTheLoopExpectsThem) {
  const Rect labelRow{0, 176, 319, 183};
  const Rect periscope{130, 11, 172, 125};
  std::ostringstream faults;
  for (int y = 0; y < g_.screen.height; ++y) {
    for (int x = 0; x < g_.screen.width; ++x) {
      const int c = At(g_.screen, x, y);
      const bool halfColour = c == kLowColour || c == kHighColour;
      const bool misplaced = c > kHighColour || (halfColour && x > 287) ||
                             (IsControlColour(c) && labelRow.Contains(x, y)) ||
                             (IsControlColour(c) && periscope.Contains(x, y));
      if (misplaced) faults << " " << c << "@(" << x << "," << y << ")";
    }
  }
  EXPECT_EQ(faults.str(), "");
}

class PeriscopeFrameTest : public BuiltPicturesTest {
 protected:
  PeriscopeFrameTest() {
    g_.state.lookDir = 3;
    g_.state.subHeading = 6;
  }
};

// The frame drawn with the built pictures against the same frame from a file of blank records:
// the drawing may change anything but the two areas the periscope screen draws itself.
TEST_F(PeriscopeFrameTest, LeavesTheSeaViewAndTheSonarScopeToTheScreen) {
  DrawPeriscopeFrame(g_);
  test::TempDataFolder blankFolder;
  blankFolder.Write(kPictureFileName, test::Bytes(6000, 0));
  FakeHost plainHost;
  Game plain{plainHost, blankFolder.Data()};
  plain.state.lookDir = g_.state.lookDir;
  plain.state.subHeading = g_.state.subHeading;
  DrawPeriscopeFrame(plain);
  const Rect seaView{50, 42, 269, 157};
  const Rect sonarScope{143, 164, 197, 196};
  int changedOutside = 0;
  std::ostringstream changedInside;
  for (int y = 0; y < g_.screen.height; ++y) {
    for (int x = 0; x < g_.screen.width; ++x) {
      if (At(g_.screen, x, y) == At(plain.screen, x, y)) continue;
      if (seaView.Contains(x, y) || sonarScope.Contains(x, y)) {
        changedInside << " (" << x << "," << y << ")";
      } else {
        ++changedOutside;
      }
    }
  }
  EXPECT_EQ(changedInside.str(), "");
  EXPECT_GT(changedOutside, 0) << "the frame's drawing is missing from the picture file";
}

}  // namespace
}  // namespace tw

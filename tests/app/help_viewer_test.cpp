// The help viewer: pages, headings and centred lines from "help.vq!", and its key waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/flow.h"
#include "app/play_folder_fixture.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

class HelpViewerTest : public ::testing::Test {
 protected:
  HelpViewerTest() {
    g.state.fontGlyphs.fill(1);  // every glyph solid ink: where text lands is easy to see
  }
  void WriteHelp(const std::string& text) {
    std::ofstream(folder_.path() / "help.vq!", std::ios::binary) << text;
  }
  // Presses a key every `every` ms and counts how many were taken before the viewer returned.
  int KeysTaken(uint64_t every) {
    host.onPass = [every](FakeHost& h) {
      if (h.Millis() % every == 0) h.Type('k');
    };
    ShowHelp(g);
    return static_cast<int>(host.Millis() / every);
  }
  // The leftmost and topmost ink of colours at least `base` in a band of rows.
  int LeftmostInk(int y1, int y2, int base) {
    for (int x = 0; x < 320; ++x) {
      for (int y = y1; y <= y2; ++y) {
        if (GetPixel(g.screen, x, y) >= base) return x;
      }
    }
    return -1;
  }
  int TopmostInk(int base, int fromY = 0) {
    for (int y = fromY; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (GetPixel(g.screen, x, y) >= base) return y;
      }
    }
    return -1;
  }

  test::PlayFolder folder_{test::PlayFolder::Files::Empty};
  FakeHost host;
  Game g{host, folder_.Data()};
};

TEST_F(HelpViewerTest, APageWithAHeadingAndOneLine) {
  WriteHelp("N\r\nX30\r\nHEAD\r\n0123456789\r\n");
  // Stop just before the closing clear, on the last key wait.
  host.onPass = [this](FakeHost& h) {
    if (h.Millis() == 50) {
      EXPECT_EQ(TopmostInk(64), 32) << "the body line's slot comes after the mark's and heading's";
      EXPECT_EQ(LeftmostInk(32, 40, 64), 104) << "a 10-character line starts at x 104";
      EXPECT_EQ(TopmostInk(1), 2) << "the heading at y 2";
      h.Type('k');
    }
  };
  EXPECT_EQ(ShowHelp(g), ProgramState::TitleMenu);
  EXPECT_EQ(g.state.pageShown, 1);
  EXPECT_EQ(g.state.lineY, 43);
}

TEST_F(HelpViewerTest, EveryPageButTheFirstWaitsForAKeyAndSoDoesTheEnd) {
  struct Case {
    const char* text;
    int keys;
  };
  const Case cases[] = {{"N\r\none\r\n", 1}, {"N\r\none\r\nN\r\ntwo\r\n", 2}, {"", 1}};
  for (const Case& c : cases) {
    host.AdvanceTo(0);
    WriteHelp(c.text);
    EXPECT_EQ(KeysTaken(100), c.keys) << c.text;
  }
}

TEST_F(HelpViewerTest, AHeadingMarkWithoutANumberPutsTheHeadingAtZero) {
  WriteHelp("N\nXabc\nHEAD\n");  // plain LF endings read as well
  host.onPass = [this](FakeHost& h) {
    if (h.Millis() == 50) {
      EXPECT_EQ(LeftmostInk(2, 20, 1), 0);
      h.Type('k');
    }
  };
  ShowHelp(g);
}

// Positions far off the screen are clipped, never wrapped back onto it at 16 bits: a line is
// centred on its whole length, so the screen shows its middle, and lines far below the page's
// bottom stay there.
TEST_F(HelpViewerTest, FarPositionsAreClippedNeverWrapped) {
  struct Case {
    const char* what;
    std::string text;
    bool inkOnScreen;
  };
  // Only "a" has ink here; spaces are blank.
  g.state.fontGlyphs.fill(0);
  std::fill_n(g.state.fontGlyphs.begin() + 81 * 'a' - 82, 81, 1);
  std::string middleOnly(16420, ' ');  // its middle, not its head, lies on the screen
  std::fill_n(middleOnly.begin() + 7270, 60, 'a');
  std::string headOnly(16420, ' ');
  std::fill_n(headOnly.begin(), 60, 'a');
  std::string farDown = "N\r\n";
  for (int i = 0; i < 5956; ++i) farDown += "\r\n";
  const Case cases[] = {
      {"10000 characters", "N\r\n" + std::string(10000, 'a') + "\r\n", true},
      {"16420 characters, ink in the middle", "N\r\n" + middleOnly + "\r\n", true},
      {"16420 characters, ink at the head", "N\r\n" + headOnly + "\r\n", false},
      {"the 5957th line of a page", farDown + "aaaa\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHelp(c.text);
    host.AdvanceTo(0);
    bool checked = false;
    host.onPass = [&](FakeHost& h) {
      if (h.Millis() != 50) return;
      checked = true;
      EXPECT_EQ(TopmostInk(64) >= 0, c.inkOnScreen);
      if (c.inkOnScreen) {
        EXPECT_EQ(LeftmostInk(21, 30, 64), 0) << "the line runs across the whole screen";
      }
      h.Type('k');
    };
    ShowHelp(g);
    EXPECT_TRUE(checked);
  }
}

// A line longer than 64 KiB is kept to its first 64 KiB but still centred on its whole length.
TEST_F(HelpViewerTest, AVeryLongLineIsCentredOnItsWholeLength) {
  g.state.fontGlyphs.fill(0);
  std::fill_n(g.state.fontGlyphs.begin() + 81 * 'a' - 82, 81, 1);
  // 200000 characters start at x 144 - 800000: the screen shows characters 88904 to 88940,
  // beyond the kept part, so nothing; with the kept part alone centred it would show ink.
  WriteHelp("N\r\n" + std::string(200000, 'a') + "\r\n");
  bool checked = false;
  host.onPass = [&](FakeHost& h) {
    if (h.Millis() != 50) return;
    checked = true;
    EXPECT_EQ(TopmostInk(64), -1);
    h.Type('k');
  };
  ShowHelp(g);
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace tw

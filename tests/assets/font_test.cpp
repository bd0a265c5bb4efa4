// The 9 x 9 font's renderers: start positions, slant, blocks, gradients, shadows, advances,
// pauses and typing, on small hand-made glyphs.
#include "assets/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/rounding.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "input/events.h"

namespace tw {
namespace {

using test::At;
using test::CountColour;

int Round(double v) {
  return static_cast<int>(RoundHalfEven(v));
}

constexpr double kClockStep = 1 / 18.2;

class FontTest : public ::testing::Test {
 protected:
  // Gives character c a glyph: rows top first, '#' ink, up to nine of nine.
  void SetGlyph(char c, const std::vector<std::string>& rows) {
    const size_t start = 81 * static_cast<size_t>(static_cast<unsigned char>(c)) - 82;
    for (size_t v = 0; v < rows.size(); ++v) {
      for (size_t u = 0; u < rows[v].size(); ++u) {
        g.state.fontGlyphs[start + u * 9 + v] = rows[v][u] == '#' ? 1 : 0;
      }
    }
  }
  // One ink pixel in the glyph's top-left corner.
  void SetDot(char c) { SetGlyph(c, {"#"}); }
  void SetFull(char c) { SetGlyph(c, std::vector<std::string>(9, "#########")); }

  // Every screen pixel not 0, as (x, y, colour).
  struct Ink {
    int x, y, colour;
  };
  std::vector<Ink> Inked() const {
    std::vector<Ink> out;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (int c = At(g.screen, x, y); c != 0) out.push_back({x, y, c});
      }
    }
    return out;
  }
  int CountInked() const { return static_cast<int>(Inked().size()); }
  double Now() const { return ClockSeconds(g); }

  FakeHost host;
  Game g{host};
};

TEST_F(FontTest, EmptyTextDrawsNothingAndClearsTypeOut) {
  g.state.typeOut = 1;
  DrawFontText(g, 10, 10, 2, 0, "", 15);
  EXPECT_EQ(g.state.typeOut, 0);
  EXPECT_EQ(CountInked(), 0);
  EXPECT_EQ(host.passes, 0u);
}

TEST_F(FontTest, TildePausesBetweenWordsWithoutMoving) {
  SetDot('a');
  // While the pause runs, the first word is on the screen and the second is not yet.
  bool sawPauseState = false;
  host.onPass = [&](FakeHost&) {
    sawPauseState |= At(g.screen, 10, 10) == 15 && At(g.screen, 17, 10) == 0;
  };
  const double start = Now();
  DrawFontText(g, 10, 10, 500, 0, "a~a", 15);
  const double took = Now() - start;
  EXPECT_TRUE(sawPauseState);
  EXPECT_GE(took, 0.4);
  EXPECT_LE(took, 0.4 + kClockStep + 1e-9);
  // The second word sits one advance after the first, exactly as without the "~".
  EXPECT_EQ(At(g.screen, 17, 10), 15);
  EXPECT_EQ(CountInked(), 2);
}

TEST_F(FontTest, TypeOutWaitsOneClockStepPerCharacterThenResets) {
  SetDot('x');
  const std::string text(20, 'x');
  host.Type('k');
  g.state.typeOut = 1;
  const double start = Now();
  DrawFontText(g, 0, 0, 500, 0, text, 15);
  EXPECT_NEAR((Now() - start) / kClockStep, 20, 1e-6);
  EXPECT_EQ(g.state.typeOut, 0);
  EXPECT_EQ(g.events.keys.size(), 1u) << "keys typed while text types out are kept";
  EXPECT_EQ(CountInked(), 20);

  const uint64_t passes = host.passes;
  DrawFontText(g, 0, 20, 500, 0, text, 15);
  EXPECT_EQ(host.passes, passes) << "without the flag set again the text draws at once";
}

TEST_F(FontTest, EventsWaitUntilTheTextIsDone) {
  SetDot('x');
  BindTimer(g, 0.05, [](Game& game) { ++game.state.cash; });
  SetTimer(g, EventState::On);
  g.state.cash = 0;
  g.state.typeOut = 1;
  DrawFontText(g, 0, 0, 500, 0, std::string(10, 'x'), 15);
  EXPECT_EQ(g.state.cash, 0) << "the timer fired inside the text";
  HostPass(g);
  EXPECT_EQ(g.state.cash, 1) << "the held firing arrives afterwards";
}

// The slanted style stands on row y and starts a third of the height left of x - 8; the slant
// of 0.4 pixel a row comes from the screen row, so lower texts sit further right.
TEST_F(FontTest, SlantedStartAndSlantFollowTheScreenRow) {
  SetGlyph('l', std::vector<std::string>(9, "#"));  // the left column, all nine rows
  struct Case {
    int16_t x, y;
    int startX;  // X before the slant
  };
  for (const Case c : {Case{20, 20, 8}, Case{20, 190, -49}, Case{100, 125, 53}}) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
    ClearScreen(g.screen);
    DrawFontText(g, c.x, c.y, 2, 0, "l", 7);
    const int top = c.y - 8;
    for (int row = top; row <= c.y; ++row) {
      EXPECT_EQ(At(g.screen, Round(c.startX + 0.4 * row), row), 7) << "row " << row;
    }
    EXPECT_EQ(CountInked(), 9);
  }
  ClearScreen(g.screen);
  DrawFontText(g, 20, 190, 2, 0, "l", 7);
  EXPECT_EQ(At(g.screen, 24, 182), 7) << "-49 + 0.4 * 182 = 23.8";
  for (const Ink& p : Inked()) EXPECT_GE(p.y, 182);
}

TEST_F(FontTest, PlainStyleIsUprightFromTheTopLeftCorner) {
  SetGlyph('T', {"###", ".#.", ".#."});
  DrawFontText(g, 30, 40, 500, 0, "T", 9);
  EXPECT_EQ(At(g.screen, 30, 40), 9);
  EXPECT_EQ(At(g.screen, 32, 40), 9);
  EXPECT_EQ(At(g.screen, 31, 42), 9);
  EXPECT_EQ(CountInked(), 5);
}

TEST_F(FontTest, AdvancePerCharacterDependsOnStyleAndSize) {
  SetDot('a');
  struct Case {
    int16_t style, size;
    int advance;
  };
  for (const Case c : {Case{2, 0, 7}, Case{3, 1, 7}, Case{500, 0, 7}, Case{999, 0, 10},
                       Case{999, 506, 46}, Case{500, 505, 34}, Case{2, 503, 16}}) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " size " << c.size);
    ClearScreen(g.screen);
    DrawFontText(g, 40, 40, c.style, c.size, "a", 3);
    const std::vector<Ink> alone = Inked();
    ASSERT_FALSE(alone.empty());
    // Behind a blank space the same pixels appear one advance to the right.
    ClearScreen(g.screen);
    DrawFontText(g, 40, 40, c.style, c.size, " a", 3);
    const std::vector<Ink> behind = Inked();
    ASSERT_EQ(behind.size(), alone.size());
    for (size_t k = 0; k < alone.size(); ++k) {
      EXPECT_EQ(behind[k].x, alone[k].x + c.advance);
      EXPECT_EQ(behind[k].y, alone[k].y);
      EXPECT_EQ(behind[k].colour, alone[k].colour);
    }
  }
}

TEST_F(FontTest, ShadedDotIsASlanted2x2BlockWithGradientAndLeftShadow) {
  SetDot('a');
  DrawFontText(g, 50, 20, 999, 0, "a", 100);
  // Block pixels (i, j) for i = 50, 51 and j = 20, 21 at x = i + 0.4 j: 58, 59 and 58, 59.
  EXPECT_EQ(At(g.screen, 58, 20), 100);
  EXPECT_EQ(At(g.screen, 59, 20), 100);
  EXPECT_EQ(At(g.screen, 58, 21), 100);
  EXPECT_EQ(At(g.screen, 59, 21), 100);
  EXPECT_EQ(At(g.screen, 57, 20), 162);
  EXPECT_EQ(At(g.screen, 57, 21), 162);
  EXPECT_EQ(CountInked(), 6);
}

TEST_F(FontTest, ShadedShadowOnlyWhereTheScreenIsBlack) {
  SetGlyph('o', {"###", "#.#", "###"});
  for (int background : {0, 5}) {
    SCOPED_TRACE(background);
    FillBox(g.screen, 0, 0, 319, 199, background);
    DrawFontText(g, 50, 20, 999, 0, "o", 100);
    const int shadows = CountColour(g.screen, 162);
    if (background == 0) {
      EXPECT_GT(shadows, 0);
    } else {
      EXPECT_EQ(shadows, 0);
    }
  }
}

TEST_F(FontTest, LargeShadedGlyphSpans46By55WithAnElevenStepGradient) {
  SetFull('O');
  DrawFontText(g, 56, 70, 999, 506, "O", 154);
  int rows = 0;
  for (int y = 0; y < 200; ++y) {
    int main = 0;
    int shadow = 0;
    int left = 320;
    const int expected = 154 + Round((y - 70) / 5.0);
    for (int x = 0; x < 320; ++x) {
      const int c = At(g.screen, x, y);
      if (c == 0) continue;
      if (c == 154 + 62) {
        ++shadow;
      } else {
        EXPECT_EQ(c, expected) << "row " << y;
        ++main;
        left = std::min(left, x);
      }
    }
    if (main == 0) continue;
    ++rows;
    SCOPED_TRACE(testing::Message() << "row " << y);
    EXPECT_EQ(main, 46);
    EXPECT_EQ(shadow, 1);
    EXPECT_EQ(left, Round(56 + 0.4 * y));
  }
  EXPECT_EQ(rows, 55);
  EXPECT_EQ(At(g.screen, Round(56 + 0.4 * 70), 70), 154);
  EXPECT_EQ(At(g.screen, Round(56 + 0.4 * 124), 124), 165) << "154 + round(54 / 5)";
}

TEST_F(FontTest, EnlargedSlantedGlyphIsDrawnInBlocksOfOneColour) {
  SetDot('a');
  DrawFontText(g, 40, 40, 2, 503, "a", 9);
  // Column step 2, row step 3: a block 3 wide and 4 high at X = 32 - 32 / 3 -> 21, Y = 32.
  EXPECT_EQ(CountInked(), 12);
  for (int j = 32; j <= 35; ++j) {
    for (int i = 21; i <= 23; ++i) {
      EXPECT_EQ(At(g.screen, Round(i + 0.4 * j), j), 9);
    }
  }
}

TEST_F(FontTest, MissingFontDrawsNothingButStillWaits) {
  g.state.typeOut = 1;
  const double start = Now();
  DrawFontText(g, 10, 40, 999, 0, "ab~cd", 124);
  EXPECT_EQ(CountInked(), 0);
  // Four typing waits and the pause.
  EXPECT_GE(Now() - start, 0.4 + 4 * kClockStep - 1e-9);
  EXPECT_LE(Now() - start, 0.4 + 5 * kClockStep + 1e-9);
}

TEST_F(FontTest, CodesWithoutAPlaceInTheBlockAreBlankButAdvance) {
  g.state.fontGlyphs.fill(1);  // every byte of the block ink
  struct Case {
    unsigned char code;
    bool drawn;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{128, true},
                       Case{129, false}, Case{255, false}}) {
    SCOPED_TRACE(static_cast<int>(c.code));
    ClearScreen(g.screen);
    DrawFontText(g, 20, 20, 500, 0, std::string(1, static_cast<char>(c.code)), 9);
    EXPECT_EQ(CountInked() > 0, c.drawn);
    ClearScreen(g.screen);
    DrawFontText(g, 20, 20, 500, 0, std::string{static_cast<char>(c.code), 'A'}, 9);
    if (!c.drawn) {
      EXPECT_EQ(At(g.screen, 26, 20), 0);
      EXPECT_EQ(At(g.screen, 27, 20), 9) << "the next character is one advance on";
    }
  }
}

TEST_F(FontTest, TextClipsAtTheScreenEdgesAndFollowsTheViewport) {
  SetFull('O');
  // Shaded from (240, 195): the first glyph starts at x 240 + 0.4 * 195 = 318, on the last rows.
  DrawFontText(g, 240, 195, 999, 0, "OO", 9);
  EXPECT_EQ(At(g.screen, 318, 195), 9);
  EXPECT_EQ(At(g.screen, 319, 199), 9 + 62) << "row 199 starts at 319.6: only its shadow shows";
  // Slanted from (-5, 5): rows -3 to 5, of which 0 to 5 show.
  DrawFontText(g, -5, 5, 2, 0, "OO", 9);
  EXPECT_EQ(At(g.screen, 0, 0), 9);
  EXPECT_EQ(At(g.screen, 0, 6), 0);

  ClearScreen(g.screen);
  SetView(g.screen, 100, 100, 200, 150);
  SetDot('a');
  DrawFontText(g, 5, 5, 500, 0, "a", 9);
  EXPECT_EQ(At(g.screen, 105, 105), 9) << "coordinates are the viewport's";
  DrawFontText(g, 150, 5, 500, 0, "a", 9);
  EXPECT_EQ(CountInked(), 1) << "clipped by the viewport";

  // A world window of scale 2 moves and spreads the pixels; the shadow reads back through it.
  ResetView(g.screen);
  ClearScreen(g.screen);
  SetWindow(g.screen, 0, 0, 159.5, 99.5);
  DrawFontText(g, 100, 50, 999, 0, "a", 9);
  EXPECT_EQ(At(g.screen, 240, 100), 9);
  EXPECT_EQ(At(g.screen, 242, 100), 9);
  EXPECT_EQ(At(g.screen, 241, 102), 9) << "(100 + 0.4 * 51) * 2 = 240.8";
  EXPECT_EQ(At(g.screen, 238, 100), 9 + 62);
  EXPECT_EQ(CountInked(), 6);
}

TEST_F(FontTest, HugeSizesDrawOnlyWhatTheScreenShows) {
  SetDot('a');
  DrawFontText(g, 0, 0, 999, 32767, "a", 9);
  // One block of 32267 x 32268 pixels from (0, 0): the whole screen but a slanted left part.
  EXPECT_EQ(At(g.screen, 319, 199), 9 + 40) << "the gradient of row 199";
  EXPECT_EQ(At(g.screen, 319, 0), 9);
  EXPECT_EQ(At(g.screen, 0, 199), 0);
  EXPECT_EQ(At(g.screen, 79, 199), 9 + 62) << "the shadow left of x = 0.4 * 199";
  // The graphics cursor ends on the block's last corner as if every pixel had been set.
  EXPECT_DOUBLE_EQ(g.screen.cursorX, 32266 + 0.4 * 32267);
  EXPECT_DOUBLE_EQ(g.screen.cursorY, 32267);
}

TEST_F(FontTest, HelpStyle2HasARowGradientAndAShadowBelowRight) {
  SetGlyph('d', {"#........", ".#.......", "..#......"});  // a diagonal
  DrawHelpText(g, "d", 30, 40, 1, 1, 2, 64);
  // Row v is colour 64 + 9 + 6 v; the shadows of the first two pixels lie under the next ink.
  EXPECT_EQ(At(g.screen, 30, 40), 73);
  EXPECT_EQ(At(g.screen, 31, 41), 79);
  EXPECT_EQ(At(g.screen, 32, 42), 85);
  EXPECT_EQ(At(g.screen, 33, 43), 165);
  EXPECT_EQ(CountInked(), 4);

  ClearScreen(g.screen);
  SetGlyph('l', std::vector<std::string>(9, "#"));
  DrawHelpText(g, "l", 30, 40, 1, 1, 2, 64);
  for (int v = 0; v < 9; ++v) {
    EXPECT_EQ(At(g.screen, 30, 40 + v), 73 + 6 * v);
    EXPECT_EQ(At(g.screen, 31, 41 + v), 165);
  }
}

TEST_F(FontTest, HelpStyle4IsSlantedBlocksWithGradientAndShadow) {
  SetDot('a');
  DrawHelpText(g, "a", 30, 2, 2, 2, 4, 0);
  // A 3 x 3 block at i = 30..32, j = 2..4, colour 3 (j - 2); the shadow (62) left of each
  // block pixel that still reads 0, which includes the block's own colour-0 top row.
  for (int j = 2; j <= 4; ++j) {
    const int x = Round(30 + 0.4 * j);
    EXPECT_EQ(At(g.screen, x - 1, j), 62) << j;
    if (j > 2) {
      EXPECT_EQ(At(g.screen, x, j), 3 * (j - 2));
      EXPECT_EQ(At(g.screen, x + 2, j), 3 * (j - 2));
    }
  }
}

TEST_F(FontTest, HelpTextAdvancesByNineColumnSteps) {
  SetDot('a');
  SetDot('~');
  DrawHelpText(g, "a~a", 10, 10, 1, 1, 2, 64);
  EXPECT_EQ(At(g.screen, 10, 10), 73);
  EXPECT_EQ(At(g.screen, 19, 10), 73) << "the help renderer draws \"~\" like any glyph";
  EXPECT_EQ(At(g.screen, 28, 10), 73);
  ClearScreen(g.screen);
  DrawHelpText(g, "aa", 10, 10, 2, 2, 4, 30);
  EXPECT_EQ(At(g.screen, Round(28 + 0.4 * 11), 11), 33) << "the second glyph 18 pixels on";
}

TEST_F(FontTest, HelpTextOtherStylesAndDegenerateStepsDrawSafely) {
  SetFull('a');
  DrawHelpText(g, "aaa", 10, 10, 1, 1, 3, 64);
  EXPECT_EQ(CountInked(), 0);
  DrawHelpText(g, "a", 10, 10, 1, 0, 2, 64);  // no row step: no gradient, no division by 0
  EXPECT_EQ(At(g.screen, 10, 10), 73);
  ClearScreen(g.screen);
  DrawHelpText(g, "a", 10, 10, -1, -1, 4, 64);  // blocks with negative steps are empty
  EXPECT_EQ(CountInked(), 0);
}

}  // namespace
}  // namespace tw

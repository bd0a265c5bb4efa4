// The built font file "basefont.dat", its strokes as the slanted style draws them, its builder's
// checks of the source, and LoadFont on files of every length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/font.h"
#include "fake_host.h"
#include "game/game.h"
#include "host/host_test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr size_t kBlock = 10368;

size_t GlyphStart(int code) {
  return static_cast<size_t>(81 * code - 82);
}

std::string BuiltFont() {
  return test::ReadFile(fs::path(TW_DATA_DIR) / "basefont.dat");
}

std::string GlyphBytes(const std::string& font, int code) {
  return font.substr(GlyphStart(code), 81);
}

bool HasInk(const std::string& glyph) {
  for (char b : glyph) {
    if (b != 0) return true;
  }
  return false;
}

TEST(BaseFont, BuiltFileHasTheBlockLayout) {
  const std::string font = BuiltFont();
  ASSERT_EQ(font.size(), kBlock);
  // Ink is 1 and lies only in the glyphs of the printable characters.
  for (size_t i = 0; i < font.size(); ++i) {
    const bool printable = i >= GlyphStart(32) && i < GlyphStart(127);
    if (printable) {
      EXPECT_TRUE(font[i] == 0 || font[i] == 1) << "byte " << i;
    } else {
      EXPECT_EQ(font[i], 0) << "byte " << i;
    }
  }
}

TEST(BaseFont, EveryPrintableCharacterButSpaceHasItsOwnGlyph) {
  const std::string font = BuiltFont();
  ASSERT_EQ(font.size(), kBlock);
  EXPECT_FALSE(HasInk(GlyphBytes(font, ' ')));
  std::set<std::string> seen;
  for (int code = 33; code <= 126; ++code) {
    const std::string glyph = GlyphBytes(font, code);
    EXPECT_TRUE(HasInk(glyph)) << "character " << static_cast<char>(code);
    EXPECT_TRUE(seen.insert(glyph).second)
        << "character " << static_cast<char>(code) << " looks like an earlier one";
  }
}

// The glyphs are stored leaning forward, each row this many pixels further right than the
// slanted style moves it, so that the slanted style draws them upright.
constexpr int kLean[9] = {3, 2, 2, 2, 1, 1, 0, 0, 0};

// The slanted style puts characters 7 pixels apart: on each row, ink beyond the seven columns
// from its lean would run into the next character.
TEST(BaseFont, EachRowStaysWithinTheSevenColumnsOfItsLean) {
  const std::string font = BuiltFont();
  ASSERT_EQ(font.size(), kBlock);
  for (int code = 32; code <= 126; ++code) {
    const std::string glyph = GlyphBytes(font, code);
    for (int u = 0; u < 9; ++u) {
      for (int v = 0; v < 9; ++v) {
        if (glyph[static_cast<size_t>(9 * u + v)] == 0) continue;
        EXPECT_TRUE(u >= kLean[v] && u <= kLean[v] + 6)
            << "character " << static_cast<char>(code) << " column " << u << " row " << v;
      }
    }
  }
}

using Ink = std::set<std::pair<int, int>>;  // (x, y) of every lit pixel

// The lit pixels of the screen's top-left corner, where the tests below draw.
Ink InkOnScreen(const Screen& s) {
  Ink ink;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 80; ++x) {
      if (GetPixel(s, x, y) != 0) ink.insert({x, y});
    }
  }
  return ink;
}

// Pieces of ink that touch, corners included: what the eye joins into one stroke.
int Pieces(Ink ink) {
  int pieces = 0;
  while (!ink.empty()) {
    ++pieces;
    std::vector<std::pair<int, int>> open{*ink.begin()};
    ink.erase(ink.begin());
    while (!open.empty()) {
      const auto [x, y] = open.back();
      open.pop_back();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (ink.erase({x + dx, y + dy}) != 0) open.push_back({x + dx, y + dy});
        }
      }
    }
  }
  return pieces;
}

// Counters: background areas the ink closes all round (side neighbours only, so that a
// diagonal step of ink is a wall).
int Counters(const Ink& ink) {
  if (ink.empty()) return 0;
  int x1 = 320, y1 = 200, x2 = -1, y2 = -1;
  for (const auto& [x, y] : ink) {
    x1 = std::min(x1, x - 1);
    y1 = std::min(y1, y - 1);
    x2 = std::max(x2, x + 1);
    y2 = std::max(y2, y + 1);
  }
  Ink seen = ink;
  int counters = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (!seen.insert({x, y}).second) continue;
      bool closed = true;
      std::vector<std::pair<int, int>> open{{x, y}};
      while (!open.empty()) {
        const auto [px, py] = open.back();
        open.pop_back();
        if (px == x1 || px == x2 || py == y1 || py == y2) closed = false;
        for (const auto& [nx, ny] : {std::pair{px + 1, py}, std::pair{px - 1, py},
                                     std::pair{px, py + 1}, std::pair{px, py - 1}}) {
          if (nx < x1 || nx > x2 || ny < y1 || ny > y2) continue;
          if (seen.insert({nx, ny}).second) open.push_back({nx, ny});
        }
      }
      if (closed) ++counters;
    }
  }
  return counters;
}

// The slanted style moves each screen row 0.4 pixel further right than the row above, which
// the glyphs' lean takes back give or take a pixel, in a pattern that repeats every five rows.
// At every one of those five placements each glyph must hold together as it stands upright
// (its stored rows moved back by their lean) and keep its counters open: a stroke that steps
// by a single pixel tears apart ("(" and "/" breaking up), and a gap that the shift closes
// fills a counter ("A" reading as "R" with its bowl shut).
TEST(BaseFont, SlantedGlyphsHoldTogetherAndKeepTheirCounters) {
  const std::string font = BuiltFont();
  ASSERT_EQ(font.size(), kBlock);
  FakeHost host;
  Game g{host};
  std::copy(font.begin(), font.end(), g.state.fontGlyphs.begin());
  for (int code = 33; code <= 126; ++code) {
    if (code == '~') continue;  // a pause in the text, never drawn
    const std::string text(1, static_cast<char>(code));
    ClearScreen(g.screen);
    DrawFontText(g, 20, 20, 500, 0, text, 15);
    Ink upright;
    for (const auto& [x, y] : InkOnScreen(g.screen)) upright.insert({x - kLean[y - 20], y});
    for (int16_t y = 40; y < 45; ++y) {
      SCOPED_TRACE(::testing::Message() << "character " << text << " slanted on row " << y);
      ClearScreen(g.screen);
      DrawFontText(g, 20, y, 2, 0, text, 15);
      const Ink slanted = InkOnScreen(g.screen);
      EXPECT_EQ(Pieces(slanted), Pieces(upright));
      EXPECT_GE(Counters(slanted), Counters(upright));
    }
  }
}

class LoadFontTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  FakeHost host;
  Game g{host, DataFolder(dir_.path())};
};

TEST_F(LoadFontTest, ReadsWhatTheFileHoldsUpToTheBlock) {
  struct Case {
    size_t length;
    size_t loaded;
  };
  for (const Case c :
       {Case{1, 0}, Case{2, 2}, Case{100, 100}, Case{kBlock, kBlock}, Case{kBlock + 500, kBlock}}) {
    SCOPED_TRACE(c.length);
    std::string bytes(c.length, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(1 + i % 200);
    dir_.Write("basefont.dat", bytes);
    g.state.fontGlyphs.fill(0);
    LoadFont(g);
    for (size_t i = 0; i < kBlock; ++i) {
      const int expected = i < c.loaded ? static_cast<uint8_t>(bytes[i]) : 0;
      ASSERT_EQ(g.state.fontGlyphs[i], expected) << "byte " << i;
    }
  }
}

TEST_F(LoadFontTest, MissingFileLeavesTheBlockBlank) {
  LoadFont(g);
  for (uint8_t b : g.state.fontGlyphs) ASSERT_EQ(b, 0);
}

// A source with every printable character, each blank but for one line.
std::vector<std::string> BlankSource() {
  std::vector<std::string> lines;
  for (int code = 32; code <= 126; ++code) {
    lines.push_back("@ " + std::to_string(code));
    for (int row = 0; row < 9; ++row) lines.push_back(".........");
  }
  return lines;
}

// Line number (1-based) of row r of character code's grid in BlankSource.
int RowLine(int code, int row) {
  return (code - 32) * 10 + 2 + row;
}

class FontBuilderTest : public ::testing::Test {
 protected:
  // Runs the builder; returns its exit status and leaves its messages in errors_.
  int Build(const std::vector<std::string>& lines) {
    std::ofstream source(dir_ / "font.txt");
    for (const std::string& line : lines) source << line << "\n";
    source.close();
    const fs::path tool = fs::path(TW_PROGRAM).parent_path() / "basefontgen";
    const std::string command = "'" + tool.string() + "' '" + (dir_ / "font.txt").string() + "' '" +
                                out_.string() + "' 2>'" + (dir_ / "errors.txt").string() + "'";
    const int status = std::system(command.c_str());
    errors_ = test::ReadFile(dir_ / "errors.txt");
    return status;
  }

  test::TempDir dir_;
  fs::path out_ = dir_ / "basefont.dat";
  std::string errors_;
};

TEST_F(FontBuilderTest, WellFormedSourceBuildsTheBlock) {
  std::vector<std::string> lines = BlankSource();
  lines[static_cast<size_t>(RowLine('A', 0) - 1)] = "#.......#";
  ASSERT_EQ(Build(lines), 0) << errors_;
  const std::string font = test::ReadFile(out_);
  ASSERT_EQ(font.size(), kBlock);
  // Row 0 of 'A': column 0 is byte 0 of the glyph, column 8 is byte 72.
  EXPECT_EQ(font[GlyphStart('A')], 1);
  EXPECT_EQ(font[GlyphStart('A') + 72], 1);
  EXPECT_EQ(font[GlyphStart('A') + 9], 0);
}

TEST_F(FontBuilderTest, MalformedSourcesFailAtTheirLine) {
  struct Case {
    const char* what;
    int line;
  };
  const auto run = [&](const std::vector<std::string>& lines, Case c) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(Build(lines), 0);
    EXPECT_NE(errors_.find("font.txt:" + std::to_string(c.line) + ":"), std::string::npos)
        << errors_;
    EXPECT_FALSE(fs::exists(out_)) << "no font is written from a bad source";
  };
  std::vector<std::string> lines = BlankSource();
  lines[static_cast<size_t>(RowLine('!', 3) - 1)] = "....";
  run(lines, {"short row", RowLine('!', 3)});

  lines = BlankSource();
  lines[static_cast<size_t>(RowLine('!', 3) - 1)] = "....x....";
  run(lines, {"stray character", RowLine('!', 3)});

  lines = BlankSource();
  lines[static_cast<size_t>(RowLine('B', 0) - 2)] = "@ 200";
  run(lines, {"code out of range", RowLine('B', 0) - 1});

  lines = BlankSource();
  lines[static_cast<size_t>(RowLine('B', 0) - 2)] = "@ 65";
  run(lines, {"character twice", RowLine('B', 0) - 1});

  lines = BlankSource();
  lines.resize(lines.size() - 2);
  run(lines, {"last character cut short", static_cast<int>(lines.size())});

  lines = BlankSource();
  lines.resize(lines.size() - 10);
  run(lines, {"a character missing", static_cast<int>(lines.size())});

  lines = BlankSource();
  lines.insert(lines.begin(), "A stray line");
  run(lines, {"text outside a character", 1});
}

}  // namespace
}  // namespace tw

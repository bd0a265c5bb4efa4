// The game's 9 x 9 bitmap font: its load and the two renderers, which plot the glyphs pixel by
// pixel through SetPixel and GetPixel so that text clips and follows a world window.
#include "assets/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "assets/font_file.h"
#include "base/rounding.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/machine.h"
#include "state/flags.h"

namespace tw {

namespace {

constexpr double kSlant = 0.4;               // pixels to the right per screen row
constexpr double kPauseSeconds = 0.4;        // a "~" in the text
constexpr double kTypingSeconds = 0.000001;  // ends at the next step of the clock
constexpr int kShadowOffset = 62;            // shadow colour = ink colour + this
constexpr int kHelpShadowColour = 165;

enum class FontStyle { Slanted, Shaded, Plain };

FontStyle StyleOf(int16_t style) {
  if (style == kShadedStyle) return FontStyle::Shaded;
  if (style == kPlainStyle) return FontStyle::Plain;
  return FontStyle::Slanted;
}

std::span<const uint8_t> GlyphOfChar(const GameState& st, char c) {
  return GlyphOf(st.fontGlyphs, static_cast<unsigned char>(c));
}

// Calls plot(px, py) for every ink byte, columns outer and rows inner, as the glyph stores them.
template <class Plot>
void ForEachInk(std::span<const uint8_t> glyph, int64_t x, int64_t y, int64_t columnStep,
                int64_t rowStep, Plot plot) {
  for (size_t k = 0; k < glyph.size(); ++k) {
    if (glyph[k] == 0) continue;
    plot(x + static_cast<int64_t>(k / kGlyphSide) * columnStep,
         y + static_cast<int64_t>(k % kGlyphSide) * rowStep);
  }
}

struct Range {
  int64_t first;
  int64_t last;  // empty when last < first
  bool Empty() const { return last < first; }
};

// The whole t in [first, last] whose view coordinate a * t + b lies within [low, high].
Range CutToView(int64_t first, int64_t last, double a, double b, double low, double high) {
  if (!(a > 0) || first > last) return {first, last};  // a one-pixel viewport maps all t alike
  const double from = std::ceil((low - b) / a);
  const double to = std::floor((high - b) / a);
  if (from > static_cast<double>(last) || to < static_cast<double>(first) || from > to) {
    return {first, first - 1};
  }
  const auto inside = [&](double t) {
    return static_cast<int64_t>(
        std::clamp(t, static_cast<double>(first), static_cast<double>(last)));
  };
  return {inside(from), inside(to)};
}

// The pixels (i, j), i = px .. px + columnStep (outer), j = py .. py + rowStep (inner), each set
// at (i + 0.4 j, j) in colourOnRow(j); with a shadow colour, the pixel left of each is then set
// to it where the screen still reads 0. Rows and columns that cannot reach the viewport are
// skipped (two pixels of margin cover the rounding and the shadow), so that enlarged letters
// cost no more than the screen they cover.
template <class ColourOnRow>
void DrawSlantedBlock(Screen& s, int64_t px, int64_t py, int64_t columnStep, int64_t rowStep,
                      ColourOnRow colourOnRow, std::optional<int> shadow) {
  const auto plot = [&](int64_t i, int64_t j) {
    const double x = static_cast<double>(i) + kSlant * static_cast<double>(j);
    const double y = static_cast<double>(j);
    SetPixel(s, x, y, colourOnRow(j));
    if (shadow && GetPixel(s, x - 1, y) == 0) SetPixel(s, x - 1, y, *shadow);
  };
  const int64_t lastI = px + columnStep;
  const int64_t lastJ = py + rowStep;
  const double inf = std::numeric_limits<double>::infinity();
  const double by = ToViewY(s, 0);
  const Range rows = CutToView(py, lastJ, ToViewY(s, 1) - by, by, -2, s.viewY2 - s.viewY1 + 2);
  Range columns{px, px - 1};
  if (!rows.Empty()) {
    // Some row of the cut must bring i + 0.4 j, or the shadow one pixel left of it, into view.
    const double bx = ToViewX(s, 0);
    const double ax = ToViewX(s, 1) - bx;
    const double width = s.viewX2 - s.viewX1;
    const Range fromLeft =
        CutToView(px, lastI, ax, bx + ax * kSlant * static_cast<double>(rows.last), -2, inf);
    const Range fromRight = CutToView(
        px, lastI, ax, bx + ax * kSlant * static_cast<double>(rows.first), -inf, width + 2 + ax);
    columns = {std::max(fromLeft.first, fromRight.first), std::min(fromLeft.last, fromRight.last)};
  }
  for (int64_t i = columns.first; i <= columns.last; ++i) {
    for (int64_t j = rows.first; j <= rows.last; ++j) plot(i, j);
  }
  // The whole block would end on its last corner: plotting it when the cut left it out draws
  // nothing (it is off the view) but leaves the graphics cursor where the whole block would.
  const bool endedOnCorner =
      !rows.Empty() && !columns.Empty() && rows.last == lastJ && columns.last == lastI;
  if (columnStep >= 0 && rowStep >= 0 && !endedOnCorner) plot(lastI, lastJ);
}

// Whether anything of a help glyph cell drawn from (x, y) (its ink, shadow, blocks and slant)
// can reach the viewport; a long line drawn far off the screen then costs little.
bool CellMayShow(const Screen& s, int64_t x, int64_t y, int64_t columnStep, int64_t rowStep) {
  const double reachX = 10.0 * static_cast<double>(std::abs(columnStep)) + 2;
  const double reachY = 10.0 * static_cast<double>(std::abs(rowStep)) + 2;
  const double top = static_cast<double>(y) - reachY;
  const double bottom = static_cast<double>(y) + reachY;
  const double left = static_cast<double>(x) - reachX + std::min(0.0, kSlant * top);
  const double right = static_cast<double>(x) + reachX + std::max(0.0, kSlant * bottom);
  const auto overlaps = [](double a, double b, double size) {
    return std::max(a, b) >= -2 && std::min(a, b) <= size + 2;
  };
  return overlaps(ToViewX(s, left), ToViewX(s, right), s.viewX2 - s.viewX1) &&
         overlaps(ToViewY(s, top), ToViewY(s, bottom), s.viewY2 - s.viewY1);
}

// One ink byte of DrawFontText's glyph at (px, py); y is the caller's y, where the shaded
// gradient starts.
void DrawFontInk(Screen& s, FontStyle style, int64_t px, int64_t py, int64_t columnStep,
                 int64_t rowStep, int16_t y, int colour) {
  switch (style) {
    case FontStyle::Plain:
      SetPixel(s, static_cast<double>(px), static_cast<double>(py), colour);
      return;
    case FontStyle::Slanted:
      if (rowStep == 1) {
        SetPixel(s, static_cast<double>(px) + kSlant * static_cast<double>(py),
                 static_cast<double>(py), colour);
        return;
      }
      DrawSlantedBlock(
          s, px, py, columnStep, rowStep, [colour](int64_t) { return colour; }, std::nullopt);
      return;
    case FontStyle::Shaded:
      DrawSlantedBlock(
          s, px, py, columnStep, rowStep,
          [colour, y](int64_t j) {
            return static_cast<int>(colour + RoundHalfEven(static_cast<double>(j - y) / 5.0));
          },
          colour + kShadowOffset);
      return;
  }
}

}  // namespace

void LoadFont(Machine& g) {
  const std::optional<std::vector<uint8_t>> file = g.data.Read(kFontFileName, kFontFileBytes);
  if (!file || file->size() < 2) return;
  std::copy(file->begin(), file->end(), g.state.fontGlyphs.begin());
}

void DrawFontText(Machine& g, int16_t x, int16_t y, int16_t style, int16_t size,
                  std::string_view text, int16_t colour) {
  NoDelivery guard(g);
  const FontStyle kind = StyleOf(style);
  const bool enlarged = size > kLargestNormalSize;
  const int64_t rowStep = enlarged ? size - kLargestNormalSize : 1;
  const int64_t columnStep = enlarged ? rowStep - 1 : 1;
  int64_t startX = x;
  int64_t startY = y;
  if (kind == FontStyle::Slanted) {
    // Slanted text stands on row y; the start moves left by a third of its height.
    startX = RoundHalfEven((x - 8) - (y - 8) / 3.0);
    startY = y - 8;
  }
  const int64_t advance = kGlyphSide * columnStep + (kind == FontStyle::Shaded ? 1 : -2);
  for (char c : text) {
    if (c == '~') {
      Delay(g, kPauseSeconds);
      continue;
    }
    ForEachInk(GlyphOfChar(g.state, c), startX, startY, columnStep, rowStep,
               [&](int64_t px, int64_t py) {
                 DrawFontInk(g.screen, kind, px, py, columnStep, rowStep, y, colour);
               });
    startX += advance;
    if (IsOn(g.state.typeOut)) Delay(g, kTypingSeconds);
  }
  g.state.typeOut = kOff;
}

void DrawHelpText(Machine& g, std::string_view text, int64_t x, int64_t y, int16_t columnStep,
                  int16_t rowStep, int16_t style, int16_t colour) {
  Screen& s = g.screen;
  // Whole gradient steps per row, by integer division; a zero row step gives a flat colour.
  const int64_t h = int64_t{rowStep} * 8;
  const int64_t uprightStep = h != 0 ? 54 / h : 0;
  const int64_t slantedStep = h != 0 ? 63 / h : 0;
  int64_t startX = x;
  for (size_t n = 0; n < text.size(); ++n) {
    const char c = text[n];
    // The last character is always drawn: it leaves the graphics cursor where it always did.
    if (n + 1 < text.size() && !CellMayShow(s, startX, y, columnStep, rowStep)) {
      startX += kGlyphSide * int64_t{columnStep};
      continue;
    }
    ForEachInk(GlyphOfChar(g.state, c), startX, y, columnStep, rowStep,
               [&](int64_t px, int64_t py) {
                 if (style == 2) {
                   SetPixel(s, static_cast<double>(px), static_cast<double>(py),
                            static_cast<int>(uprightStep * (py - y) + colour + 9));
                   SetPixel(s, static_cast<double>(px + 1), static_cast<double>(py + 1),
                            kHelpShadowColour);
                 } else if (style == 4) {
                   DrawSlantedBlock(
                       s, px, py, columnStep, rowStep,
                       [&](int64_t j) { return static_cast<int>(slantedStep * (j - y) + colour); },
                       colour + kShadowOffset);
                 }
               });
    startX += kGlyphSide * int64_t{columnStep};
  }
}

}  // namespace tw

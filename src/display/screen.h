// The indexed-colour screen: modes, pages, palette, viewport, world window, cursors and text grid.
// Every drawing operation of the game works on one of these; the host only reads it to present.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "display/palette.h"

namespace tw {

inline constexpr int kMaxPages = 8;

struct Screen {
  // Mode and geometry.
  int mode = 13;
  int width = 320;
  int height = 200;
  int colourCount = 256;  // 256 in mode 13, 16 in modes 0, 7 and 12
  int pageCount = 1;
  std::array<std::vector<uint8_t>, kMaxPages> pages;  // width * height bytes each
  int activePage = 0;                                 // drawing goes here
  int visiblePage = 0;                                // the host shows this one

  std::array<Rgb6, 256> palette{};

  // Viewport, absolute screen pixels, corners included.
  int viewX1 = 0;
  int viewY1 = 0;
  int viewX2 = 319;
  int viewY2 = 199;

  // World window (y downwards), corners sorted.
  bool windowOn = false;
  double winX1 = 0;
  double winY1 = 0;
  double winX2 = 0;
  double winY2 = 0;

  // Graphics cursor in viewport pixels (unrounded, so macros keep their fractions).
  double cursorX = 160;
  double cursorY = 100;

  // Turtle state of the macro language; it carries over from one macro to the next.
  double macroScale = 4;  // a unit is macroScale / 4 pixels
  double macroAngle = 0;  // degrees counter-clockwise
  int macroColour = 15;

  // Text grid: 40 x 25 cells in mode 13, 80 x 25 in mode 0. Cursor is 1-based.
  int textRows = 25;
  int textCols = 40;
  int textRow = 1;
  int textCol = 1;
  int textColour = 15;
  std::vector<char> textCells;     // textRows * textCols, ' ' when empty
  std::vector<uint8_t> textAttrs;  // colour of each cell (used to show mode 0)

  // Bumped by every change the host may need to show (pixels, palette, page shown, text).
  uint64_t generation = 0;

  Screen();

  uint8_t* ActivePixels() { return pages[static_cast<size_t>(activePage)].data(); }
  const uint8_t* VisiblePixels() const { return pages[static_cast<size_t>(visiblePage)].data(); }
  void Touch() { ++generation; }
};

enum class PutAction { Pset, Xor };

struct CircleOptions {
  std::optional<double> start;   // radians; negative draws a radius line too
  std::optional<double> end;     // radians
  std::optional<double> aspect;  // vertical / horizontal; default 213/256 in mode 13
};

// Modes and palette.
void SetMode(Screen& s, int mode);
void ClearScreen(Screen& s);
void SetPalette(Screen& s, int index, long value);  // value = blue * 65536 + green * 256 + red
void ResetPalette(Screen& s);
void WriteDac(Screen& s, int start, std::span<const int> components);

// Pixels, lines and boxes (viewport or world coordinates).
void SetPixel(Screen& s, double x, double y, int colour);
int GetPixel(const Screen& s, double x, double y);
void DrawLine(Screen& s, double x1, double y1, double x2, double y2, int colour);
void DrawBox(Screen& s, double x1, double y1, double x2, double y2, int colour);
void FillBox(Screen& s, double x1, double y1, double x2, double y2, int colour);

// Circles, arcs and ellipses.
void DrawCircle(Screen& s, double x, double y, double radius, int colour,
                const CircleOptions& options = {});

// Boundary fill with a colour or with a tile (one colour byte per tile row).
void PaintArea(Screen& s, double x, double y, int paint, int border);
void PaintArea(Screen& s, double x, double y, std::span<const uint8_t> tile, int border);

// The turtle macro language. Each "=" in the text takes the next of `values` (a caller's
// variable spliced in at run time; rounded to a whole number).
void DrawMacro(Screen& s, std::string_view text, std::span<const double> values = {});

// Screen blocks in the block-buffer layout: int16 width in bits, int16 height, pixel bytes.
void GetBlock(const Screen& s, double x1, double y1, double x2, double y2,
              std::vector<uint8_t>& buffer);
void PutBlock(Screen& s, double x, double y, std::span<const uint8_t> buffer, PutAction action);

// Viewport and world window.
void SetView(Screen& s, int x1, int y1, int x2, int y2, std::optional<int> fill = std::nullopt,
             std::optional<int> border = std::nullopt);
void ResetView(Screen& s);
void SetWindow(Screen& s, double wx1, double wy1, double wx2, double wy2);  // throws on a flat one
void ResetWindow(Screen& s);

// Pages (mode 7).
void SetPages(Screen& s, int active, int visible);
void CopyPage(Screen& s, int from, int to);

// Character text.
void LocateText(Screen& s, int row, int column);
void PrintText(Screen& s, std::string_view text, bool newline);
void SetTextColor(Screen& s, int colour);
// The character the screen shows in a text cell (1-based): the one printed there while its
// 8 x 8 pixels on the visible page still show it in its colour on colour 0, otherwise a blank
// (something has been drawn over it). In mode 0 the cells are the screen.
char ShownCharacter(const Screen& s, int row, int column);

// Helpers shared by the operations (lines.cpp).
struct Pixel {
  int x;
  int y;
};
// World or viewport coordinates to unrounded viewport pixels.
double ToViewX(const Screen& s, double x);
double ToViewY(const Screen& s, double y);
// ... rounded to whole viewport pixels.
Pixel ToViewPixel(const Screen& s, double x, double y);
// Horizontal world-to-pixel scale (1 without a window): radii and sizes use it.
double WindowScaleX(const Screen& s);
// Clipped writes and reads in viewport pixels; the point is relative to the viewport.
bool InView(const Screen& s, int vx, int vy);
void PlotView(Screen& s, int vx, int vy, int colour);  // no-op outside the viewport
int MaskColour(const Screen& s, int colour);
// A clipped line in viewport pixels; leaves the graphics cursor alone.
void DrawViewLine(Screen& s, double vx1, double vy1, double vx2, double vy2, int colour);
// The 80x25 text screen of mode 0 rendered to 640x200 pixels of colour indices.
struct Picture {
  const uint8_t* pixels;
  int width;
  int height;
  const Rgb6* palette;
  int paletteSize;
};
Picture PresentedPicture(const Screen& s, std::vector<uint8_t>& scratch);

}  // namespace tw

// Builds the title picture file "sub.v~q" from its readable scene source (content/title.txt):
// the scene is drawn on a game screen with the game's own drawing operations, then saved.
//
// The command language is described at the top of the source. Usage: titlegen SOURCE OUTPUT
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "assets/title_file.h"
#include "base/rounding.h"
#include "display/screen.h"

namespace tw {
namespace {

// The picture must end before the palette table, which sits at a fixed word of the data.
constexpr int kMaxWidth = 320;
// Together with kMaxWidth this bounds the size command, so the height cannot be raised without
// passing the assertion below.
constexpr int kMaxHeight = 198;
// At the limits this is 4 + 320 * 198 = 63364 bytes, one per pixel after the leading 4, which must
// not run past the first palette byte. PictureFile relies on it when it takes the encoder's result
// without a test.
static_assert(4 + kMaxWidth * kMaxHeight <= TitlePaletteByte(0), "the picture fits its words");
constexpr size_t kTileRows = 200;  // one tile byte for every screen row

// Thrown for a fault in the source and caught only in main, so the first bad line ends the run
// before the output file is opened.
struct SourceError {
  int line;
  std::string why;
};

struct Point {
  double x;
  double y;
};

// A closed outline made of one or more contours (a letter with a hole has two), and the points
// from which its inside is painted.
struct Shape {
  // Corners are relative to the place where the shape is stamped. The last corner joins back to
  // the first when drawn, so it need not be repeated.
  std::vector<std::vector<Point>> contours;
  std::vector<Point> seeds;
  // Kept as the largest y over all contours, so an outer edge and its hole lean about the same
  // row.
  double bottom = 0;  // the lowest row; slanting leans the shape about it
};

// Each command changes this one object in source order, so later commands draw over earlier ones
// and can use only tiles and shapes already defined.
struct Scene {
  Screen screen;
  // The size command moves the right and bottom edges of the saved area; the drawing commands are
  // not clipped to it here.
  int width = kMaxWidth;
  int height = kMaxHeight;
  std::map<std::string, std::vector<uint8_t>, std::less<>> tiles;
  std::map<std::string, Shape, std::less<>> shapes;
  std::string openShape;  // the shape being defined, empty outside a definition
};

// A small fixed generator, so the same source always gives the same picture.
struct Lcg {
  // Arithmetic wraps modulo 2^32, which unsigned overflow guarantees, so the sequence is the same
  // on every platform.
  uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, and dividing by 2^24 gives a value from 0 up to but not
    // including 1. From state 0 the first call sets the state to 1013904223, keeps 3960563 and
    // returns about 0.236.
    return static_cast<double>(state >> 8) / 16777216.0;
  }
};

// The words of one source line and a cursor over them.
struct Args {
  std::vector<std::string> words;
  int line = 0;
  // Reading starts at 1 because words[0] is the command itself. Code that builds an Args by hand
  // puts an empty word there for the same reason.
  size_t next = 1;

  [[noreturn]] void Fail(const std::string& why) const { throw SourceError{line, why}; }
  bool More() const { return next < words.size(); }
  // Looks without consuming, so an optional keyword can be tested and left in place for End to
  // reject.
  bool Peek(std::string_view word) const { return More() && words[next] == word; }

  std::string Word(const char* what) {
    if (!More()) Fail(std::string("missing ") + what);
    return words[next++];
  }

  // The whole word must be a number, so "12px" fails instead of reading as 12. The finite test is
  // needed because from_chars also accepts "inf" and "nan".
  double Number(const char* what) {
    std::string w = Word(what);
    double v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) {
      Fail(std::string("bad number for ") + what + ": '" + w + "'");
    }
    return v;
  }

  // The range is checked while the value is still a double, so the cast to int cannot overflow.
  // The spelling does not matter: "1e2" and "100.0" both read as 100.
  int Whole(const char* what, int lo, int hi) {
    double v = Number(what);
    if (v != std::floor(v) || v < lo || v > hi) {
      Fail(std::string(what) + " must be a whole number in " + std::to_string(lo) + ".." +
           std::to_string(hi));
    }
    return static_cast<int>(v);
  }

  int Colour(const char* what = "colour") { return Whole(what, 0, 255); }
  int Intensity() { return Whole("intensity", 0, 63); }

  // Splits at the first comma and reads both halves with Number, so "3,4.5" gives (3, 4.5).
  // "1,2,3" fails because "2,3" is not a number, and "1, 2" fails because the space has already
  // split it into two words.
  Point Pair(const char* what) {
    std::string w = Word(what);
    size_t comma = w.find(',');
    if (comma == std::string::npos) Fail(std::string("expected x,y for ") + what);
    Args parts{{"", w.substr(0, comma), w.substr(comma + 1)}, line};
    // Braces evaluate from left to right, so the first call reads x and the second y. Ordinary
    // function arguments would not promise that order.
    return {parts.Number(what), parts.Number(what)};
  }

  // Called once a command has read its last argument, so that extra words are an error and not
  // silently ignored.
  void End() const {
    if (More()) Fail("unexpected '" + words[next] + "'");
  }
};

// Splits a line into words; a "quoted text" is one word; '#' outside quotes starts a comment.
std::vector<std::string> SplitWords(const std::string& text, int line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      size_t close = text.find('"', i + 1);
      if (close == std::string::npos) throw SourceError{line, "unclosed quote"};
      // The quotes are dropped and everything between them is kept, including spaces and '#'. An
      // empty pair still yields a word, an empty one.
      words.push_back(text.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      // A quote or '#' ends a plain word even without a space: ab"c d" gives the two words ab and
      // c d, and 12#note gives just 12.
      size_t end = text.find_first_of(" \t\r#\"", i);
      if (end == std::string::npos) end = text.size();
      words.push_back(text.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

// Gives a at t = 0 and b at t = 1, and works in either direction: from 20 to 10 at 0.3 it gives
// 17.
int Lerp(int a, int b, double t) {
  return static_cast<int>(RoundHalfEven(a + (b - a) * t));
}

// An empty span gives 0 and avoids a division by zero, so a ramp of one entry or a gradient of one
// row takes its first colour.
double Fraction(int at, int from, int to) {
  return to == from ? 0.0 : static_cast<double>(at - from) / (to - from);
}

// Packs the colour with red in the lowest byte, then green, then blue: r 1, g 2, b 3 becomes 3 *
// 65536 + 2 * 256 + 1 = 197121.
void SetEntry(Scene& sc, int index, int r, int g, int b) {
  SetPalette(sc.screen, index, static_cast<long>(b) * 65536 + g * 256 + r);
}

// --- Palette ------------------------------------------------------------------------------

void CmdSize(Scene& sc, Args& a) {
  // The gradient command reads the width when it runs, so a size line that comes after one does
  // not change its default right edge.
  sc.width = a.Whole("width", 1, kMaxWidth);
  sc.height = a.Whole("height", 1, kMaxHeight);
  a.End();
}

void CmdPalette(Scene& sc, Args& a) {
  int i = a.Colour("index");
  int r = a.Intensity();
  int g = a.Intensity();
  int b = a.Intensity();
  a.End();
  SetEntry(sc, i, r, g, b);
}

void CmdRamp(Scene& sc, Args& a) {
  int i1 = a.Colour("first index");
  int i2 = a.Colour("last index");
  // The first three values are red, green and blue at the first index, the other three at the
  // last.
  std::array<int, 6> c{};
  for (int& v : c) v = a.Intensity();
  a.End();
  if (i2 < i1) a.Fail("a ramp runs from a lower to a higher index");
  for (int i = i1; i <= i2; ++i) {
    // Both ends are hit exactly. Over indexes 10 to 14 a red running from 0 to 60 becomes 0, 15,
    // 30, 45, 60.
    double t = Fraction(i, i1, i2);
    SetEntry(sc, i, Lerp(c[0], c[3], t), Lerp(c[1], c[4], t), Lerp(c[2], c[5], t));
  }
}

// --- Plain drawing ------------------------------------------------------------------------

void CmdGradient(Scene& sc, Args& a) {
  // Rows may lie outside the screen, so a gradient can have its first or last shade beyond the
  // visible part.
  int y1 = a.Whole("first row", -1000, 1000);
  int y2 = a.Whole("last row", -1000, 1000);
  int c1 = a.Colour("first colour");
  int c2 = a.Colour("last colour");
  double x1 = 0;
  double x2 = sc.width - 1;
  if (a.More()) {
    x1 = a.Number("left x");
    x2 = a.Number("right x");
  }
  a.End();
  // Rows count downward, so the first row must have the smaller or an equal number.
  if (y2 < y1) a.Fail("a gradient runs from a higher to a lower row");
  for (int y = y1; y <= y2; ++y)
    FillBox(sc.screen, x1, y, x2, y, Lerp(c1, c2, Fraction(y, y1, y2)));
}

// The commands that take two corners and a colour.
void CmdRectangle(Scene& sc, Args& a, void (*draw)(Screen&, double, double, double, double, int)) {
  // The line command shares this reader, its two ends taking the place of the corners.
  double x1 = a.Number("x1");
  double y1 = a.Number("y1");
  double x2 = a.Number("x2");
  double y2 = a.Number("y2");
  int c = a.Colour();
  a.End();
  draw(sc.screen, x1, y1, x2, y2, c);
}

void CmdFillBox(Scene& sc, Args& a) {
  CmdRectangle(sc, a, FillBox);
}
void CmdBox(Scene& sc, Args& a) {
  CmdRectangle(sc, a, DrawBox);
}
void CmdLine(Scene& sc, Args& a) {
  CmdRectangle(sc, a, DrawLine);
}

void CmdPixel(Scene& sc, Args& a) {
  double x = a.Number("x");
  double y = a.Number("y");
  int c = a.Colour();
  a.End();
  SetPixel(sc.screen, x, y, c);
}

void CmdPoly(Scene& sc, Args& a) {
  int c = a.Colour();
  std::vector<Point> points;
  while (a.More()) points.push_back(a.Pair("corner"));
  if (points.size() < 2) a.Fail("a polygon needs at least two corners");
  for (size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    // The remainder wraps the last corner to the first, which closes the outline.
    const Point& q = points[(i + 1) % points.size()];
    DrawLine(sc.screen, p.x, p.y, q.x, q.y, c);
  }
}

void CmdCircle(Scene& sc, Args& a) {
  double x = a.Number("x");
  double y = a.Number("y");
  double r = a.Number("radius");
  int c = a.Colour();
  // An option that is not given keeps the default set by CircleOptions; one given twice takes its
  // last value.
  CircleOptions options;
  while (a.More()) {
    std::string key = a.Word("option");
    if (key == "aspect") {
      options.aspect = a.Number("aspect");
    } else if (key == "arc") {
      constexpr double kRadians = std::numbers::pi / 180;
      // The source gives degrees and the drawing call gets radians, so 180 becomes pi.
      options.start = a.Number("start angle") * kRadians;
      options.end = a.Number("end angle") * kRadians;
    } else {
      a.Fail("unknown circle option '" + key + "' (aspect A, arc START END)");
    }
  }
  if (r < 0) a.Fail("a radius is not negative");
  DrawCircle(sc.screen, x, y, r, c, options);
}

void CmdPaint(Scene& sc, Args& a) {
  double x = a.Number("x");
  double y = a.Number("y");
  int paint = a.Colour("paint colour");
  int border = a.Colour("border colour");
  a.End();
  PaintArea(sc.screen, x, y, paint, border);
}

void CmdMacro(Scene& sc, Args& a) {
  std::string text = a.Word("macro text");
  a.End();
  DrawMacro(sc.screen, text);
}

// --- Tiles: a colour for every screen row, for shaded fills ---------------------------------

void CmdTile(Scene& sc, Args& a) {
  std::string name = a.Word("tile name");
  // Rows strictly increase, which the search below depends on and which rules out two stops on the
  // same row.
  std::vector<std::pair<int, int>> stops;  // row, colour
  while (a.More()) {
    Point p = a.Pair("row,colour");
    if (p.x != std::floor(p.x) || p.y != std::floor(p.y) || p.y < 0 || p.y > 255 || p.x < 0 ||
        p.x >= static_cast<double>(kTileRows)) {
      a.Fail("a tile stop is row,colour with a row 0..199 and a colour 0..255");
    }
    if (!stops.empty() && p.x <= stops.back().first) a.Fail("tile stops go down the rows");
    stops.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  if (stops.empty()) a.Fail("a tile needs at least one row,colour stop");
  std::vector<uint8_t> rows(kTileRows);
  for (int y = 0; y < static_cast<int>(kTileRows); ++y) {
    // Finds the first stop at or below row y. Rows above the first stop take its colour and rows
    // below the last take that one's; others blend their two neighbours. With stops 10,0 and
    // 20,100, row 15 gets 50, rows 0 to 10 get 0 and rows 20 to 199 get 100.
    auto after = std::find_if(stops.begin(), stops.end(), [y](auto& s) { return s.first >= y; });
    int c = 0;
    if (after == stops.begin()) {
      c = stops.front().second;
    } else if (after == stops.end()) {
      c = stops.back().second;
    } else {
      auto before = after - 1;
      c = Lerp(before->second, after->second, Fraction(y, before->first, after->first));
    }
    rows[static_cast<size_t>(y)] = static_cast<uint8_t>(c);
  }
  // Defining a name again replaces the tile; areas already painted with it keep their pixels.
  sc.tiles[name] = std::move(rows);
}

// Returns a reference into the scene's map, not a copy. The name serves only for the lookup, so a
// caller may pass a temporary string.
const std::vector<uint8_t>& FindTile(const Scene& sc, const Args& a, const std::string& name) {
  auto it = sc.tiles.find(name);
  if (it == sc.tiles.end()) a.Fail("no tile named '" + name + "'");
  return it->second;
}

void CmdPaintTile(Scene& sc, Args& a) {
  double x = a.Number("x");
  double y = a.Number("y");
  const std::vector<uint8_t>& tile = FindTile(sc, a, a.Word("tile name"));
  int border = a.Colour("border colour");
  a.End();
  PaintArea(sc.screen, x, y, tile, border);
}

// --- Shapes: outlines defined once, stamped, extruded and painted ---------------------------

Shape& OpenShape(Scene& sc, const Args& a) {
  if (sc.openShape.empty()) a.Fail("'" + a.words[0] + "' belongs inside shape ... end");
  return sc.shapes[sc.openShape];
}

void CmdShape(Scene& sc, Args& a) {
  if (!sc.openShape.empty()) a.Fail("shape '" + sc.openShape + "' is not ended");
  std::string name = a.Word("shape name");
  a.End();
  if (sc.shapes.contains(name)) a.Fail("shape '" + name + "' is defined twice");
  // The entry exists from this point, though RunLine refuses drawing commands until the definition
  // is closed, so a half-built shape cannot be stamped.
  sc.shapes[name] = Shape{};
  sc.openShape = name;
}

void CmdContour(Scene& sc, Args& a) {
  Shape& shape = OpenShape(sc, a);
  std::vector<Point> points;
  while (a.More()) points.push_back(a.Pair("corner"));
  if (points.size() < 3) a.Fail("a contour needs at least three corners");
  // The maximum carries over from earlier contours, so the order in which they are given does not
  // matter.
  for (const Point& p : points) shape.bottom = std::max(shape.bottom, p.y);
  shape.contours.push_back(std::move(points));
}

void CmdSeed(Scene& sc, Args& a) {
  Shape& shape = OpenShape(sc, a);
  while (a.More()) shape.seeds.push_back(a.Pair("seed"));
  if (shape.seeds.empty()) a.Fail("a seed line needs at least one x,y");
}

void CmdEnd(Scene& sc, Args& a) {
  Shape& shape = OpenShape(sc, a);
  a.End();
  // Both parts are needed for stamping: the contour bounds the paint and the seed says where it
  // starts.
  if (shape.contours.empty() || shape.seeds.empty()) {
    a.Fail("shape '" + sc.openShape + "' needs a contour and a seed");
  }
  // Only the marker is cleared; the finished shape stays in the map for glyph and extrude.
  sc.openShape.clear();
}

// Where a shape's point lands when the shape is put at (x, y) leaning by `slant` pixels a row.
Point Place(const Shape& shape, Point p, double x, double y, double slant) {
  return {x + p.x + slant * (shape.bottom - p.y), y + p.y};
}

// Corners go through the same Place call as the seeds in the callers, so a seed stays inside its
// outline however the shape leans.
void Outline(Scene& sc, const Shape& shape, double x, double y, double slant, int colour) {
  for (const auto& contour : shape.contours) {
    for (size_t i = 0; i < contour.size(); ++i) {
      Point p = Place(shape, contour[i], x, y, slant);
      Point q = Place(shape, contour[(i + 1) % contour.size()], x, y, slant);
      DrawLine(sc.screen, p.x, p.y, q.x, q.y, colour);
    }
  }
}

struct Stamp {
  // Points into the scene's map and owns nothing. Map entries do not move when others are added,
  // and the stamping commands add none.
  const Shape* shape;
  double x;
  double y;
  double slant = 0;
};

Stamp ReadStamp(Scene& sc, Args& a) {
  std::string name = a.Word("shape name");
  auto it = sc.shapes.find(name);
  if (it == sc.shapes.end()) a.Fail("no shape named '" + name + "'");
  // The brace order matters: x is read from the line before y.
  return Stamp{&it->second, a.Number("x"), a.Number("y")};
}

// Must be the last read of a command, since it also checks that the line is used up. Without the
// keyword the slant stays 0.
void ReadSlant(Args& a, Stamp& st) {
  if (a.Peek("slant")) {
    ++a.next;
    st.slant = a.Number("slant");
  }
  a.End();
}

void CmdGlyph(Scene& sc, Args& a) {
  Stamp st = ReadStamp(sc, a);
  int outline = a.Colour("outline colour");
  // Kept as text because it may be a tile name or a colour number. A tile is tried first, so a
  // tile named "12" wins over colour 12.
  std::string fill = a.Word("fill colour or tile");
  ReadSlant(a, st);
  // The outline goes down before any paint because its colour is the border that the fills below
  // are given.
  Outline(sc, *st.shape, st.x, st.y, st.slant, outline);
  // Each separate inside area needs its own seed, placed by the same shift and slant as the
  // outline.
  for (Point seed : st.shape->seeds) {
    Point p = Place(*st.shape, seed, st.x, st.y, st.slant);
    if (sc.tiles.contains(fill)) {
      PaintArea(sc.screen, p.x, p.y, FindTile(sc, a, fill), outline);
    } else {
      // Wrapping the single word in an Args reuses the number and range checks, and an error still
      // carries the source line.
      Args colour{{"", fill}, a.line};
      PaintArea(sc.screen, p.x, p.y, colour.Colour("fill colour"), outline);
    }
  }
}

// Solid copies of the shape stepped down and to the right, deepest first, in colours running
// from `far` to `near`: the letter's sides.
void CmdExtrude(Scene& sc, Args& a) {
  Stamp st = ReadStamp(sc, a);
  int depth = a.Whole("depth", 1, 20);
  int far = a.Colour("far colour");
  int near = a.Colour("near colour");
  ReadSlant(a, st);
  // Going from deep to shallow lets each nearer copy cover the one behind it. The loop stops at 1,
  // so the unshifted place is left for a glyph stamped afterwards.
  for (int k = depth; k >= 1; --k) {
    // The deepest copy gets the far colour and the copy at k = 1 the near one. With depth 5, near
    // 10 and far 18, the copies are drawn in 18, 16, 14, 12, 10. At depth 1 the near colour is
    // used.
    int c = Lerp(near, far, Fraction(k, 1, depth));
    Outline(sc, *st.shape, st.x + k, st.y + k, st.slant, c);
    for (Point seed : st.shape->seeds) {
      Point p = Place(*st.shape, seed, st.x + k, st.y + k, st.slant);
      // Paint and border are the same colour, which makes the outline and its inside one solid
      // copy.
      PaintArea(sc.screen, p.x, p.y, c, c);
    }
  }
}

// --- Scattered strokes: stars, ripples and the moon's glitter -------------------------------

struct Scatter {
  int count;
  Lcg rng;
};

// Each scatter command starts its own generator from its seed, so adding or changing one leaves
// the strokes of the others where they were. A count of 0 draws nothing.
Scatter ReadScatter(Args& a) {
  int count = a.Whole("count", 0, 100000);
  int seed = a.Whole("seed", 0, 1000000000);
  return {count, Lcg{static_cast<uint32_t>(seed)}};
}

void CmdStars(Scene& sc, Args& a) {
  Scatter sp = ReadScatter(a);
  double x1 = a.Number("x1");
  double y1 = a.Number("y1");
  double x2 = a.Number("x2");
  double y2 = a.Number("y2");
  int c1 = a.Colour("dimmest colour");
  int c2 = a.Colour("brightest colour");
  a.End();
  for (int i = 0; i < sp.count; ++i) {
    // The draws are taken in a fixed order: column, row, then brightness. Changing that order
    // moves the stars of existing sources.
    double x = x1 + (x2 - x1) * sp.rng.Next();
    // More stars high up, fewer toward the glow of the horizon.
    double t = sp.rng.Next();
    // Squaring crowds the stars toward y1: the half of the draws with t below 0.5 land in the
    // first quarter of the height.
    double y = y1 + (y2 - y1) * t * t;
    SetPixel(sc.screen, x, y, Lerp(c1, c2, sp.rng.Next()));
  }
}

void CmdSparkle(Scene& sc, Args& a) {
  double x = a.Number("x");
  double y = a.Number("y");
  int centre = a.Colour("centre colour");
  int arms = a.Colour("arm colour");
  a.End();
  for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
    SetPixel(sc.screen, x + dx, y + dy, arms);
  }
  SetPixel(sc.screen, x, y, centre);
}

// Short horizontal strokes that shift the colours under them by `shift` palette steps, only
// where the colour lies in lo..hi (a ramp): a texture that keeps the shading beneath it.
void CmdRipples(Scene& sc, Args& a) {
  Scatter sp = ReadScatter(a);
  double x1 = a.Number("x1");
  double y1 = a.Number("y1");
  double x2 = a.Number("x2");
  double y2 = a.Number("y2");
  double len1 = a.Number("length at the top");
  double len2 = a.Number("length at the bottom");
  int shift = a.Whole("shift", -255, 255);
  int lo = a.Colour("lowest colour");
  int hi = a.Colour("highest colour");
  a.End();
  for (int i = 0; i < sp.count; ++i) {
    double t = sp.rng.Next();
    // Rounded to whole pixels once, so that the read and the write below address the same pixel.
    int y = static_cast<int>(RoundHalfEven(y1 + (y2 - y1) * t));
    // The base length follows the row, then varies from half to one and a half times: a base of 10
    // gives 5 up to just under 15, cut to whole pixels below.
    double length = (len1 + (len2 - len1) * t) * (0.5 + sp.rng.Next());
    int x = static_cast<int>(RoundHalfEven(x1 + (x2 - x1) * sp.rng.Next()));
    for (int dx = 0; dx < static_cast<int>(length); ++dx) {
      // Reads the screen as it is now, so where strokes cross the shift is applied again.
      int under = GetPixel(sc.screen, x + dx, y);
      if (under < lo || under > hi) continue;
      // Clamping keeps the result inside the ramp. With lo 64, hi 95 and shift 4, colour 70
      // becomes 74, 93 becomes 95, and 50 was skipped above.
      SetPixel(sc.screen, x + dx, y, std::clamp(under + shift, lo, hi));
    }
  }
}

// Strokes scattered about a column that widens down the rows, brightest at its middle.
void CmdGlitter(Scene& sc, Args& a) {
  Scatter sp = ReadScatter(a);
  double cx = a.Number("centre x");
  double y1 = a.Number("first row");
  double y2 = a.Number("last row");
  double w1 = a.Number("half width at the top");
  double w2 = a.Number("half width at the bottom");
  double len1 = a.Number("length at the top");
  double len2 = a.Number("length at the bottom");
  int middle = a.Colour("middle colour");
  int edge = a.Colour("edge colour");
  a.End();
  for (int i = 0; i < sp.count; ++i) {
    double t = sp.rng.Next();
    double y = RoundHalfEvenReal(y1 + (y2 - y1) * t);
    // The sum of two even draws peaks in the middle, which gathers the strokes around the centre
    // column. The two calls may run in either order, since their sum is the same.
    double off = sp.rng.Next() + sp.rng.Next() - 1;  // -1..1, most near 0
    double half = w1 + (w2 - w1) * t;
    double length = (len1 + (len2 - len1) * t) * (0.4 + 0.8 * sp.rng.Next());
    // With centre 160 and half width 20, stroke middles fall from 140 up to just under 180; the
    // stroke then reaches half its length to each side.
    double x = cx + off * half;
    // Distance from the centre sets the shade and a random part of up to 0.3 roughens it: an
    // offset of -0.5 with a draw of 0.5 gives 0.65. The cap at 1 keeps the colour between middle
    // and edge.
    double shade = std::min(1.0, std::abs(off) + 0.3 * sp.rng.Next());
    DrawLine(sc.screen, x - length / 2, y, x + length / 2, y, Lerp(middle, edge, shade));
  }
}

// --- The command table and the file ---------------------------------------------------------

using Command = void (*)(Scene&, Args&);
struct NamedCommand {
  std::string_view name;
  Command run;
};

// The array takes its size from the entries, so a new command needs only a line here, plus a place
// in RunLine's shapePart test if it belongs inside a definition.
constexpr std::array kCommands{
    NamedCommand{"size", CmdSize},       NamedCommand{"palette", CmdPalette},
    NamedCommand{"ramp", CmdRamp},       NamedCommand{"gradient", CmdGradient},
    NamedCommand{"fillbox", CmdFillBox}, NamedCommand{"box", CmdBox},
    NamedCommand{"line", CmdLine},       NamedCommand{"pixel", CmdPixel},
    NamedCommand{"poly", CmdPoly},       NamedCommand{"circle", CmdCircle},
    NamedCommand{"paint", CmdPaint},     NamedCommand{"macro", CmdMacro},
    NamedCommand{"tile", CmdTile},       NamedCommand{"painttile", CmdPaintTile},
    NamedCommand{"shape", CmdShape},     NamedCommand{"contour", CmdContour},
    NamedCommand{"seed", CmdSeed},       NamedCommand{"end", CmdEnd},
    NamedCommand{"glyph", CmdGlyph},     NamedCommand{"extrude", CmdExtrude},
    NamedCommand{"stars", CmdStars},     NamedCommand{"sparkle", CmdSparkle},
    NamedCommand{"ripples", CmdRipples}, NamedCommand{"glitter", CmdGlitter},
};

// Needs at least one word, which DrawScene ensures by skipping blank and comment lines.
void RunLine(Scene& sc, Args& a) {
  const std::string& verb = a.words[0];
  auto it = std::find_if(kCommands.begin(), kCommands.end(),
                         [&](const NamedCommand& c) { return c.name == verb; });
  if (it == kCommands.end()) a.Fail("unknown command '" + verb + "'");
  // Only these three may run while a shape is open. Any other command there is reported at once,
  // at the line where the missing end is first noticed.
  bool shapePart = verb == "contour" || verb == "seed" || verb == "end";
  if (!sc.openShape.empty() && !shapePart) {
    a.Fail("'" + verb + "' inside shape '" + sc.openShape + "' (missing 'end'?)");
  }
  it->run(sc, a);
}

void DrawScene(Scene& sc, std::istream& in) {
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    // Blank and comment lines count too, so the number in a message matches the line in an editor.
    ++line;
    Args a{SplitWords(text, line), line};
    if (!a.words.empty()) RunLine(sc, a);
  }
  // The end of the source must not fall inside a definition; the error names the last line read.
  if (!sc.openShape.empty()) throw SourceError{line, "shape '" + sc.openShape + "' is not ended"};
}

// The picture as a screen block, with the palette, in the title file's layout.
std::vector<uint8_t> PictureFile(const Scene& sc) {
  std::vector<uint8_t> block;
  // The corners are inclusive, hence the - 1: a width of 320 covers columns 0 to 319. The size
  // used is the one in force at the end of the source.
  GetBlock(sc.screen, 0, 0, sc.width - 1, sc.height - 1, block);
  // The largest picture the source allows ends before the palette, so this always succeeds.
  return *EncodeTitleFile(block, sc.screen.palette);
}

}  // namespace
}  // namespace tw

// Returns 2 for wrong usage, 1 for a source or output error and 0 on success.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: titlegen SOURCE OUTPUT\n";
    return 2;
  }
  const std::string source = argv[1];
  std::ifstream in(source);
  if (!in) {
    std::cerr << source << ":0: cannot open\n";
    return 1;
  }
  tw::Scene scene;
  try {
    tw::DrawScene(scene, in);
  } catch (const tw::SourceError& e) {
    std::cerr << source << ":" << e.line << ": " << e.why << "\n";
    return 1;
  }
  // The whole file is built in memory before the output is opened, so a source error leaves an
  // earlier output file untouched.
  std::vector<uint8_t> file = tw::PictureFile(scene);
  // Binary mode stops the stream from translating bytes that look like line ends.
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // A failed open is caught here as well, because the stream stays in its failed state and the
  // write does nothing.
  if (!out) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}

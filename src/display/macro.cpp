// The turtle macro language: outlines, needles and emblems drawn from short command strings.
//
// Malformed text is never an error. Unknown characters are skipped one at a time; a command
// whose number is missing or out of its range is ignored (U..H without a count move 1); numbers
// are held within +-1 000 000; an "=" with no value left in `values` splices 0. S0 restores the
// default scale S4. Relative moves are in pixels (scale / 4 each) even under a world window;
// only the absolute M goes through the window.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>

#include "base/rounding.h"
#include "display/screen.h"

namespace tw {

namespace {

// Keeps every count, scale and splice small enough that pen arithmetic stays finite.
constexpr double kNumberLimit = 1000000;

struct Reader {
  std::string_view text;
  std::span<const double> values;
  size_t pos = 0;
  size_t nextValue = 0;
};

struct Number {
  double value;
  bool hasSign;  // written with + or -: makes an M move relative
};

struct Turtle {
  double x;
  double y;
  double cosA = 1;
  double sinA = 0;
  bool noDraw = false;       // pending prefix B
  bool returnAfter = false;  // pending prefix N
};

bool IsBlank(char c) {
  return c == ' ' || c == ';' || c == '\t' || c == '\r' || c == '\n';
}

void SkipBlanks(Reader& r) {
  while (r.pos < r.text.size() && IsBlank(r.text[r.pos])) ++r.pos;
}

// The next significant character (0 at the end), without consuming it.
char Peek(Reader& r) {
  SkipBlanks(r);
  return r.pos < r.text.size() ? r.text[r.pos] : '\0';
}

bool Accept(Reader& r, char wanted) {
  if (std::toupper(static_cast<unsigned char>(Peek(r))) != wanted) return false;
  ++r.pos;
  return true;
}

double SplicedValue(Reader& r) {
  if (r.nextValue >= r.values.size()) return 0;
  return static_cast<double>(RoundHalfEven(r.values[r.nextValue++]));
}

double ReadDigits(Reader& r) {
  double value = 0;
  while (r.pos < r.text.size() && std::isdigit(static_cast<unsigned char>(r.text[r.pos]))) {
    value = std::min(value * 10 + (r.text[r.pos] - '0'), kNumberLimit);
    ++r.pos;
  }
  return value;
}

// [+|-] then digits or "=". Without a number nothing is consumed.
std::optional<Number> ReadNumber(Reader& r) {
  SkipBlanks(r);
  const size_t start = r.pos;
  const bool negative = !Accept(r, '+') && Accept(r, '-');
  const bool hasSign = r.pos != start;
  char c = Peek(r);
  double value;
  if (c == '=') {
    ++r.pos;
    value = SplicedValue(r);
  } else if (std::isdigit(static_cast<unsigned char>(c))) {
    value = ReadDigits(r);
  } else {
    r.pos = start;
    return std::nullopt;
  }
  value = std::clamp(value, -kNumberLimit, kNumberLimit);
  return Number{negative ? -value : value, hasSign};
}

void SetRotation(Turtle& t, double degrees) {
  // Quarter turns are exact so that rotated outlines land on the same pixels as unrotated ones.
  double quarters = degrees / 90;
  if (quarters == std::floor(quarters)) {
    static constexpr double kCos[4] = {1, 0, -1, 0};
    static constexpr double kSin[4] = {0, 1, 0, -1};
    int q = static_cast<int>(std::fmod(std::fmod(quarters, 4) + 4, 4));
    t.cosA = kCos[q];
    t.sinA = kSin[q];
    return;
  }
  double radians = degrees * std::numbers::pi / 180;
  t.cosA = std::cos(radians);
  t.sinA = std::sin(radians);
}

void MovePenTo(Screen& s, Turtle& t, double x, double y) {
  if (!t.noDraw) DrawViewLine(s, t.x, t.y, x, y, s.macroColour);
  if (!t.returnAfter) {
    t.x = x;
    t.y = y;
  }
  t.noDraw = false;
  t.returnAfter = false;
}

// A move in units along screen axes (y down), scaled and turned counter-clockwise on screen.
void MovePenBy(Screen& s, Turtle& t, double dx, double dy) {
  double unit = s.macroScale / 4;
  dx *= unit;
  dy *= unit;
  MovePenTo(s, t, t.x + dx * t.cosA + dy * t.sinA, t.y - dx * t.sinA + dy * t.cosA);
}

struct Direction {
  char letter;
  double dx;
  double dy;
};

constexpr Direction kDirections[] = {{'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0},
                                     {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1}};

const Direction* FindDirection(char letter) {
  for (const Direction& d : kDirections) {
    if (d.letter == letter) return &d;
  }
  return nullptr;
}

void MoveCommand(Screen& s, Reader& r, Turtle& t) {
  std::optional<Number> x = ReadNumber(r);
  if (!x || !Accept(r, ',')) return;
  std::optional<Number> y = ReadNumber(r);
  if (!y) return;
  if (x->hasSign || y->hasSign) {
    MovePenBy(s, t, x->value, y->value);
    return;
  }
  // A tiny world window can map a far point past any double: such a move is ignored.
  double vx = ToViewX(s, x->value);
  double vy = ToViewY(s, y->value);
  if (std::isfinite(vx) && std::isfinite(vy)) MovePenTo(s, t, vx, vy);
}

// The pen is in viewport pixels, so the fill is started with the world window set aside.
void PaintCommand(Screen& s, Reader& r, const Turtle& t) {
  std::optional<Number> paint = ReadNumber(r);
  if (!paint || !Accept(r, ',')) return;
  std::optional<Number> border = ReadNumber(r);
  if (!border) return;
  struct WindowAside {
    Screen& screen;
    bool saved;
    ~WindowAside() { screen.windowOn = saved; }
  } aside{s, s.windowOn};
  s.windowOn = false;
  PaintArea(s, t.x, t.y, static_cast<int>(paint->value), static_cast<int>(border->value));
}

void ScaleCommand(Screen& s, Reader& r) {
  std::optional<Number> n = ReadNumber(r);
  if (!n) return;
  if (n->value == 0) {
    s.macroScale = 4;
  } else if (n->value >= 1 && n->value <= 255) {
    s.macroScale = n->value;
  }
}

void TurnCommand(Screen& s, Reader& r, Turtle& t, double step, double lowest, double highest) {
  std::optional<Number> n = ReadNumber(r);
  if (!n || n->value < lowest || n->value > highest) return;
  s.macroAngle = n->value * step;
  SetRotation(t, s.macroAngle);
}

void Command(Screen& s, Reader& r, Turtle& t) {
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(r.text[r.pos++])));
  if (const Direction* d = FindDirection(letter)) {
    std::optional<Number> count = ReadNumber(r);
    double n = count ? count->value : 1;
    MovePenBy(s, t, d->dx * n, d->dy * n);
    return;
  }
  switch (letter) {
    case 'M':
      MoveCommand(s, r, t);
      break;
    case 'B':
      t.noDraw = true;
      break;
    case 'N':
      t.returnAfter = true;
      break;
    case 'C':
      if (std::optional<Number> n = ReadNumber(r)) s.macroColour = static_cast<int>(n->value);
      break;
    case 'P':
      PaintCommand(s, r, t);
      break;
    case 'S':
      ScaleCommand(s, r);
      break;
    case 'T':
      if (Accept(r, 'A')) TurnCommand(s, r, t, 1, -360, 360);
      break;
    case 'A':
      TurnCommand(s, r, t, 90, 0, 3);
      break;
    default:
      break;  // not a command: skipped
  }
}

}  // namespace

void DrawMacro(Screen& s, std::string_view text, std::span<const double> values) {
  Reader r{text, values};
  Turtle t{s.cursorX, s.cursorY};
  SetRotation(t, s.macroAngle);
  for (SkipBlanks(r); r.pos < r.text.size(); SkipBlanks(r)) Command(s, r, t);
  s.cursorX = t.x;
  s.cursorY = t.y;
  s.Touch();
}

}  // namespace tw

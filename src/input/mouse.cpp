// The driver's semantics kept by us; the host supplies only where the pointer is.
#include "input/mouse.h"

#include <algorithm>

#include "host/host.h"
#include "input/machine.h"

namespace tw {

namespace {

// Visibility counts hides: after two hides it takes two shows before the pointer is drawn again.
void ShowIfVisible(Machine& g) {
  g.host.ShowPointer(g.mouse.visibility == 0);
}

void ResetDriver(Machine& g, int16_t& ax, int16_t& bx) {
  // Without a pointer, ax = 0 reports failure and the state, reset flag included, stays as it was.
  if (!g.host.HasPointer()) {
    ax = 0;
    return;
  }
  g.mouse = MouseDriverState{};
  // The assignment above replaces the whole state, so the flag has to be set after it.
  g.mouse.reset = true;
  g.host.LimitPointer(PointerLimits{});
  g.host.WarpPointer(320, 100);
  ShowIfVisible(g);
  ax = -1;
  bx = 2;  // two buttons
}

void SetLimits(Machine& g, int lo, int hi, bool horizontal) {
  // std::clamp below needs the low limit first, so reversed limits are swapped.
  if (lo > hi) std::swap(lo, hi);
  MouseDriverState& m = g.mouse;
  (horizontal ? m.minX : m.minY) = lo;
  (horizontal ? m.maxX : m.maxY) = hi;
  // The host keeps its pointer, the one it draws too, inside the limits from now on ...
  g.host.LimitPointer({m.minX, m.minY, m.maxX, m.maxY});
  // ... and it is inside them at once.
  PointerSample p = g.host.Pointer();
  int x = std::clamp(p.x, m.minX, m.maxX);
  int y = std::clamp(p.y, m.minY, m.maxY);
  if (x != p.x || y != p.y) g.host.WarpPointer(x, y);
}

// One driver call: ax selects the function (0 reset, 1 show, 2 hide, 3 status, 7 and 8 the
// horizontal and vertical limits); the four values are replaced by what the driver returns.
// The game reaches it only through the routines below.
void MouseDriver(Machine& g, int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
  if (ax == 0) return ResetDriver(g, ax, bx);
  if (!g.mouse.reset) return;
  MouseDriverState& m = g.mouse;
  switch (ax) {
    case 1:
      // Stops at 0, so surplus shows do not outweigh a later hide.
      if (m.visibility < 0) ++m.visibility;
      ShowIfVisible(g);
      break;
    case 2:
      --m.visibility;
      ShowIfVisible(g);
      break;
    case 3: {
      PointerSample p = g.host.Pointer();
      bx = static_cast<int16_t>((p.left ? 1 : 0) | (p.right ? 2 : 0));
      cx = static_cast<int16_t>(std::clamp(p.x, m.minX, m.maxX));
      dx = static_cast<int16_t>(std::clamp(p.y, m.minY, m.maxY));
      break;
    }
    case 7:
      SetLimits(g, cx, dx, true);
      break;
    case 8:
      SetLimits(g, cx, dx, false);
      break;
    default:
      break;
  }
}

}  // namespace

// Runs function 0 and returns its ax: -1 after a reset, 0 without a pointer.
int16_t MouseInit(Machine& g) {
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  MouseDriver(g, ax, bx, cx, dx);
  return ax;
}

void ShowMouse(Machine& g) {
  int16_t ax = 1, bx = 0, cx = 0, dx = 0;
  MouseDriver(g, ax, bx, cx, dx);
}

void HideMouse(Machine& g) {
  int16_t ax = 2, bx = 0, cx = 0, dx = 0;
  MouseDriver(g, ax, bx, cx, dx);
}

// Before a reset the zeroed registers come back unchanged, so no button and position 0, 0 are
// reported.
void MouseStatus(Machine& g, int16_t& left, int16_t& right, int16_t& x, int16_t& y) {
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseDriver(g, ax, bx, cx, dx);
  left = (bx & 1) ? -1 : 0;
  right = (bx & 2) ? -1 : 0;
  x = cx;
  y = dx;
}

void MouseRange(Machine& g, int x1, int y1, int x2, int y2) {
  int16_t ax = 7, bx = 0, cx = static_cast<int16_t>(x1), dx = static_cast<int16_t>(x2);
  MouseDriver(g, ax, bx, cx, dx);
  ax = 8;
  cx = static_cast<int16_t>(y1);
  dx = static_cast<int16_t>(y2);
  MouseDriver(g, ax, bx, cx, dx);
}

void ReadPointer(Machine& g) {
  GameState& s = g.state;
  MouseStatus(g, s.leftBtn, s.rightBtn, s.mouseRawX, s.mouseRawY);
  // Halves the 640 units across, so raw 639 becomes 319.5; the vertical value is kept.
  s.mouseX = static_cast<float>(s.mouseRawX) / 2.0f;
  s.mouseY = s.mouseRawY;
}

}  // namespace tw

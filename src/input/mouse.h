// The game's mouse routines over the mouse driver, which mouse.cpp keeps over the host's pointer.
#pragma once

#include <cstdint>

namespace tw {

struct Machine;

// What the driver keeps: visibility counter and limits, in driver units (x 0..639, y 0..199).
struct MouseDriverState {
  bool reset = false;   // function 0 has found the pointer
  int visibility = -1;  // the pointer shows while this is 0
  int minX = 0;
  int maxX = 639;
  int minY = 0;
  int maxY = 199;
};

int16_t MouseInit(Machine& g);  // -1 when a mouse is present, 0 otherwise
// Driver functions 1 and 2. Hides are counted: the pointer shows again only after as many
// shows, and a show never counts above visible.
void ShowMouse(Machine& g);
void HideMouse(Machine& g);
void MouseStatus(Machine& g, int16_t& left, int16_t& right, int16_t& x, int16_t& y);
void MouseRange(Machine& g, int x1, int y1, int x2, int y2);

// What every screen's loop does first: MouseStatus into leftBtn, rightBtn, mouseRawX and
// mouseRawY, then mouseX = mouseRawX / 2 (a half pixel for an odd x) and mouseY = mouseRawY.
void ReadPointer(Machine& g);

}  // namespace tw

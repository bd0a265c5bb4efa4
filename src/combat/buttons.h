// Every clickable box of every screen is one call of HandleButton with the box and its code. The
// codes, their boxes and what each does stand together by screen: control_room.h (1),
// engine_controls.h (2-5, 14), navigations.h (6-11), periscope_controls.h (12, 13, and the
// rudder's 10, 11), arsenal.h (15-19), attack_system.h (20, 21), title_menu.h (22, 23, 28),
// port_purchase.h (24-27).
#pragma once

namespace tw {

struct Game;

inline constexpr int kLastButtonCode = 28;

// A clickable box: its corners and the code it offers.
struct Box {
  float x1, y1, x2, y2, code;
};

// Acts on `code` when the pointer is strictly inside (x1, y1)-(x2, y2) and `code` is not the
// current panelChoice.
void HandleButton(Game& g, float x1, float y1, float x2, float y2, float code);
void HandleButton(Game& g, const Box& box);

}  // namespace tw

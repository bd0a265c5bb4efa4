// Input made inside SDL's own event queue as a device would give it: a key of the keyboard and
// a game controller of SDL's virtual joystick driver. The window host's tests drive it with
// these on SDL's dummy video driver, where no keyboard or pad exists.
#pragma once

#include <memory>
#include <string>

#include "host/pad.h"
#include "host/pc_keys.h"

namespace tw {

// A press (then a release) of the key, with Ctrl when asked, into the window's queue.
void PushVirtualKey(PcKey key, bool ctrl = false);

// The title of the window host's window; empty without one.
std::string VirtualWindowTitle();

// The window host's window made this size, as the player dragging its edge would.
void ResizeVirtualWindow(int width, int height);

// A game controller plugged in for the object's life (unplugged when it goes), SDL telling the
// window host as for a real pad.
class VirtualPad {
 public:
  VirtualPad();
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Plugged() const;
  void SetButton(PadButton button, bool down);
  // The left stick, each axis -32768..32767.
  void SetLeftStick(int x, int y);

 private:
  struct Device;
  std::unique_ptr<Device> device_;
};

}  // namespace tw

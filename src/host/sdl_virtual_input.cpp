/*
 * Feeds made-up key and pad input to SDL, and finds SDL's window to read its title or resize it.
 * PcKey and PadButton become SDL codes by trying each code through the forward lookups of
 * sdl_keys, so the two directions cannot drift apart. Keys go in as queued events, pad input as
 * the state of a virtual joystick.
 */
#include <SDL.h>

#include "host/sdl_keys.h"
#include "host/virtual_input.h"

namespace tw {

namespace {

SDL_Scancode ScancodeOf(PcKey key) {
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    if (PcKeyFromSdlScancode(static_cast<SDL_Scancode>(code)) == key) {
      return static_cast<SDL_Scancode>(code);
    }
  }
  return SDL_SCANCODE_UNKNOWN;
}

int SdlButtonOf(PadButton button) {
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    if (PadButtonFromSdl(b) == button) return b;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace

void PushVirtualKey(PcKey key, bool ctrl) {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = ScancodeOf(key);
    // SDL_PushEvent leaves SDL's own keyboard state alone, so Ctrl shows only in this field, not
    // in SDL_GetModState.
    e.key.keysym.mod = ctrl ? KMOD_LCTRL : KMOD_NONE;
    SDL_PushEvent(&e);
  }
}

namespace {

SDL_Window* VirtualWindow() {
  SDL_Window* window = nullptr;
  // SDL numbers windows from 1 up; the lowest live ID from 1 to 15 wins.
  for (Uint32 id = 1; !window && id < 16; ++id) window = SDL_GetWindowFromID(id);
  return window;
}

}  // namespace

std::string VirtualWindowTitle() {
  SDL_Window* window = VirtualWindow();
  return window ? SDL_GetWindowTitle(window) : "";
}

void ResizeVirtualWindow(int width, int height) {
  if (SDL_Window* window = VirtualWindow()) SDL_SetWindowSize(window, width, height);
}

struct VirtualPad::Device {
  bool started = false;
  int index = -1;
  SDL_Joystick* joystick = nullptr;
};

VirtualPad::VirtualPad() : device_(std::make_unique<Device>()) {
  // SDL drops a pad's input while no window has the focus, and the dummy driver's never has.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
  device_->started = true;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // With axes and buttons counted by SDL's controller enums, an enum value serves directly as the
  // index in SetButton and SetLeftStick.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Tidewolf's virtual pad";
  device_->index = SDL_JoystickAttachVirtualEx(&desc);
  if (device_->index >= 0) device_->joystick = SDL_JoystickOpen(device_->index);
}

VirtualPad::~VirtualPad() {
  if (device_->joystick) {
    // Read before the close, which ends the pointer's use. The device is then found by this ID
    // because device indexes shift as pads come and go.
    const SDL_JoystickID id = SDL_JoystickInstanceID(device_->joystick);
    SDL_JoystickClose(device_->joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }
  // SDL counts subsystem starts, so only a start that succeeded here is given back.
  if (device_->started) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool VirtualPad::Plugged() const {
  return device_->joystick != nullptr;
}

void VirtualPad::SetButton(PadButton button, bool down) {
  if (device_->joystick) {
    SDL_JoystickSetVirtualButton(device_->joystick, SdlButtonOf(button), down ? 1 : 0);
  }
}

void VirtualPad::SetLeftStick(int x, int y) {
  if (!device_->joystick) return;
  // The cast does not clamp: 40000 would arrive as -25536.
  SDL_JoystickSetVirtualAxis(device_->joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
  SDL_JoystickSetVirtualAxis(device_->joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
}

}  // namespace tw

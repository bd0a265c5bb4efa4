// The table from SDL scan codes to PC keys: keys are taken by position, as on a US layout.
#include "host/sdl_keys.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace tw {

namespace {

// The length is PcKey::Count, so a key added to the enum needs a row here: a surplus row does not
// compile, but a missing one leaves a zero-filled pair at the end, which would match
// SDL_SCANCODE_UNKNOWN (0) and return the PcKey of value 0. Each scan code and each PcKey stands
// in one row, which lets ScancodeOf look keys up backwards; the order of the rows affects neither
// lookup. On a German keyboard the key labelled Z reports SDL_SCANCODE_Y and so gives PcKey::Y.
constexpr std::array<std::pair<SDL_Scancode, PcKey>, static_cast<size_t>(PcKey::Count)> kSdlKeys{{
    {SDL_SCANCODE_ESCAPE, PcKey::Escape},
    {SDL_SCANCODE_1, PcKey::Digit1},
    {SDL_SCANCODE_2, PcKey::Digit2},
    {SDL_SCANCODE_3, PcKey::Digit3},
    {SDL_SCANCODE_4, PcKey::Digit4},
    {SDL_SCANCODE_5, PcKey::Digit5},
    {SDL_SCANCODE_6, PcKey::Digit6},
    {SDL_SCANCODE_7, PcKey::Digit7},
    {SDL_SCANCODE_8, PcKey::Digit8},
    {SDL_SCANCODE_9, PcKey::Digit9},
    {SDL_SCANCODE_0, PcKey::Digit0},
    {SDL_SCANCODE_MINUS, PcKey::Minus},
    {SDL_SCANCODE_EQUALS, PcKey::Equals},
    {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_TAB, PcKey::Tab},
    {SDL_SCANCODE_Q, PcKey::Q},
    {SDL_SCANCODE_W, PcKey::W},
    {SDL_SCANCODE_E, PcKey::E},
    {SDL_SCANCODE_R, PcKey::R},
    {SDL_SCANCODE_T, PcKey::T},
    {SDL_SCANCODE_Y, PcKey::Y},
    {SDL_SCANCODE_U, PcKey::U},
    {SDL_SCANCODE_I, PcKey::I},
    {SDL_SCANCODE_O, PcKey::O},
    {SDL_SCANCODE_P, PcKey::P},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::RightBracket},
    {SDL_SCANCODE_RETURN, PcKey::Enter},
    {SDL_SCANCODE_A, PcKey::A},
    {SDL_SCANCODE_S, PcKey::S},
    {SDL_SCANCODE_D, PcKey::D},
    {SDL_SCANCODE_F, PcKey::F},
    {SDL_SCANCODE_G, PcKey::G},
    {SDL_SCANCODE_H, PcKey::H},
    {SDL_SCANCODE_J, PcKey::J},
    {SDL_SCANCODE_K, PcKey::K},
    {SDL_SCANCODE_L, PcKey::L},
    {SDL_SCANCODE_SEMICOLON, PcKey::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, PcKey::Apostrophe},
    {SDL_SCANCODE_GRAVE, PcKey::Grave},
    {SDL_SCANCODE_BACKSLASH, PcKey::Backslash},
    {SDL_SCANCODE_Z, PcKey::Z},
    {SDL_SCANCODE_X, PcKey::X},
    {SDL_SCANCODE_C, PcKey::C},
    {SDL_SCANCODE_V, PcKey::V},
    {SDL_SCANCODE_B, PcKey::B},
    {SDL_SCANCODE_N, PcKey::N},
    {SDL_SCANCODE_M, PcKey::M},
    {SDL_SCANCODE_COMMA, PcKey::Comma},
    {SDL_SCANCODE_PERIOD, PcKey::Period},
    {SDL_SCANCODE_SLASH, PcKey::Slash},
    {SDL_SCANCODE_SPACE, PcKey::Space},
    {SDL_SCANCODE_F1, PcKey::F1},
    {SDL_SCANCODE_F2, PcKey::F2},
    {SDL_SCANCODE_F3, PcKey::F3},
    {SDL_SCANCODE_F4, PcKey::F4},
    {SDL_SCANCODE_F5, PcKey::F5},
    {SDL_SCANCODE_F6, PcKey::F6},
    {SDL_SCANCODE_F7, PcKey::F7},
    {SDL_SCANCODE_F8, PcKey::F8},
    {SDL_SCANCODE_F9, PcKey::F9},
    {SDL_SCANCODE_F10, PcKey::F10},
    {SDL_SCANCODE_F11, PcKey::F11},
    {SDL_SCANCODE_F12, PcKey::F12},
    {SDL_SCANCODE_UP, PcKey::Up},
    {SDL_SCANCODE_DOWN, PcKey::Down},
    {SDL_SCANCODE_LEFT, PcKey::Left},
    {SDL_SCANCODE_RIGHT, PcKey::Right},
    {SDL_SCANCODE_HOME, PcKey::Home},
    {SDL_SCANCODE_END, PcKey::End},
    {SDL_SCANCODE_PAGEUP, PcKey::PageUp},
    {SDL_SCANCODE_PAGEDOWN, PcKey::PageDown},
    {SDL_SCANCODE_INSERT, PcKey::Insert},
    {SDL_SCANCODE_DELETE, PcKey::Delete},
    {SDL_SCANCODE_KP_0, PcKey::Pad0},
    {SDL_SCANCODE_KP_1, PcKey::Pad1},
    {SDL_SCANCODE_KP_2, PcKey::Pad2},
    {SDL_SCANCODE_KP_3, PcKey::Pad3},
    {SDL_SCANCODE_KP_4, PcKey::Pad4},
    {SDL_SCANCODE_KP_5, PcKey::Pad5},
    {SDL_SCANCODE_KP_6, PcKey::Pad6},
    {SDL_SCANCODE_KP_7, PcKey::Pad7},
    {SDL_SCANCODE_KP_8, PcKey::Pad8},
    {SDL_SCANCODE_KP_9, PcKey::Pad9},
    {SDL_SCANCODE_KP_PERIOD, PcKey::PadPeriod},
    {SDL_SCANCODE_KP_PLUS, PcKey::PadPlus},
    {SDL_SCANCODE_KP_MINUS, PcKey::PadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::PadStar},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::PadSlash},
    {SDL_SCANCODE_KP_ENTER, PcKey::PadEnter},
}};

}  // namespace

// Walks the rows until one matches. Keypad keys have scan codes of their own, so
// SDL_SCANCODE_RETURN gives Enter and SDL_SCANCODE_KP_ENTER gives PadEnter, whatever Num Lock
// says.
std::optional<PcKey> PcKeyFromSdlScancode(int scancode) {
  for (const auto& [sdl, key] : kSdlKeys) {
    // A plain int is compared with the enum's value, so a negative or out-of-range number needs no
    // check: it matches no row.
    if (sdl == scancode) return key;
  }
  // Ctrl, Shift and Alt have no rows and end here, so a modifier pressed alone yields no PcKey.
  return std::nullopt;
}

// SdlButtonOf inverts this switch by trying button numbers from 0 up, so keep one case for each
// PadButton: with two, the virtual pad would press only the lower-numbered one.
std::optional<PadButton> PadButtonFromSdl(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    // The D-pad's directions are four separate buttons, so a diagonal comes as two of them, each
    // translated by its own call.
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    // Takes the shoulder buttons, stick clicks, Back and Guide, and also
    // SDL_CONTROLLER_BUTTON_INVALID (-1).
    default:
      return std::nullopt;
  }
}

}  // namespace tw

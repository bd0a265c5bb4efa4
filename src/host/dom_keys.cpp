// The table from the browser's key codes to PC keys: keys are taken by position, as on a US
// layout, the same way the window takes SDL's scan codes.
#include "host/dom_keys.h"

#include <array>
#include <cctype>
#include <utility>

namespace tw {

namespace {

// The length is tied to PcKey::Count, so a row added without a new enumerator does not compile,
// while a forgotten row does compile and leaves a value-initialised pair at the end. Lookup goes
// by name, so the order of the rows is free.
constexpr std::array<std::pair<std::string_view, PcKey>, static_cast<size_t>(PcKey::Count)>
    kDomKeys{{
        {"Escape", PcKey::Escape},
        {"Digit1", PcKey::Digit1},
        {"Digit2", PcKey::Digit2},
        {"Digit3", PcKey::Digit3},
        {"Digit4", PcKey::Digit4},
        {"Digit5", PcKey::Digit5},
        {"Digit6", PcKey::Digit6},
        {"Digit7", PcKey::Digit7},
        {"Digit8", PcKey::Digit8},
        {"Digit9", PcKey::Digit9},
        {"Digit0", PcKey::Digit0},
        {"Minus", PcKey::Minus},
        {"Equal", PcKey::Equals},
        {"Backspace", PcKey::Backspace},
        {"Tab", PcKey::Tab},
        {"KeyQ", PcKey::Q},
        {"KeyW", PcKey::W},
        {"KeyE", PcKey::E},
        {"KeyR", PcKey::R},
        {"KeyT", PcKey::T},
        {"KeyY", PcKey::Y},
        {"KeyU", PcKey::U},
        {"KeyI", PcKey::I},
        {"KeyO", PcKey::O},
        {"KeyP", PcKey::P},
        {"BracketLeft", PcKey::LeftBracket},
        {"BracketRight", PcKey::RightBracket},
        {"Enter", PcKey::Enter},
        {"KeyA", PcKey::A},
        {"KeyS", PcKey::S},
        {"KeyD", PcKey::D},
        {"KeyF", PcKey::F},
        {"KeyG", PcKey::G},
        {"KeyH", PcKey::H},
        {"KeyJ", PcKey::J},
        {"KeyK", PcKey::K},
        {"KeyL", PcKey::L},
        {"Semicolon", PcKey::Semicolon},
        {"Quote", PcKey::Apostrophe},
        {"Backquote", PcKey::Grave},
        {"Backslash", PcKey::Backslash},
        {"KeyZ", PcKey::Z},
        {"KeyX", PcKey::X},
        {"KeyC", PcKey::C},
        {"KeyV", PcKey::V},
        {"KeyB", PcKey::B},
        {"KeyN", PcKey::N},
        {"KeyM", PcKey::M},
        {"Comma", PcKey::Comma},
        {"Period", PcKey::Period},
        {"Slash", PcKey::Slash},
        {"Space", PcKey::Space},
        {"F1", PcKey::F1},
        {"F2", PcKey::F2},
        {"F3", PcKey::F3},
        {"F4", PcKey::F4},
        {"F5", PcKey::F5},
        {"F6", PcKey::F6},
        {"F7", PcKey::F7},
        {"F8", PcKey::F8},
        {"F9", PcKey::F9},
        {"F10", PcKey::F10},
        {"F11", PcKey::F11},
        {"F12", PcKey::F12},
        {"ArrowUp", PcKey::Up},
        {"ArrowDown", PcKey::Down},
        {"ArrowLeft", PcKey::Left},
        {"ArrowRight", PcKey::Right},
        {"Home", PcKey::Home},
        {"End", PcKey::End},
        {"PageUp", PcKey::PageUp},
        {"PageDown", PcKey::PageDown},
        {"Insert", PcKey::Insert},
        {"Delete", PcKey::Delete},
        {"Numpad0", PcKey::Pad0},
        {"Numpad1", PcKey::Pad1},
        {"Numpad2", PcKey::Pad2},
        {"Numpad3", PcKey::Pad3},
        {"Numpad4", PcKey::Pad4},
        {"Numpad5", PcKey::Pad5},
        {"Numpad6", PcKey::Pad6},
        {"Numpad7", PcKey::Pad7},
        {"Numpad8", PcKey::Pad8},
        {"Numpad9", PcKey::Pad9},
        {"NumpadDecimal", PcKey::PadPeriod},
        {"NumpadAdd", PcKey::PadPlus},
        {"NumpadSubtract", PcKey::PadMinus},
        {"NumpadMultiply", PcKey::PadStar},
        {"NumpadDivide", PcKey::PadSlash},
        {"NumpadEnter", PcKey::PadEnter},
    }};

// The length test keeps out named keys such as "Enter", whose first character is a letter too. The
// cast is needed because isalpha is undefined for negative values, which a plain char can hold.
bool IsLetter(std::string_view key) {
  return key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]));
}

}  // namespace

// A linear search for an exact, case-sensitive match. Modifier keys such as "ShiftLeft" have no
// row and so give nullopt.
std::optional<PcKey> PcKeyFromDomCode(std::string_view code) {
  for (const auto& [dom, key] : kDomKeys) {
    if (dom == code) return key;
  }
  return std::nullopt;
}

// Shift, Ctrl and Alt are copied as given. The two locks are set only when the typed character
// proves them; after an arrow key, for instance, both keep the defaults of KeyModifiers.
KeyModifiers DomKeyModifiers(bool shift, bool ctrl, bool alt, std::string_view key,
                             std::string_view code) {
  KeyModifiers m;
  m.shift = shift;
  m.ctrl = ctrl;
  m.alt = alt;
  if (IsLetter(key)) {
    const bool upper = std::isupper(static_cast<unsigned char>(key[0])) != 0;
    // "A" without Shift gives true != false, so Caps Lock is on; "A" with Shift gives true !=
    // true, so it is off; "a" with Shift means on again.
    m.capsLock = upper != shift;
  }
  // The code has to be tested as well as the character, since the digit row types digits whatever
  // Num Lock says. "Numpad7" typing "7" sets the flag; "Numpad7" typing "Home" does not.
  if (code.starts_with("Numpad") && key.size() == 1 &&
      std::isdigit(static_cast<unsigned char>(key[0]))) {
    m.numLock = true;
  }
  return m;
}

// The order matters: the system key is tested before the F10 exception, so F10 with both Ctrl and
// the system key held still goes to the browser.
bool BrowserKeepsKey(std::string_view code, bool ctrl, bool meta) {
  if (code == "F5") return true;
  if (meta) return true;
  return ctrl && code != "F10";
}

// The browser's claim is tested first, so a key in the table is given up while Ctrl is held:
// "KeyC" alone is kept, Ctrl with "KeyC" is not. The Alt keys are named here because the table has
// no row for them.
bool PageKeepsKey(std::string_view code, bool ctrl, bool meta) {
  if (BrowserKeepsKey(code, ctrl, meta)) return false;
  return PcKeyFromDomCode(code).has_value() || code == "AltLeft" || code == "AltRight";
}

}  // namespace tw

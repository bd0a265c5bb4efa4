// The PC keyboard as the game reads it: which key, with which modifiers, gives which character
// code and scan code. Host-neutral, so both hosts and the tests share one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"

namespace tw {

// The keys of a US-layout PC keyboard that the hosts report. The order is the table's order.
// clang-format off
enum class PcKey : uint8_t {
  Escape,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Minus, Equals, Backspace, Tab,
  Q, W, E, R, T, Y, U, I, O, P, LeftBracket, RightBracket, Enter,
  A, S, D, F, G, H, J, K, L, Semicolon, Apostrophe, Grave, Backslash,
  Z, X, C, V, B, N, M, Comma, Period, Slash, Space,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  Pad0, Pad1, Pad2, Pad3, Pad4, Pad5, Pad6, Pad7, Pad8, Pad9,
  PadPeriod, PadPlus, PadMinus, PadStar, PadSlash, PadEnter,
  Count
};
// clang-format on

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool capsLock = false;
  bool numLock = false;
};

// What the keyboard reports for one key pressed with these modifiers. Scan codes are always the
// key's own (Ctrl+F10 reports scan 68), so the key traps match on shift state and scan alone.
KeyPress PcKeyPress(PcKey key, const KeyModifiers& mods);

// The key and Shift state that type this character on a US layout; nullopt when none does.
std::optional<KeyPress> KeyForCharacter(char c);

// A key written as in a script: one character ("a", "Y", "!") or a name ("Escape", "F10",
// "PgUp"), optionally after "Alt+", "Ctrl+" and "Shift+" prefixes. Names and prefixes ignore
// case; a single character does not. nullopt when the text names no key.
std::optional<KeyPress> ParseKeyName(std::string_view text);

// How a script writes this key press, so that ParseKeyName reads it back as the same press;
// empty when no key name does (a keypad key with Num Lock on, say).
std::string KeyScriptName(const KeyPress& press);

}  // namespace tw

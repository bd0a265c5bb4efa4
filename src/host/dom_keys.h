// The browser's keys as the PC keyboard reports them: a key event's `code` (the key's position,
// "KeyA", "ArrowUp", "Numpad7") names the PC key, as SDL's scan codes do in the window.
// Plain strings, no browser: the table is shared by the page host and the tests.
#pragma once

#include <optional>
#include <string_view>

#include "host/pc_keys.h"

namespace tw {

// The PC key at this position of a US layout; nullopt for keys the game does not know.
std::optional<PcKey> PcKeyFromDomCode(std::string_view code);

// The modifiers of a key event. A page is not told whether Caps Lock or Num Lock is on, so they
// are read off what the key typed (`key`): a letter that is upper case without Shift, or lower
// case with it, means Caps Lock; a digit from the keypad means Num Lock.
KeyModifiers DomKeyModifiers(bool shift, bool ctrl, bool alt, std::string_view key,
                             std::string_view code);

// Whether the browser keeps its own use of this key instead of the game: with Ctrl or the
// system key held (reload, new tab, close), except Ctrl+F10, which the game reads; F5 reloads.
bool BrowserKeepsKey(std::string_view code, bool ctrl, bool meta);

// Whether the page keeps this key's press and release from the browser: the keys the game reads,
// and Alt, whose release alone would open a browser's menu bar (which then takes the keys meant
// for the game) though the game reads Alt only as a modifier.
bool PageKeepsKey(std::string_view code, bool ctrl, bool meta);

}  // namespace tw

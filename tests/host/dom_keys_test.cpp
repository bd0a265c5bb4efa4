// The page's keys: browser key codes to PC keys, the modifiers a page can only infer, and the
// keys the browser keeps.
#include "host/dom_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tw {
namespace {

// One key event as a browser reports it, and the PC press it must end as. `code` names the
// physical key, while `key` is the result of the layout and the locks.
struct DomCase {
  std::string code;
  std::string key;  // what the browser says the key typed
  // These are the event's own flags, not the final modifiers: the third "KeyA" row has no Shift
  // and still expects 'A'.
  bool shift, ctrl, alt;
  KeyPress expected;
};

// Lets the tables use plain integers: a non-constant int inside the braces would be a narrowing
// error without the casts. Values must fit a byte, and character 0 marks a key that types nothing,
// such as the arrows.
KeyPress Press(int character, int scan, int shifts = 0) {
  return KeyPress{static_cast<uint8_t>(character), static_cast<uint8_t>(scan),
                  static_cast<uint8_t>(shifts)};
}

// The code alone picks the key, and the typed text only settles what it types. "KeyQ" typing "a"
// on another layout is still 'q' with scan 16, and "Numpad8" keeps scan 72 whether it types '8' or
// moves up.
TEST(DomKeysTest, KeyEventsGiveThePcKeyboardsCodes) {
  const std::vector<DomCase> cases = {
      {"KeyA", "a", false, false, false, Press('a', 30)},
      {"KeyA", "A", true, false, false, Press('A', 30)},
      {"KeyA", "A", false, false, false, Press('A', 30)},  // Caps Lock
      {"KeyA", "a", true, false, false, Press('a', 30)},   // Caps Lock and Shift
      {"KeyQ", "a", false, false, false, Press('q', 16)},  // by position, not by layout
      {"Digit1", "!", true, false, false, Press('!', 2)},
      {"Escape", "Escape", false, false, false, Press(27, 1)},
      {"Enter", "Enter", false, false, false, Press(13, 28)},
      {"NumpadEnter", "Enter", false, false, false, Press(13, 28)},
      {"ArrowUp", "ArrowUp", false, false, false, Press(0, 72)},
      {"ArrowLeft", "ArrowLeft", false, false, false, Press(0, 75)},
      {"F10", "F10", false, true, false, Press(0, 68, kShiftCtrl)},
      {"KeyV", "v", false, false, true, Press(0, 47, kShiftAlt)},
      {"Numpad8", "8", false, false, false, Press('8', 72)},      // Num Lock on
      {"Numpad8", "ArrowUp", false, false, false, Press(0, 72)},  // Num Lock off
      {"Space", " ", false, false, false, Press(' ', 57)},
  };
  for (const DomCase& c : cases) {
    const std::optional<PcKey> key = PcKeyFromDomCode(c.code);
    // Stops the test here on an unknown code, because the next check dereferences the optional.
    ASSERT_TRUE(key) << c.code;
    EXPECT_EQ(PcKeyPress(*key, DomKeyModifiers(c.shift, c.ctrl, c.alt, c.key, c.code)), c.expected)
        << c.code << " typing '" << c.key << "'";
  }
}

// Two codes that led to the same PC key would make one of them unreachable, so each key found goes
// into a set.
TEST(DomKeysTest, EveryPcKeyHasOneCodeAndUnknownCodesNone) {
  std::set<PcKey> seen;
  for (const char* code : {"Escape",
                           "Digit0",
                           "Minus",
                           "Equal",
                           "Backspace",
                           "Tab",
                           "KeyZ",
                           "BracketLeft",
                           "BracketRight",
                           "Semicolon",
                           "Quote",
                           "Backquote",
                           "Backslash",
                           "Comma",
                           "Period",
                           "Slash",
                           "F1",
                           "F12",
                           "Home",
                           "End",
                           "PageUp",
                           "PageDown",
                           "Insert",
                           "Delete",
                           "Numpad0",
                           "NumpadDecimal",
                           "NumpadAdd",
                           "NumpadSubtract",
                           "NumpadMultiply",
                           "NumpadDivide"}) {
    const std::optional<PcKey> key = PcKeyFromDomCode(code);
    ASSERT_TRUE(key) << code;
    // `second` is false when the key was already in the set, which names the later of the two
    // clashing codes.
    EXPECT_TRUE(seen.insert(*key).second) << code;
  }
  // A code must match whole and in its exact case: "keya" and "ArrowUpX" are near misses of real
  // codes. Modifier keys give no key of their own.
  for (const char* code : {"", "ShiftLeft", "ControlRight", "MetaLeft", "CapsLock", "F13", "keya",
                           "IntlBackslash", "ArrowUpX"}) {
    EXPECT_FALSE(PcKeyFromDomCode(code)) << code;
  }
}

// The first flag is Ctrl and the second the system key. Ctrl alone does not decide: Ctrl+R goes to
// the browser, Ctrl+F10 does not, and F5 goes there with no modifier at all.
TEST(DomKeysTest, TheBrowserKeepsItsShortcutsButNotTheGamesKeys) {
  EXPECT_TRUE(BrowserKeepsKey("KeyR", true, false));  // reload
  EXPECT_TRUE(BrowserKeepsKey("KeyW", false, true));  // close, with the system key
  EXPECT_TRUE(BrowserKeepsKey("F5", false, false));
  EXPECT_FALSE(BrowserKeepsKey("F10", true, false));  // the game's Ctrl+F10
  EXPECT_FALSE(BrowserKeepsKey("KeyV", false, false));
  EXPECT_FALSE(BrowserKeepsKey("ArrowDown", false, false));
  EXPECT_FALSE(BrowserKeepsKey("Escape", false, false));
  // Browsers commonly use F11 and F12 themselves, but here they have to reach the page, where they
  // are host keys.
  EXPECT_FALSE(BrowserKeepsKey("F11", false, false));
  EXPECT_FALSE(BrowserKeepsKey("F12", false, false));
}

// Takes the same two flags as BrowserKeepsKey. A lone Alt is held back although it types nothing,
// but together with the system key it is left to the browser.
TEST(DomKeysTest, ThePageKeepsTheGamesKeysAndALoneAltFromTheBrowser) {
  EXPECT_TRUE(PageKeepsKey("AltLeft", false, false));  // its release would open a menu bar
  EXPECT_TRUE(PageKeepsKey("AltRight", false, false));
  EXPECT_TRUE(PageKeepsKey("KeyV", false, false));
  EXPECT_TRUE(PageKeepsKey("F10", true, false));
  EXPECT_FALSE(PageKeepsKey("KeyR", true, false));  // reload stays the browser's
  EXPECT_FALSE(PageKeepsKey("AltLeft", false, true));
  EXPECT_FALSE(PageKeepsKey("MediaPlayPause", false, false));  // a key the game does not know
}

}  // namespace
}  // namespace tw

// The PC keyboard table: script key names, typed characters and the modifier rules.
#include "host/pc_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// Checks the three ways a key becomes a KeyPress, which holds a character, a scan code and shift
// bits. Expected presses are built with Press and set against what ParseKeyName makes of script
// names, KeyForCharacter of typed characters and PcKeyPress of a physical key with its modifiers.
// The first two return an optional, empty when no key fits, so a result is tested for a value
// before it is read. The Ctrl test joins two of these paths by asking both for the same scan code.
KeyPress Press(int character, int scan, int shifts = 0) {
  return KeyPress{static_cast<uint8_t>(character), static_cast<uint8_t>(scan),
                  static_cast<uint8_t>(shifts)};
}

struct NamedKey {
  std::string name;
  KeyPress expected;
};

TEST(PcKeysTest, ScriptNamesGiveCharacterScanAndShifts) {
  // The scan code stands for the physical key, so "!" and "Ctrl+1" both give 2. Shift shows up in
  // the character alone: "Shift+1" becomes '!' with shifts 0, while Ctrl and Alt are kept in
  // shifts. Ctrl with a letter gives its control code, 26 for Z. In "Ctrl++" the first plus joins
  // and the second is the key.
  const std::vector<NamedKey> cases = {
      {"a", Press('a', 30)},
      {"Y", Press('Y', 21)},
      {"y", Press('y', 21)},
      {"!", Press('!', 2)},
      {"*", Press('*', 9)},
      {"#", Press('#', 4)},
      {"+", Press('+', 13)},
      {"0", Press('0', 11)},
      {"/", Press('/', 53)},
      {"~", Press('~', 41)},
      {"Escape", Press(27, 1)},
      {"escape", Press(27, 1)},
      {"Enter", Press(13, 28)},
      {"Space", Press(' ', 57)},
      {"Backspace", Press(8, 14)},
      {"Tab", Press(9, 15)},
      {"Shift+Tab", Press(0, 15)},
      {"Up", Press(0, 72)},
      {"Left", Press(0, 75)},
      {"Right", Press(0, 77)},
      {"Down", Press(0, 80)},
      {"Home", Press(0, 71)},
      {"End", Press(0, 79)},
      {"PgUp", Press(0, 73)},
      {"PgDn", Press(0, 81)},
      {"Ins", Press(0, 82)},
      {"Del", Press(0, 83)},
      {"F1", Press(0, 59)},
      {"F10", Press(0, 68)},
      {"F11", Press(0, 133)},
      {"F12", Press(0, 134)},
      {"Ctrl+F10", Press(0, 68, kShiftCtrl)},
      {"Alt+V", Press(0, 47, kShiftAlt)},
      {"alt+v", Press(0, 47, kShiftAlt)},
      {"Ctrl+c", Press(3, 46, kShiftCtrl)},
      {"Ctrl+Z", Press(26, 44, kShiftCtrl)},
      {"Ctrl+Enter", Press(10, 28, kShiftCtrl)},
      {"Ctrl+1", Press(0, 2, kShiftCtrl)},
      {"Ctrl+Alt+Del", Press(0, 83, kShiftCtrl | kShiftAlt)},
      {"Shift+a", Press('A', 30)},
      {"Shift+1", Press('!', 2)},
      {"Ctrl++", Press(0, 13, kShiftCtrl)},
  };
  for (const NamedKey& c : cases) {
    std::optional<KeyPress> got = ParseKeyName(c.name);
    // Stops the test here, because reading an empty optional below would be undefined.
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(got->character, c.expected.character) << c.name;
    EXPECT_EQ(got->scan, c.expected.scan) << c.name;
    EXPECT_EQ(got->shifts, c.expected.shifts) << c.name;
  }
}

TEST(PcKeysTest, TextThatNamesNoKeyIsRefused) {
  // Covers a modifier with no key after it, function keys on either side of F1 to F12, two letters
  // together, a hyphen as the joiner, bytes that are not printable ASCII and an unknown modifier.
  for (const std::string bad :
       {"", "Alt+", "Ctrl+", "Esc", "F13", "F0", "Foo", "ab", "Alt-V", "\xe9", "\x01", "Meta+a"}) {
    EXPECT_FALSE(ParseKeyName(bad).has_value()) << bad;
  }
}

TEST(PcKeysTest, EveryPrintableCharacterIsTypedBySomeKey) {
  for (int c = 32; c < 127; ++c) {
    std::optional<KeyPress> key = KeyForCharacter(static_cast<char>(c));
    ASSERT_TRUE(key.has_value()) << "character " << c;
    EXPECT_EQ(key->character, c);
    EXPECT_NE(key->scan, 0) << "character " << c;
    // Zero even for capitals and symbols that need Shift, since the character already tells them
    // apart.
    EXPECT_EQ(key->shifts, 0) << "character " << c;
  }
  EXPECT_FALSE(KeyForCharacter('\0').has_value());
  EXPECT_FALSE(KeyForCharacter('\x7f').has_value());
  // Where char is signed this value is negative, so the lookup must cope with that as well as with
  // codes above 126.
  EXPECT_FALSE(KeyForCharacter('\xa0').has_value());
}

struct ModifiedKey {
  const char* what;
  PcKey key;
  KeyModifiers mods;
  int character;
};

TEST(PcKeysTest, LocksAffectOnlyTheirOwnKeys) {
  KeyModifiers caps;
  caps.capsLock = true;
  // Copied after capsLock is set, so this state holds both the lock and Shift; numShift is built
  // the same way.
  KeyModifiers capsShift = caps;
  capsShift.shift = true;
  KeyModifiers num;
  num.numLock = true;
  KeyModifiers numShift = num;
  numShift.shift = true;
  const std::vector<ModifiedKey> cases = {
      {"Caps Lock raises a letter", PcKey::Q, caps, 'Q'},
      {"Shift under Caps Lock lowers it", PcKey::Q, capsShift, 'q'},
      {"Caps Lock leaves digits alone", PcKey::Digit1, caps, '1'},
      {"Caps Lock leaves punctuation alone", PcKey::Semicolon, caps, ';'},
      {"Num Lock makes the keypad type digits", PcKey::Pad8, num, '8'},
      {"Shift under Num Lock makes it move again", PcKey::Pad8, numShift, 0},
      {"without Num Lock the keypad moves", PcKey::Pad8, {}, 0},
      {"keypad star always types", PcKey::PadStar, {}, '*'},
      {"keypad Enter is Enter", PcKey::PadEnter, {}, 13},
  };
  for (const ModifiedKey& c : cases) {
    EXPECT_EQ(PcKeyPress(c.key, c.mods).character, c.character) << c.what;
  }
  // With Num Lock off, keypad 8 must be the same movement key as the Up arrow, down to the scan
  // code.
  EXPECT_EQ(PcKeyPress(PcKey::Pad8, {}).scan, PcKeyPress(PcKey::Up, {}).scan);
}

TEST(PcKeysTest, CtrlGivesEveryLetterItsControlCode) {
  KeyModifiers ctrl;
  ctrl.ctrl = true;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    std::optional<KeyPress> plain = KeyForCharacter(letter);
    ASSERT_TRUE(plain.has_value());
    std::optional<KeyPress> held = ParseKeyName(std::string("Ctrl+") + letter);
    ASSERT_TRUE(held.has_value());
    // For 'c' this is 99 - 97 + 1 = 3.
    EXPECT_EQ(held->character, letter - 'a' + 1) << letter;
    EXPECT_EQ(held->scan, plain->scan) << letter;
  }
}

}  // namespace
}  // namespace tw

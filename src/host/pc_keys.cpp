// The US-layout key table and the rules of Shift, Caps Lock, Num Lock, Ctrl and Alt.
#include "host/pc_keys.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace tw {

namespace {

enum class Kind : uint8_t {
  Plain,   // the same character whatever Caps Lock says
  Letter,  // Caps Lock swaps the case
  NumPad,  // a digit with Num Lock on, a movement key (no character) with it off
};

// One row of the table. `plain` and `shifted` are the characters without and with Shift, 0 where
// there is none. Scan codes do not identify a row: Up and Pad8 both have 72.
struct KeyInfo {
  PcKey key;
  uint8_t scan;
  char plain;
  char shifted;
  Kind kind;
  std::string_view name;  // how scripts name keys that are not written as one character
};

// Short names that keep each table row on one line.
constexpr Kind kL = Kind::Letter;
constexpr Kind kP = Kind::Plain;
constexpr Kind kN = Kind::NumPad;

// clang-format off
constexpr std::array<KeyInfo, static_cast<size_t>(PcKey::Count)> kKeys{{
    {PcKey::Escape, 1, 27, 27, kP, "Escape"},
    {PcKey::Digit1, 2, '1', '!', kP, {}},
    {PcKey::Digit2, 3, '2', '@', kP, {}},
    {PcKey::Digit3, 4, '3', '#', kP, {}},
    {PcKey::Digit4, 5, '4', '$', kP, {}},
    {PcKey::Digit5, 6, '5', '%', kP, {}},
    {PcKey::Digit6, 7, '6', '^', kP, {}},
    {PcKey::Digit7, 8, '7', '&', kP, {}},
    {PcKey::Digit8, 9, '8', '*', kP, {}},
    {PcKey::Digit9, 10, '9', '(', kP, {}},
    {PcKey::Digit0, 11, '0', ')', kP, {}},
    {PcKey::Minus, 12, '-', '_', kP, {}},
    {PcKey::Equals, 13, '=', '+', kP, {}},
    {PcKey::Backspace, 14, 8, 8, kP, "Backspace"},
    {PcKey::Tab, 15, 9, 0, kP, "Tab"},  // Shift+Tab is the back-tab: no character
    {PcKey::Q, 16, 'q', 'Q', kL, {}},
    {PcKey::W, 17, 'w', 'W', kL, {}},
    {PcKey::E, 18, 'e', 'E', kL, {}},
    {PcKey::R, 19, 'r', 'R', kL, {}},
    {PcKey::T, 20, 't', 'T', kL, {}},
    {PcKey::Y, 21, 'y', 'Y', kL, {}},
    {PcKey::U, 22, 'u', 'U', kL, {}},
    {PcKey::I, 23, 'i', 'I', kL, {}},
    {PcKey::O, 24, 'o', 'O', kL, {}},
    {PcKey::P, 25, 'p', 'P', kL, {}},
    {PcKey::LeftBracket, 26, '[', '{', kP, {}},
    {PcKey::RightBracket, 27, ']', '}', kP, {}},
    {PcKey::Enter, 28, 13, 13, kP, "Enter"},
    {PcKey::A, 30, 'a', 'A', kL, {}},
    {PcKey::S, 31, 's', 'S', kL, {}},
    {PcKey::D, 32, 'd', 'D', kL, {}},
    {PcKey::F, 33, 'f', 'F', kL, {}},
    {PcKey::G, 34, 'g', 'G', kL, {}},
    {PcKey::H, 35, 'h', 'H', kL, {}},
    {PcKey::J, 36, 'j', 'J', kL, {}},
    {PcKey::K, 37, 'k', 'K', kL, {}},
    {PcKey::L, 38, 'l', 'L', kL, {}},
    {PcKey::Semicolon, 39, ';', ':', kP, {}},
    {PcKey::Apostrophe, 40, '\'', '"', kP, {}},
    {PcKey::Grave, 41, '`', '~', kP, {}},
    {PcKey::Backslash, 43, '\\', '|', kP, {}},
    {PcKey::Z, 44, 'z', 'Z', kL, {}},
    {PcKey::X, 45, 'x', 'X', kL, {}},
    {PcKey::C, 46, 'c', 'C', kL, {}},
    {PcKey::V, 47, 'v', 'V', kL, {}},
    {PcKey::B, 48, 'b', 'B', kL, {}},
    {PcKey::N, 49, 'n', 'N', kL, {}},
    {PcKey::M, 50, 'm', 'M', kL, {}},
    {PcKey::Comma, 51, ',', '<', kP, {}},
    {PcKey::Period, 52, '.', '>', kP, {}},
    {PcKey::Slash, 53, '/', '?', kP, {}},
    {PcKey::Space, 57, ' ', ' ', kP, "Space"},
    {PcKey::F1, 59, 0, 0, kP, "F1"},
    {PcKey::F2, 60, 0, 0, kP, "F2"},
    {PcKey::F3, 61, 0, 0, kP, "F3"},
    {PcKey::F4, 62, 0, 0, kP, "F4"},
    {PcKey::F5, 63, 0, 0, kP, "F5"},
    {PcKey::F6, 64, 0, 0, kP, "F6"},
    {PcKey::F7, 65, 0, 0, kP, "F7"},
    {PcKey::F8, 66, 0, 0, kP, "F8"},
    {PcKey::F9, 67, 0, 0, kP, "F9"},
    {PcKey::F10, 68, 0, 0, kP, "F10"},
    {PcKey::F11, 133, 0, 0, kP, "F11"},
    {PcKey::F12, 134, 0, 0, kP, "F12"},
    {PcKey::Up, 72, 0, 0, kP, "Up"},
    {PcKey::Down, 80, 0, 0, kP, "Down"},
    {PcKey::Left, 75, 0, 0, kP, "Left"},
    {PcKey::Right, 77, 0, 0, kP, "Right"},
    {PcKey::Home, 71, 0, 0, kP, "Home"},
    {PcKey::End, 79, 0, 0, kP, "End"},
    {PcKey::PageUp, 73, 0, 0, kP, "PgUp"},
    {PcKey::PageDown, 81, 0, 0, kP, "PgDn"},
    {PcKey::Insert, 82, 0, 0, kP, "Ins"},
    {PcKey::Delete, 83, 0, 0, kP, "Del"},
    {PcKey::Pad0, 82, '0', '0', kN, {}},
    {PcKey::Pad1, 79, '1', '1', kN, {}},
    {PcKey::Pad2, 80, '2', '2', kN, {}},
    {PcKey::Pad3, 81, '3', '3', kN, {}},
    {PcKey::Pad4, 75, '4', '4', kN, {}},
    {PcKey::Pad5, 76, '5', '5', kN, {}},
    {PcKey::Pad6, 77, '6', '6', kN, {}},
    {PcKey::Pad7, 71, '7', '7', kN, {}},
    {PcKey::Pad8, 72, '8', '8', kN, {}},
    {PcKey::Pad9, 73, '9', '9', kN, {}},
    {PcKey::PadPeriod, 83, '.', '.', kN, {}},
    {PcKey::PadPlus, 78, '+', '+', kP, {}},
    {PcKey::PadMinus, 74, '-', '-', kP, {}},
    {PcKey::PadStar, 55, '*', '*', kP, {}},
    {PcKey::PadSlash, 53, '/', '/', kP, {}},
    {PcKey::PadEnter, 28, 13, 13, kP, {}},
}};
// clang-format on

constexpr bool TableFollowsEnum() {
  // Info indexes the table by enum value, so a row out of place would answer for another key. A
  // row left out is caught too: the last entry is then zero-filled and its key reads as Escape.
  for (size_t i = 0; i < kKeys.size(); ++i) {
    if (static_cast<size_t>(kKeys[i].key) != i) return false;
  }
  return true;
}
static_assert(TableFollowsEnum(), "kKeys must list the keys in PcKey order");

// No range check here: the key must be below PcKey::Count, which PcKeyPress sees to.
const KeyInfo& Info(PcKey key) {
  return kKeys[static_cast<size_t>(key)];
}

// Ctrl with a letter gives its control code; a few other keys have one too; the rest none.
uint8_t CtrlCharacter(const KeyInfo& k) {
  // Counted from the plain column, so Shift and Caps Lock make no difference: 'c' - 'a' + 1 gives
  // 3 for Ctrl+C.
  if (k.kind == Kind::Letter) return static_cast<uint8_t>(k.plain - 'a' + 1);
  switch (k.key) {
    case PcKey::Escape:
    case PcKey::LeftBracket:
      return 27;
    case PcKey::Backslash:
      return 28;
    case PcKey::RightBracket:
      return 29;
    case PcKey::Enter:
    case PcKey::PadEnter:
      return 10;
    case PcKey::Backspace:
      return 127;
    default:
      return 0;
  }
}

uint8_t TypedCharacter(const KeyInfo& k, const KeyModifiers& mods) {
  switch (k.kind) {
    case Kind::Letter:
      // Shift and Caps Lock cancel each other: either one alone gives 'A', both together give 'a'.
      return static_cast<uint8_t>(mods.shift != mods.capsLock ? k.shifted : k.plain);
    case Kind::NumPad:
      // Shift reverses Num Lock for the press. Pad7 with neither or both gives character 0 and
      // scan 71, the same press as Home; with just one of them it gives '7'.
      return static_cast<uint8_t>(mods.shift != mods.numLock ? k.plain : 0);
    case Kind::Plain:
      break;
  }
  return static_cast<uint8_t>(mods.shift ? k.shifted : k.plain);
}

// A key and whether Shift must be held with it to type a given character.
struct TypedBy {
  PcKey key;
  bool shift;
};

// The main block's keys only: "*" is Shift+8 here, as a script writer would type it.
std::optional<TypedBy> KeyTyping(char c) {
  // In the table 0 means no character, so a search for it would wrongly find Shift+Tab, the first
  // row with a 0 in either column.
  if (c == 0) return std::nullopt;
  for (const KeyInfo& k : kKeys) {
    // The keypad keys come last in PcKey, so the search can stop at the first of them. A key added
    // after them would not be found here.
    if (k.key >= PcKey::Pad0) break;
    // The plain column is tried first, so a key with the same character in both, such as Space, is
    // reported without Shift.
    if (k.plain == c) return TypedBy{k.key, false};
    if (k.shifted == c) return TypedBy{k.key, true};
  }
  return std::nullopt;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter because tolower is undefined for negative values, which a plain char above
    // 127 can have.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Takes one "Alt+", "Ctrl+" or "Shift+" off the front, unless nothing would be left after it.
bool TakePrefix(std::string_view& text, KeyModifiers& mods) {
  struct Prefix {
    std::string_view word;
    // A pointer to member, so one loop can set whichever flag belongs to the matched word.
    bool KeyModifiers::*flag;
  };
  static constexpr std::array<Prefix, 3> kPrefixes{{{"Alt+", &KeyModifiers::alt},
                                                    {"Ctrl+", &KeyModifiers::ctrl},
                                                    {"Shift+", &KeyModifiers::shift}}};
  for (const Prefix& p : kPrefixes) {
    // The size must be strictly greater, so a bare "Alt+" stays whole and then names no key, while
    // "Ctrl++" loses its prefix and leaves "+".
    if (text.size() > p.word.size() && EqualsIgnoringCase(text.substr(0, p.word.size()), p.word)) {
      mods.*p.flag = true;
      text.remove_prefix(p.word.size());
      return true;
    }
  }
  return false;
}

}  // namespace

KeyPress PcKeyPress(PcKey key, const KeyModifiers& mods) {
  // A value outside the enum's keys falls back to Escape, which keeps the table index in range.
  const KeyInfo& k = Info(key < PcKey::Count ? key : PcKey::Escape);
  KeyPress press;
  press.scan = k.scan;
  // Shift has no bit here; it shows only in the character, so Shift+F1 and F1 are equal presses.
  press.shifts = static_cast<uint8_t>((mods.ctrl ? kShiftCtrl : 0) | (mods.alt ? kShiftAlt : 0));
  // Alt wins over Ctrl for the character, though both bits are set in `shifts` when both are held.
  if (mods.alt) {
    press.character = 0;
  } else if (mods.ctrl) {
    press.character = CtrlCharacter(k);
  } else {
    press.character = TypedCharacter(k, mods);
  }
  return press;
}

std::optional<KeyPress> KeyForCharacter(char c) {
  std::optional<TypedBy> typed = KeyTyping(c);
  if (!typed) return std::nullopt;
  KeyModifiers mods;
  // For '!' the search gives Digit1 with Shift, and the press comes out as character '!' with scan
  // 2.
  mods.shift = typed->shift;
  return PcKeyPress(typed->key, mods);
}

std::optional<KeyPress> ParseKeyName(std::string_view text) {
  KeyModifiers mods;
  // Prefixes may come in any order and may repeat. Each round shortens the text, so the loop ends.
  while (TakePrefix(text, mods)) {
  }
  if (text.size() == 1) {
    std::optional<TypedBy> typed = KeyTyping(text[0]);
    if (!typed) return std::nullopt;
    // The character may imply Shift by itself, so "A", "Shift+a" and "Shift+A" all give the same
    // press.
    mods.shift = mods.shift || typed->shift;
    return PcKeyPress(typed->key, mods);
  }
  for (const KeyInfo& k : kKeys) {
    // Keys without a name are skipped, or an empty text would match the first of them.
    if (!k.name.empty() && EqualsIgnoringCase(k.name, text)) return PcKeyPress(k.key, mods);
  }
  return std::nullopt;
}

namespace {

std::string Prefixes(bool ctrl, bool alt, bool shift) {
  std::string text;
  if (alt) text += "Alt+";
  if (ctrl) text += "Ctrl+";
  if (shift) text += "Shift+";
  return text;
}

// The ways of writing key `k` with these modifiers, the plainest first. '#' is never written as
// itself: a script reads it as the start of a comment.
std::array<std::string, 2> Spellings(const KeyInfo& k, bool ctrl, bool alt, bool shift) {
  // A named key has one spelling; the empty second one is passed over by KeyScriptName.
  if (!k.name.empty()) return {Prefixes(ctrl, alt, shift) + std::string(k.name), {}};
  std::array<std::string, 2> texts;
  // The shifted character already implies Shift when read back, so the prefix is left out: "!"
  // rather than "Shift+1". Testing above ' ' also keeps out 0 and control codes.
  if (shift && k.shifted > ' ' && k.shifted != '#') {
    texts[0] = Prefixes(ctrl, alt, false) + k.shifted;
  }
  // This is the way round '#': Shift with Digit3 leaves the first spelling empty and is written
  // "Shift+3", which reads back as '#'.
  if (k.plain > ' ' && k.plain != '#') texts[1] = Prefixes(ctrl, alt, shift) + k.plain;
  return texts;
}

}  // namespace

std::string KeyScriptName(const KeyPress& press) {
  // Tries the modifiers in counting order, none first and Alt last, because the press does not
  // record Shift. For 'A' with scan 30, "a" reads back as a different press, then "A" with Shift
  // matches.
  for (int mods = 0; mods < 8; ++mods) {
    const bool shift = (mods & 1) != 0;
    const bool ctrl = (mods & 2) != 0;
    const bool alt = (mods & 4) != 0;
    for (const KeyInfo& k : kKeys) {
      if (k.scan != press.scan) continue;  // every press reports its key's own scan code
      for (const std::string& text : Spellings(k, ctrl, alt, shift)) {
        if (text.empty()) continue;
        // Spellings does not look at the press, so only reading the text back proves it right. A
        // '7' from the keypad has scan 71: "Home" gives no character and "7" gives scan 8, so
        // neither passes and the result ends up empty.
        if (std::optional<KeyPress> read = ParseKeyName(text); read && *read == press) return text;
      }
    }
  }
  return {};
}

}  // namespace tw

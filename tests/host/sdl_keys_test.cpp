// The window's key table. SDL's scan codes are the USB keyboard usages, so the test names them
// by number (only the hosts' sources may include SDL): keys are taken by their place on a US
// keyboard, each PC key comes from exactly one scan code, and keys the PC had not give none.
#include "host/sdl_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "case_names.h"

namespace tw {
namespace {

// SDL_NUM_SCANCODES: every scan code SDL reports is below it.
constexpr int kSdlScancodes = 512;

struct ScancodeCase {
  int usage;         // the USB usage, which is SDL's scan code
  const char* name;  // SDL's name of the scan code
  std::optional<PcKey> expected;
  friend void PrintTo(const ScancodeCase& c, std::ostream* os) {
    *os << c.name << " (" << c.usage << ")";
  }
  friend std::string TestName(const ScancodeCase& c) { return test::NameFromWords(c.name); }
};

class SdlKeysTest : public ::testing::TestWithParam<ScancodeCase> {};

TEST_P(SdlKeysTest, AScanCodeGivesTheKeyAtItsPlace) {
  const ScancodeCase& c = GetParam();
  EXPECT_EQ(PcKeyFromSdlScancode(c.usage), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scancodes, SdlKeysTest,
    ::testing::Values(
        ScancodeCase{4, "A", PcKey::A}, ScancodeCase{20, "Q", PcKey::Q},
        ScancodeCase{29, "Z", PcKey::Z}, ScancodeCase{30, "1", PcKey::Digit1},
        ScancodeCase{39, "0", PcKey::Digit0}, ScancodeCase{40, "Return", PcKey::Enter},
        ScancodeCase{41, "Escape", PcKey::Escape}, ScancodeCase{42, "Backspace", PcKey::Backspace},
        ScancodeCase{44, "Space", PcKey::Space}, ScancodeCase{49, "Backslash", PcKey::Backslash},
        ScancodeCase{52, "Apostrophe", PcKey::Apostrophe}, ScancodeCase{53, "Grave", PcKey::Grave},
        ScancodeCase{58, "F1", PcKey::F1}, ScancodeCase{68, "F11", PcKey::F11},
        ScancodeCase{69, "F12", PcKey::F12}, ScancodeCase{73, "Insert", PcKey::Insert},
        ScancodeCase{75, "PageUp", PcKey::PageUp}, ScancodeCase{79, "Right", PcKey::Right},
        ScancodeCase{82, "Up", PcKey::Up}, ScancodeCase{84, "KP Divide", PcKey::PadSlash},
        ScancodeCase{88, "KP Enter", PcKey::PadEnter}, ScancodeCase{89, "KP 1", PcKey::Pad1},
        ScancodeCase{98, "KP 0", PcKey::Pad0}, ScancodeCase{99, "KP Period", PcKey::PadPeriod},
        ScancodeCase{0, "Unknown", std::nullopt}, ScancodeCase{57, "CapsLock", std::nullopt},
        ScancodeCase{70, "PrintScreen", std::nullopt},
        ScancodeCase{83, "NumLockClear", std::nullopt},
        ScancodeCase{100, "NonUS Backslash", std::nullopt},
        ScancodeCase{224, "LCtrl", std::nullopt}, ScancodeCase{-1, "Below the table", std::nullopt},
        ScancodeCase{kSdlScancodes, "Past the table", std::nullopt}),
    test::CaseNames());

TEST(SdlKeysTableTest, EveryPcKeyComesFromExactlyOneScanCode) {
  std::map<PcKey, int> from;
  for (int code = 0; code < kSdlScancodes; ++code) {
    const std::optional<PcKey> key = PcKeyFromSdlScancode(code);
    if (!key) continue;
    EXPECT_FALSE(from.contains(*key)) << "PC key " << static_cast<int>(*key) << " from scan codes "
                                      << from[*key] << " and " << code;
    from[*key] = code;
  }
  EXPECT_EQ(from.size(), static_cast<size_t>(PcKey::Count));
}

}  // namespace
}  // namespace tw

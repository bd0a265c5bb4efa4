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

struct ScancodeCase : test::Case<ScancodeCase> {  // SDL's name of the scan code
  int usage;                                      // the USB usage, which is SDL's scan code
  std::optional<PcKey> expected;
};

class SdlKeysTest : public ::testing::TestWithParam<ScancodeCase> {};

TEST_P(SdlKeysTest, AScanCodeGivesTheKeyAtItsPlace) {
  const ScancodeCase& c = GetParam();
  EXPECT_EQ(PcKeyFromSdlScancode(c.usage), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scancodes, SdlKeysTest,
    ::testing::Values(
        ScancodeCase{"A", 4, PcKey::A}, ScancodeCase{"Q", 20, PcKey::Q},
        ScancodeCase{"Z", 29, PcKey::Z}, ScancodeCase{"1", 30, PcKey::Digit1},
        ScancodeCase{"0", 39, PcKey::Digit0}, ScancodeCase{"Return", 40, PcKey::Enter},
        ScancodeCase{"Escape", 41, PcKey::Escape}, ScancodeCase{"Backspace", 42, PcKey::Backspace},
        ScancodeCase{"Space", 44, PcKey::Space}, ScancodeCase{"Backslash", 49, PcKey::Backslash},
        ScancodeCase{"Apostrophe", 52, PcKey::Apostrophe}, ScancodeCase{"Grave", 53, PcKey::Grave},
        ScancodeCase{"F1", 58, PcKey::F1}, ScancodeCase{"F11", 68, PcKey::F11},
        ScancodeCase{"F12", 69, PcKey::F12}, ScancodeCase{"Insert", 73, PcKey::Insert},
        ScancodeCase{"PageUp", 75, PcKey::PageUp}, ScancodeCase{"Right", 79, PcKey::Right},
        ScancodeCase{"Up", 82, PcKey::Up}, ScancodeCase{"KP Divide", 84, PcKey::PadSlash},
        ScancodeCase{"KP Enter", 88, PcKey::PadEnter}, ScancodeCase{"KP 1", 89, PcKey::Pad1},
        ScancodeCase{"KP 0", 98, PcKey::Pad0}, ScancodeCase{"KP Period", 99, PcKey::PadPeriod},
        ScancodeCase{"Unknown", 0, std::nullopt}, ScancodeCase{"CapsLock", 57, std::nullopt},
        ScancodeCase{"PrintScreen", 70, std::nullopt},
        ScancodeCase{"NumLockClear", 83, std::nullopt},
        ScancodeCase{"NonUS Backslash", 100, std::nullopt},
        ScancodeCase{"LCtrl", 224, std::nullopt}, ScancodeCase{"Below the table", -1, std::nullopt},
        ScancodeCase{"Past the table", kSdlScancodes, std::nullopt}),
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

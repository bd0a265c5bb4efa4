// The window host on SDL's dummy video driver: it opens, presents every kind of picture with
// the pointer at the screen's edges, and keeps warped pointer positions.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "display/screen.h"
#include "host/host.h"
#include "host/pad.h"
#include "host/pc_keys.h"
#include "host/virtual_input.h"
#include "host_test_files.h"

namespace tw {
namespace {

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);  // never a real window, even outside ctest
    host_ = MakeSdlHost();
    host_->AttachScreen(&screen_);
  }

  Screen screen_;
  std::unique_ptr<Host> host_;
};

TEST_F(SdlHostTest, PresentsEveryModeWithThePointerAtTheCorners) {
  host_->ShowPointer(true);
  for (int mode : {13, 0, 7, 12}) {
    SetMode(screen_, mode);
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 199}, {639, 0}, {0, 199}}) {
      FillBox(screen_, 0, 0, 50, 50, 9);
      host_->WarpPointer(x, y);
      for (int pass = 0; pass < 20; ++pass) host_->Pass();
      EXPECT_EQ(host_->Pointer().x, x) << "mode " << mode;
      EXPECT_EQ(host_->Pointer().y, y) << "mode " << mode;
    }
  }
  EXPECT_FALSE(host_->QuitRequested().has_value());
  EXPECT_FALSE(host_->NextKey().has_value());
  EXPECT_TRUE(host_->HasPointer());
}

struct DriverCase {
  std::optional<std::string> driver;  // SDL_VIDEODRIVER, or unset
  bool opens;
};

// Without a display SDL falls back to drivers that show nothing; the window host takes one only
// when SDL_VIDEODRIVER names it, and otherwise says why it cannot open.
TEST(SdlVideoTest, ADriverThatShowsNothingOpensOnlyWhenAskedForByName) {
  const test::ScopedEnv noX11("DISPLAY", std::nullopt);
  const test::ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
  const test::ScopedEnv quiet("SDL_AUDIODRIVER", "dummy");
  const std::vector<DriverCase> cases = {
      {std::nullopt, false},  // SDL falls back to its offscreen driver
      {"x11", false},
      {"dummy", true},
  };
  for (const DriverCase& c : cases) {
    const test::ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    const std::string name = c.driver.value_or("(unset)");
    try {
      std::unique_ptr<Host> host = MakeSdlHost();
      EXPECT_TRUE(c.opens) << name;
      host->Pass();
    } catch (const std::runtime_error& e) {
      EXPECT_FALSE(c.opens) << name << ": " << e.what();
      const std::string what = e.what();
      EXPECT_TRUE(what.starts_with("no display: ")) << what;
      EXPECT_TRUE(what.ends_with("; use --headless for scripted runs")) << what;
    }
  }
}

TEST_F(SdlHostTest, WarpsAreClampedAndTheClockMovesOn) {
  const uint64_t before = host_->Millis();
  host_->WarpPointer(-40, 4000);
  for (int pass = 0; pass < 5; ++pass) host_->Pass();
  EXPECT_EQ(host_->Pointer().x, 0);
  EXPECT_EQ(host_->Pointer().y, 199);
  EXPECT_GE(host_->Millis(), before + 5);
  EXPECT_GE(host_->TimeOfDay(), 0.0);
  EXPECT_LT(host_->TimeOfDay(), 86400.0);
}

// A source that counts what the audio thread pulled, and plays a quiet square.
class CountingSource : public AudioSource {
 public:
  void Render(std::span<int16_t> frames) override {
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = (i / 64) % 2 ? 1000 : -1000;
    pulled += frames.size() / 2;
  }
  std::atomic<uint64_t> pulled{0};
};

TEST(SdlAudioTest, TheAudioThreadPullsTheAttachedSourceUntilItIsDetached) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  CountingSource source;
  {
    std::unique_ptr<Host> host = MakeSdlHost();
    host->AttachAudio(&source);
    for (int pass = 0; pass < 300 && source.pulled == 0; ++pass) host->Pass();
    EXPECT_GT(source.pulled, 0u);
    {
      AudioLock lock(*host);  // the thread waits while the game changes the music
    }
    host->AttachAudio(nullptr);
    const uint64_t detached = source.pulled;
    for (int pass = 0; pass < 100; ++pass) host->Pass();
    EXPECT_EQ(source.pulled, detached);
  }
}

TEST(SdlAudioTest, WithoutASoundDeviceTheGamePlaysSilentlyAndSaysSoOnce) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  const std::string before = saved ? saved : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  CountingSource source;
  testing::internal::CaptureStderr();
  {
    SdlOptions muted;
    muted.settings.muted = true;
    std::unique_ptr<Host> host = MakeSdlHost(muted);
    host->AttachAudio(&source);
    for (int pass = 0; pass < 50; ++pass) host->Pass();
    AudioLock lock(*host);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  if (saved) {
    ::setenv("SDL_AUDIODRIVER", before.c_str(), 1);
  } else {
    ::unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_EQ(source.pulled, 0u);
  EXPECT_NE(err.find("plays silently"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

// The window draws its pointer where the game's mouse driver has it: inside the driver's
// limits, never on the columns and rows the game cannot read.
TEST_F(SdlHostTest, ThePointerKeepsToTheDriversLimits) {
  host_->ShowPointer(true);
  host_->LimitPointer({1, 1, 630, 196});
  host_->WarpPointer(639, 199);
  for (int pass = 0; pass < 5; ++pass) host_->Pass();
  EXPECT_EQ(host_->Pointer().x, 630);
  EXPECT_EQ(host_->Pointer().y, 196);
  host_->LimitPointer({});
  host_->WarpPointer(639, 199);
  EXPECT_EQ(host_->Pointer().x, 639);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The window host with a virtual game controller and virtual keys, on the dummy video driver.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  void Make(const SdlOptions& options = {}) {
    host_ = MakeSdlHost(options);
    host_->AttachScreen(&screen_);
  }

  void Passes(int count) {
    for (int i = 0; i < count; ++i) host_->Pass();
  }

  std::vector<KeyPress> Keys() {
    std::vector<KeyPress> keys;
    while (std::optional<KeyPress> key = host_->NextKey()) keys.push_back(*key);
    return keys;
  }

  Screen screen_;
  std::unique_ptr<Host> host_;
};

TEST_F(SdlInputTest, APadsButtonsAreTheLeftButtonAndTheGamesKeys) {
  Make();
  VirtualPad pad;
  ASSERT_TRUE(pad.Plugged());
  Passes(5);
  pad.SetButton(PadButton::A, true);
  Passes(2);
  EXPECT_TRUE(host_->Pointer().left);
  pad.SetButton(PadButton::A, false);
  Passes(2);
  EXPECT_FALSE(host_->Pointer().left);
  for (PadButton b : {PadButton::B, PadButton::Start, PadButton::Y, PadButton::X, PadButton::DpadUp,
                      PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight}) {
    pad.SetButton(b, true);
    Passes(2);
    pad.SetButton(b, false);
    Passes(2);
  }
  const auto press = [](PcKey k) { return PcKeyPress(k, {}); };
  EXPECT_EQ(Keys(),
            (std::vector<KeyPress>{press(PcKey::Escape), press(PcKey::Enter), press(PcKey::Y),
                                   press(PcKey::N), press(PcKey::Up), press(PcKey::Down),
                                   press(PcKey::Left), press(PcKey::Right)}));
}

// The stick moves the pointer by the clock, further for a harder push, and stops where it is
// let go; a pad unplugged and plugged in again while playing works as before.
TEST_F(SdlInputTest, TheStickMovesThePointerAndAPadCanBePluggedInAndOut) {
  Make();
  host_->WarpPointer(100, 100);
  std::optional<VirtualPad> pad(std::in_place);
  Passes(5);
  pad->SetLeftStick(kPadAxisMax, 0);
  Passes(101);
  const int full = host_->Pointer().x - 100;
  EXPECT_NEAR(full, 64, 2) << "a tenth of a second pushed all the way: a tenth of the screen";
  EXPECT_EQ(host_->Pointer().y, 100);
  pad->SetLeftStick(0, 0);
  Passes(100);
  EXPECT_EQ(host_->Pointer().x, 100 + full) << "let go, it stays";

  pad.reset();  // unplugged
  Passes(5);
  pad.emplace();
  ASSERT_TRUE(pad->Plugged());
  Passes(5);
  host_->WarpPointer(300, 100);
  pad->SetLeftStick(0, -(kPadDeadZone + kPadAxisMax) / 2);
  Passes(101);
  const int half = 100 - host_->Pointer().y;
  EXPECT_GT(half, 0);
  EXPECT_LT(half, full / 2) << "half the push, well under half the speed";
  EXPECT_EQ(host_->Pointer().x, 300);
  pad->SetButton(PadButton::B, true);
  Passes(2);
  EXPECT_EQ(Keys(), std::vector<KeyPress>{PcKeyPress(PcKey::Escape, {})});
}

// F9 and F10 change the volume, shown in the title; each change of a setting is told, Alt+Enter
// and F11 too. Ctrl+F10 stays the game's.
TEST_F(SdlInputTest, VolumeKeysShowTheVolumeInTheTitleAndEveryChangeIsTold) {
  std::vector<HostSettings> told;
  SdlOptions options;
  options.settings.volume = 50;
  options.settings.windowWidth = 800;
  options.settings.windowHeight = 600;
  options.settingsChanged = [&](const HostSettings& s) { told.push_back(s); };
  Make(options);
  Passes(3);
  EXPECT_EQ(VirtualWindowTitle(), "Tidewolf");
  PushVirtualKey(PcKey::F9);
  Passes(2);
  EXPECT_EQ(VirtualWindowTitle(), "Tidewolf - volume 40");
  PushVirtualKey(PcKey::F11);
  PushVirtualKey(PcKey::F10);
  PushVirtualKey(PcKey::F10, true);
  PushVirtualKey(PcKey::Enter, false);
  Passes(2);
  EXPECT_EQ(VirtualWindowTitle(), "Tidewolf - volume 50, sound off (F11)");
  EXPECT_EQ(Keys(), (std::vector<KeyPress>{PcKeyPress(PcKey::F10, {.ctrl = true}),
                                           PcKeyPress(PcKey::Enter, {})}));
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0].volume, 40);
  EXPECT_TRUE(told[1].muted);
  EXPECT_EQ(told[2].volume, 50);
  EXPECT_EQ(told[2].windowWidth, 800);
  EXPECT_FALSE(told[2].fullscreen);
}

// Dragging an edge resizes the window at every step: the size is told once, when the window
// has rested at it, or at the end of the run when that comes first.
TEST_F(SdlInputTest, ADraggedWindowSizeIsToldOnceItRests) {
  std::vector<HostSettings> told;
  SdlOptions options;
  options.settings.windowWidth = 800;
  options.settings.windowHeight = 600;
  options.settingsChanged = [&](const HostSettings& s) { told.push_back(s); };
  const auto drag = [&](int steps, int from) {
    for (int i = 1; i <= steps; ++i) {
      ResizeVirtualWindow(from + 4 * i, 600 + 3 * i);
      Passes(10);
    }
  };

  Make(options);
  drag(40, 800);
  EXPECT_TRUE(told.empty()) << told.size() << " sizes told while the edge moved";
  Passes(1000);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].windowWidth, 960);
  EXPECT_EQ(told[0].windowHeight, 720);

  told.clear();
  drag(10, 960);
  host_.reset();  // the run ends while the window still moves
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].windowWidth, 1000);
  EXPECT_EQ(told[0].windowHeight, 630);
}

}  // namespace
}  // namespace tw

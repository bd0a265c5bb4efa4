// The window host on SDL's dummy video driver: it opens, presents every kind of picture with
// the pointer at the screen's edges, and keeps warped pointer positions.
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/screen.h"
#include "host/host.h"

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

}  // namespace
}  // namespace tw

// The page's short presses and its sound feed: a press released before a pass is still seen by
// one, and the sound queue is fed up to its lead and no further.
#include "host/page_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"

namespace tw {
namespace {

// Events between passes ('d' press, 'u' release, '|' a pass reads the pointer) and what each
// pass saw.
struct PressCase : test::Case<PressCase> {
  std::string events;
  std::vector<bool> seenByPasses;
};

class HeldButtonTest : public testing::TestWithParam<PressCase> {};

TEST_P(HeldButtonTest, EveryPressIsSeenByAPass) {
  HeldButton button;
  std::vector<bool> seen;
  for (const char e : GetParam().events) {
    if (e == 'd') button.Press();
    if (e == 'u') button.Release();
    if (e == '|') {
      seen.push_back(button.Down());
      button.PassSawIt();
    }
  }
  EXPECT_EQ(seen, GetParam().seenByPasses);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, HeldButtonTest,
    testing::Values(PressCase{"a click between two passes", "|du||", {false, true, false}},
                    PressCase{"a press held over passes", "|d||u|", {false, true, true, false}},
                    PressCase{"two clicks between two passes", "|dudu||", {false, true, false}},
                    PressCase{"a press, a pass, then its release", "d|u|", {true, false}},
                    PressCase{"a release with no press", "u|", {false}}),
    test::CaseNames());

TEST(SoundFeedTest, TheQueueIsFedInWholeBlocksUpToItsLeadAndNoFurther) {
  EXPECT_EQ(FramesToFeed(0),
            (kSoundLeadFrames + kSoundBlockFrames - 1) / kSoundBlockFrames * kSoundBlockFrames);
  EXPECT_EQ(FramesToFeed(kSoundLeadFrames - 1), kSoundBlockFrames);
  EXPECT_EQ(FramesToFeed(kSoundLeadFrames), 0u);
  // A queue grown long (the sound card's clock ran slow) is not fed until it has shrunk.
  EXPECT_EQ(FramesToFeed(10 * kSoundLeadFrames), 0u);
  // Fed, the lead never ends more than a block past its target.
  for (uint64_t lead = 0; lead < kSoundLeadFrames; lead += 100) {
    const uint64_t after = lead + FramesToFeed(lead);
    EXPECT_GE(after, kSoundLeadFrames) << lead;
    EXPECT_LT(after, kSoundLeadFrames + kSoundBlockFrames) << lead;
  }
}

TEST(SoundFeedTest, SilenceIsNearZeroAndTheSoundRestsAfterHalfASecondOfIt) {
  EXPECT_TRUE(IsSilent(std::vector<int16_t>{0, 0, 3, -4}));
  EXPECT_FALSE(IsSilent(std::vector<int16_t>{0, 0, 0, -5}));
  EXPECT_FALSE(IsSilent(std::vector<int16_t>{120, 0}));

  SilenceWatch watch;
  EXPECT_FALSE(watch.Add(kSoundRestAfterFrames - 1, true));
  EXPECT_TRUE(watch.Add(1, true));
  // A note breaks the run: it starts again from nothing.
  EXPECT_FALSE(watch.Add(1, false));
  EXPECT_FALSE(watch.Add(kSoundRestAfterFrames - 1, true));
  watch.Reset();
  EXPECT_FALSE(watch.Add(kSoundRestAfterFrames - 1, true));
}

}  // namespace
}  // namespace tw

// The page's short presses and its sound feed: a press released before a pass is still seen by
// one, and the sound queue is fed up to its lead and no further.
#include "host/page_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  constexpr uint64_t kTarget = 5292;
  EXPECT_EQ(FramesToFeed(0, kTarget), 3 * kSoundBlockFrames);
  EXPECT_EQ(FramesToFeed(kTarget - 1, kTarget), kSoundBlockFrames);
  EXPECT_EQ(FramesToFeed(kTarget, kTarget), 0u);
  // A queue grown long (the sound card's clock ran slow) is not fed until it has shrunk.
  EXPECT_EQ(FramesToFeed(10 * kTarget, kTarget), 0u);
  // Fed, the lead never ends more than a block past its target.
  for (uint64_t lead = 0; lead < kTarget; lead += 100) {
    const uint64_t after = lead + FramesToFeed(lead, kTarget);
    EXPECT_GE(after, kTarget) << lead;
    EXPECT_LT(after, kTarget + kSoundBlockFrames) << lead;
  }
}

// A sound device that takes its frames in bursts, each as its buffer comes due (the sound clock
// jumps a burst ahead of real time), fed every kSoundFeedEveryMs, a feed coming late by
// `lateMs` every other time.
struct DeviceCase : test::Case<DeviceCase> {
  uint64_t burstFrames;
  double lateMs;
};

class SoundLeadTest : public testing::TestWithParam<DeviceCase> {};

TEST_P(SoundLeadTest, TheQueueOutlastsABurstAndTheWaitForTheNextFeed) {
  const uint64_t burst = GetParam().burstFrames;
  const uint64_t target = SoundLeadFrames(burst);
  const auto framesOf = [](double ms) { return static_cast<uint64_t>(ms * kAudioRate / 1000); };
  uint64_t queuedEnd = FramesToFeed(0, target);
  uint64_t heard = 0;  // the sound clock, which a burst moves on by its size
  uint64_t nextBurst = 0;
  uint64_t starved = 0;
  for (int feed = 1; feed <= 100; ++feed) {
    const double late = feed % 2 == 0 ? GetParam().lateMs : 0;
    const uint64_t feedAt = framesOf(feed * kSoundFeedEveryMs + late);
    for (; nextBurst <= feedAt; nextBurst += burst) {
      heard += burst;
      if (queuedEnd < heard) starved += heard - std::max(queuedEnd, heard - burst);
    }
    const uint64_t lead = queuedEnd > heard ? queuedEnd - heard : 0;
    queuedEnd = std::max(queuedEnd, heard) + FramesToFeed(lead, target);
  }
  EXPECT_EQ(starved, 0u) << "the lead of " << target << " frames";
}

INSTANTIATE_TEST_SUITE_P(Devices, SoundLeadTest,
                         testing::Values(DeviceCase{"the usual 10 ms buffer", 441, 30},
                                         DeviceCase{"one quantum at a time", 128, 30},
                                         DeviceCase{"an 80 ms buffer", 3584, 30},
                                         DeviceCase{"a 186 ms buffer", 8192, 30},
                                         DeviceCase{"a buffer as long as the wait between feeds",
                                                    kSoundFeedEveryFrames, 35}),
                         test::CaseNames());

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

// The briefing timed through a test host with the built font and map: the orders in pairs, each
// "~" a pause that shows nothing, line 13 alone, the closing line, and the keys of the briefing
// thrown away before its last wait.
#include "campaign/briefing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/font.h"
#include "base/data_folder.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

constexpr int kInk = 67;
constexpr double kTick = 1 / 18.2;  // one step of the game's clock
constexpr double kPause = 0.4;

// The text area under the map, rows 160-199, as bytes.
std::vector<uint8_t> TextArea(const Screen& s) {
  return {s.pages[0].begin() + 160 * 320, s.pages[0].end()};
}

// Read straight from the page: this runs on every pass of a minute of briefing.
int InkIn(const Screen& s, int y1, int y2) {
  const auto& page = s.pages[0];
  return static_cast<int>(std::count(page.begin() + y1 * 320, page.begin() + (y2 + 1) * 320, kInk));
}

// One text line as it is typed: when its first and last ink appeared.
struct Typing {
  double first = -1;
  double last = -1;
};

// A pair of lines (or line 13 alone) as the briefing showed it until it was wiped.
struct Shown {
  Typing upper;
  Typing lower;
  double wiped = -1;
  std::vector<uint8_t> area;  // the text area just before the wipe
};

class BriefingTest : public ::testing::Test {
 protected:
  BriefingTest() {
    LoadFont(g);
    host.onPass = [this](FakeHost&) { Watch(); };
  }

  double Now() const { return static_cast<double>(host.Millis()) / 1000.0; }

  // Follows the two text lines: the upper one stands on row 175 (rows 167-175), the lower one
  // on row 190 (rows 182-190); the closing line on row 182 comes alone, after the last wipe.
  void Watch() {
    if (g.screen.generation == seenGeneration_) return;  // nothing drawn since the last look
    seenGeneration_ = g.screen.generation;
    if (!titleSeen_ && InkIn(g.screen, 60, 80) > 0) {
      titleSeen_ = true;
      host.Type(' ');  // the title line is typed: on to the orders
    }
    const int upper = InkIn(g.screen, 160, 178);
    const int lower = InkIn(g.screen, 179, 199);
    // Within a pair the ink only grows; a wipe takes it away, and the next line's first
    // character may come in the same pass.
    if (upper + lower < lastUpper_ + lastLower_ && shown_.size() < 7) {
      current_.wiped = Now();
      shown_.push_back(current_);
      current_ = Shown{};
      lastUpper_ = lastLower_ = 0;
    }
    if (shown_.size() == 7) {
      if (upper + lower > 0 && closing_.first < 0) closing_.first = Now();
      if (upper + lower != closingInk_) closing_.last = Now();
      closingInk_ = upper + lower;
      if (onClosing_ && closing_.first >= 0) std::exchange(onClosing_, nullptr)();
      return;
    }
    Follow(current_.upper, upper, lastUpper_);
    Follow(current_.lower, lower, lastLower_);
    if (upper != lastUpper_ || lower != lastLower_) current_.area = TextArea(g.screen);
    lastUpper_ = upper;
    lastLower_ = lower;
  }
  void Follow(Typing& t, int ink, int before) {
    if (ink > 0 && t.first < 0) t.first = Now();
    if (ink != before) t.last = Now();
  }

  // The text area with these lines drawn at once where the briefing types them.
  std::vector<uint8_t> Expected(std::optional<size_t> upper, std::optional<size_t> lower) {
    FakeHost h;
    Game ref{h};
    ref.state.fontGlyphs = g.state.fontGlyphs;
    if (upper) DrawFontText(ref, 2, 175, 2, 1, kBriefingLines[*upper - 1], kInk);
    if (lower) DrawFontText(ref, 0, 190, 2, 1, kBriefingLines[*lower - 1], kInk);
    return TextArea(ref.screen);
  }

  FakeHost host;
  Game g{host, DataFolder(TW_DATA_DIR)};  // the built font and map
  std::vector<Shown> shown_;
  Typing closing_;
  std::function<void()> onClosing_;  // once, when the closing line begins

 private:
  uint64_t seenGeneration_ = ~uint64_t{0};
  bool titleSeen_ = false;
  Shown current_;
  int lastUpper_ = 0;
  int lastLower_ = 0;
  int closingInk_ = 0;
};

// The time from the first to the last visible character of a line: a clock step a character
// typed after the first, and a pause (the first clock step past 0.4 s) for each "~" between.
struct LineTime {
  double least;
  double most;
};
LineTime TypingTime(std::string_view line) {
  const size_t first = line.find_first_not_of(" ~");
  const size_t last = line.find_last_not_of(" ~");
  const std::string_view typed = line.substr(first, last - first);
  const auto pauses = static_cast<double>(std::count(typed.begin(), typed.end(), '~'));
  const double characters = static_cast<double>(typed.size()) - pauses;
  const double least = characters * kTick + pauses * kPause;
  return {least - 0.002, least + pauses * kTick + 0.002};
}

size_t TrailingPauses(std::string_view line) {
  return line.size() - line.find_last_not_of('~') - 1;
}

TEST_F(BriefingTest, TheOrdersComeInPairsAndLineThirteenAlone) {
  onClosing_ = [this] { host.Type('q'); };  // a key while the closing line is typed
  double freshKey = -1;
  host.onPass = [&](FakeHost&) {
    if (Now() > 120) host.quit = 1;  // a briefing that never ends fails, not hangs
    Watch();
    if (freshKey < 0 && closing_.first >= 0 && Now() > closing_.first + 4) {
      freshKey = Now();
      host.Type('k');
    }
  };
  ASSERT_NO_THROW(ShowBriefing(g)) << shown_.size() << " lines or pairs wiped";
  const double returned = Now();

  ASSERT_EQ(shown_.size(), 7u) << "six pairs and line 13";
  for (size_t pair = 0; pair < 7; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair + 1));
    const size_t upperLine = 2 * pair + 1;
    const std::optional<size_t> lowerLine =
        pair < 6 ? std::optional<size_t>(upperLine + 1) : std::nullopt;
    const Shown& s = shown_[pair];
    EXPECT_EQ(s.area, Expected(upperLine, lowerLine)) << "the pair as typed, every ~ unseen";

    const LineTime upperTime = TypingTime(kBriefingLines[upperLine - 1]);
    EXPECT_GE(s.upper.last - s.upper.first, upperTime.least);
    EXPECT_LE(s.upper.last - s.upper.first, upperTime.most);
    // The last line of the pair stays 0.8 s (1.2 s for line 13 alone), and 0.4 s more for each
    // "~" it ends with, after its last character's clock step.
    const std::string_view last = kBriefingLines[(lowerLine ? *lowerLine : upperLine) - 1];
    const double pauses = static_cast<double>(TrailingPauses(last));  // a few "~": exact
    const double stays = (lowerLine ? 2 : 3) * kPause + kPause * pauses + kTick;
    const double lastInk = lowerLine ? s.lower.last : s.upper.last;
    EXPECT_GE(s.wiped - lastInk, stays - 0.002);
    EXPECT_LE(s.wiped - lastInk, stays + (3 + pauses) * kTick);
    if (lowerLine) {
      const LineTime lowerTime = TypingTime(last);
      EXPECT_GE(s.lower.last - s.lower.first, lowerTime.least);
      EXPECT_LE(s.lower.last - s.lower.first, lowerTime.most);
      EXPECT_GE(s.lower.first - s.upper.last, kPause) << "a pause between the two lines";
    } else {
      EXPECT_LT(s.lower.first, 0) << "nothing on the lower line";
    }
  }

  FakeHost h;
  Game ref{h};
  ref.state.fontGlyphs = g.state.fontGlyphs;
  DrawFontText(ref, 5, 182, 2, 1, kBriefingClosingLine, kInk);
  EXPECT_EQ(TextArea(g.screen), TextArea(ref.screen)) << "the closing line stays alone";
  ASSERT_GT(freshKey, 0);
  EXPECT_NEAR(returned, freshKey, 0.01)
      << "the key typed with the closing line was thrown away: only a fresh one ends it";
}

}  // namespace
}  // namespace tw

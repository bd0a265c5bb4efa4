/*
 * Carries a quest between the game's state and the text of the saved file, with SavedQuest as the
 * step between. Saving runs SavedQuestOf and then EncodeSavedQuest; loading runs DecodeSavedQuest
 * and then ApplySavedQuest, so a damaged file is refused before the state is touched. The two
 * field tables give the order of the fixed numbers in both directions. The last of those numbers
 * is the length of the list that follows, so it has to be known before the list can be read.
 */
#include "assets/saved_quest_format.h"

#include <cmath>

#include "base/number_text.h"
#include "base/real_text.h"

namespace tw {

namespace {

constexpr size_t kSunkCountIndex = kSavedQuestFixedCount - 1;
static_assert(kSavedQuestLine2.back().name == "sunkCount");

// The count the list is written with: whole and within what a reader accepts, so that a file
// written by the game always reads back.
float WritableSunkCount(float count) {
  // Written as a negated test so that a NaN gives 0 too, as -3 does; 7.9 ends as 7. The result can
  // therefore be cast to size_t.
  if (!(count >= 0.0f)) return 0.0f;
  if (count > kSavedQuestSunkLimit) return kSavedQuestSunkLimit;
  return std::floor(count);
}

bool IsSeparator(uint8_t c) {
  return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits from `at`; returns how many.
size_t SkipDigits(std::string_view text, size_t& at) {
  const size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at - start;
}

// [sign] digits [. [digits]] | [sign] . digits, then [E|D [sign] digits], and nothing else.
bool IsDecimalForm(std::string_view text) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t digits = SkipDigits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += SkipDigits(text, at);
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and a
  // lone sign fail.
  if (digits == 0) return false;
  if (at < text.size() &&
      (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (SkipDigits(text, at) == 0) return false;
  }
  // Anything left over refuses the text: "12x" stops at 2 of 3 characters.
  return at == text.size();
}

// Takes the numbers of the file one by one.
class NumberReader {
 public:
  // Keeps only a view, so the bytes must outlive the reader.
  explicit NumberReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // An empty result means either the end of the file or a word that is no number; DecodeSavedQuest
  // treats both as damage. "3,,4" gives 3 and then 4, with no empty value between.
  std::optional<float> Next() {
    while (at_ < bytes_.size() && IsSeparator(bytes_[at_])) ++at_;
    const size_t start = at_;
    while (at_ < bytes_.size() && !IsSeparator(bytes_[at_])) ++at_;
    if (start == at_) return std::nullopt;  // the file ended
    const auto* first = reinterpret_cast<const char*>(bytes_.data() + start);
    return ParseSavedQuestNumber(std::string_view(first, at_ - start));
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

void AppendText(std::vector<uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

void AppendNumberLine(std::vector<uint8_t>& out, std::span<const float> values) {
  for (float v : values) {
    AppendText(out, NumberText(v));
    AppendText(out, " ");
  }
  AppendText(out, "\r\n");
}

}  // namespace

bool IsWithin(float value, const SavedQuestRange& range) {
  if (!(value >= range.least && value <= range.most)) return false;
  return !range.whole || value == std::floor(value);
}

std::optional<float> ParseSavedQuestNumber(std::string_view text) {
  // Has to come first: it refuses an empty text, on which front() below would be undefined.
  if (!IsDecimalForm(text)) return std::nullopt;
  // Brings the text to one spelling before conversion: "+1.5D3" becomes "1.5E3", while a minus
  // sign stays.
  std::string plain(text.substr(text.front() == '+' ? 1 : 0));
  for (char& c : plain) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  const std::optional<float> value = ReadRealSingle(plain);
  // For list entries this is the only check on the value, as they have no range.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

SavedQuest SavedQuestOf(const GameState& state) {
  SavedQuest quest;
  size_t i = 0;
  for (const SavedQuestField& f : kSavedQuestLine1) quest.fixed[i++] = state.*f.member;
  for (const SavedQuestField& f : kSavedQuestLine2) quest.fixed[i++] = state.*f.member;
  const float count = WritableSunkCount(state.sunkCount);
  // Replaces the raw count the loop has just copied, so that the number written and the list's
  // length agree.
  quest.fixed[kSunkCountIndex] = count;
  const auto n = static_cast<size_t>(count);
  quest.sunkList.resize(n, 0.0f);
  // The state's list counts from 1 and leaves entry 0 alone. With a count of 5 and a state list of
  // size 4, entries 1 to 3 are copied and the last two stay 0.
  for (size_t k = 1; k <= n && k < state.sunkList.size(); ++k)
    quest.sunkList[k - 1] = state.sunkList[k];
  return quest;
}

void ApplySavedQuest(const SavedQuest& quest, GameState& state) {
  size_t i = 0;
  for (const SavedQuestField& f : kSavedQuestLine1) state.*f.member = quest.fixed[i++];
  for (const SavedQuestField& f : kSavedQuestLine2) state.*f.member = quest.fixed[i++];
  // One more than the ships, for the unused entry 0: 31 ships need 32. The list never shrinks, and
  // entries beyond the quest's count keep their old values.
  if (state.sunkList.size() < quest.sunkList.size() + 1) {
    state.sunkList.resize(quest.sunkList.size() + 1, 0.0f);
  }
  for (size_t k = 0; k < quest.sunkList.size(); ++k) state.sunkList[k + 1] = quest.sunkList[k];
}

std::vector<uint8_t> EncodeSavedQuest(const SavedQuest& quest) {
  std::vector<uint8_t> out;
  const std::span<const float> fixed(quest.fixed);
  AppendNumberLine(out, fixed.first(kSavedQuestLine1.size()));
  AppendNumberLine(out, fixed.subspan(kSavedQuestLine1.size()));
  for (float type : quest.sunkList) {
    const std::string text = NumberText(type);
    // Drops the leading blank NumberText may give, as a list line holds the number alone.
    AppendText(out, text.front() == ' ' ? std::string_view(text).substr(1) : text);
    AppendText(out, "\r\n");
  }
  return out;
}

std::optional<SavedQuest> DecodeSavedQuest(std::span<const uint8_t> bytes) {
  NumberReader reader(bytes);
  SavedQuest quest;
  for (size_t i = 0; i < quest.fixed.size(); ++i) {
    const std::optional<float> number = reader.Next();
    if (!number || !IsWithin(*number, SavedQuestFixedField(i).range)) return std::nullopt;
    quest.fixed[i] = *number;
  }
  // The range check above has left a whole number from 0 to kSavedQuestSunkLimit here, so the cast
  // is exact and a damaged file cannot ask for a huge list.
  quest.sunkList.resize(static_cast<size_t>(quest.fixed[kSunkCountIndex]));
  for (float& type : quest.sunkList) {
    const std::optional<float> number = reader.Next();
    if (!number) return std::nullopt;
    type = *number;
  }
  return quest;
}

}  // namespace tw

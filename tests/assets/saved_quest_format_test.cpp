// The saved quest's layout: the exact bytes written, the forms of number the reader takes, and
// every way a file can be damaged.
#include "assets/saved_quest_format.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/number_text.h"
#include "case_names.h"
#include "state/game_state.h"

namespace tw {
namespace {

// Encoded bytes become a string so that they can be compared with a literal and a failed check
// prints the file readably.
std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The span borrows the characters and copies nothing, so the text must outlive the call it is
// passed to: the tests pass literals or named strings.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The tests change single variables of this state, so everything they leave alone holds a value
// the reader accepts.
GameState NewQuest() {
  GameState s;
  LoadNewQuestDefaults(s);
  return s;
}

constexpr char kNewQuestFile[] =
    " 20000  0  10  999  10  20  2  0 \r\n"
    " 2  4  100  55  0 \r\n";

TEST(SavedQuestFormat, TheNewQuestIsTwoLinesOfNumbersEachFollowedByABlank) {
  EXPECT_EQ(Text(EncodeSavedQuest(SavedQuestOf(NewQuest()))), kNewQuestFile);
}

// This checks the writer alone. The score of -12 puts its sign in place of the leading blank,
// giving "1234.5 -12", but the reader refuses a negative score, so this file would not read back.
TEST(SavedQuestFormat, UnpaidShipsFollowOneALineWithoutBlanks) {
  GameState s = NewQuest();
  s.cash = 1234.5f;
  s.subDamage = 37.5f;
  s.score = -12;
  for (float type : {1.0f, 4.0f, 2.0f}) AddSunkShip(s, type);
  EXPECT_EQ(Text(EncodeSavedQuest(SavedQuestOf(s))),
            " 1234.5 -12  10  999  10  20  2  37.5 \r\n"
            " 2  4  100  55  3 \r\n"
            "1\r\n4\r\n2\r\n");
}

TEST(SavedQuestFormat, WhatIsWrittenReadsBack) {
  GameState s = NewQuest();
  // Seven digits, and below 2^24, so a single holds it exactly and the check for equality below is
  // fair.
  s.cash = 9999999;
  s.score = 1559;
  s.warheads = 0;
  s.torpedoes = 1;
  s.homingDevices = 3;
  s.mines = 35;
  s.missiles = 0;
  s.subDamage = 99;
  // Row 4 and column 1 are the two ends of the 1 to 4 the reader allows, and the marker at 319, 0
  // is a corner of the screen.
  s.mapRow = 4;
  s.mapCol = 1;
  s.markerX = 319;
  s.markerY = 0;
  for (int i = 0; i < 45; ++i) AddSunkShip(s, static_cast<float>(1 + i % 4));  // past 30

  const std::optional<SavedQuest> read = DecodeSavedQuest(EncodeSavedQuest(SavedQuestOf(s)));
  ASSERT_TRUE(read.has_value());
  // Applying fills in only the saved variables, so the target needs defaults for the rest.
  GameState back = NewQuest();
  ApplySavedQuest(*read, back);
  // Each table entry carries a pointer to its GameState member, so the loops compare whatever
  // fields the two lines hold, and a field added to a table is covered without a change here.
  for (const SavedQuestField& f : kSavedQuestLine1)
    EXPECT_EQ(back.*f.member, s.*f.member) << f.name;
  for (const SavedQuestField& f : kSavedQuestLine2)
    EXPECT_EQ(back.*f.member, s.*f.member) << f.name;
  // The state's list counts ships from 1, so 45 ships need 46 elements. This must stop the test
  // before the loop indexes a shorter list.
  ASSERT_GE(back.sunkList.size(), 46u);
  for (size_t i = 1; i <= 45; ++i) EXPECT_EQ(back.sunkList[i], s.sunkList[i]) << i;
}

TEST(SavedQuestFormat, ApplyingTouchesOnlyTheSavedVariables) {
  GameState s = NewQuest();
  s.subX = 123;
  s.weaponName = "Mine";
  s.sunkList[5] = 3;  // beyond the saved count: left alone
  SavedQuest quest;
  // Filling with 1 also sets the last number, the count of sunk ships, which has to agree with the
  // list of one ship below.
  quest.fixed.fill(1);
  // The quest's list starts at index 0 and the state's at 1: this 2 is expected in s.sunkList[1].
  quest.sunkList = {2};
  quest.fixed.back() = 1;
  ApplySavedQuest(quest, s);
  EXPECT_EQ(s.subX, 123);
  EXPECT_EQ(s.weaponName, "Mine");
  EXPECT_EQ(s.cash, 1);
  EXPECT_EQ(s.sunkCount, 1);
  EXPECT_EQ(s.sunkList[1], 2);
  EXPECT_EQ(s.sunkList[5], 3);
}

TEST(SavedQuestFormat, AnyLayoutOfTheNumbersReadsTheSame) {
  const char* const forms[] = {
      kNewQuestFile,
      "20000,0,10,999,10,20,2,0\r\n2,4,100,55,0\r\n",   // commas, as written by hand
      "20000, 0, 10, 999, 10, 20, 2, 0\n2 4 100 55 0",  // mixed, LF only, no last line end
      "20000 0\r\n10\t999 10 20 2 0 2 4 100 55 0",      // the lines broken anywhere
      "2E4 +0 1e1 999. 10.0 2D1 2 -0\r\n2 4 1E+2 55 0 \r\n",
      ",,20000,,0 ,10,999,10,20,2,0,,2,4,100,55,0,,\r\n",  // runs of separators count as one
      " 20000  0  10  999  10  20  2  0 \r\n 2  4  100  55  0 \r\nwhatever follows",
  };
  // Every form spells the same thirteen numbers, so one expected quest serves them all.
  const SavedQuest expected = SavedQuestOf(NewQuest());
  for (const char* form : forms) {
    const std::optional<SavedQuest> read = DecodeSavedQuest(Bytes(form));
    ASSERT_TRUE(read.has_value()) << form;
    // The form with "-0" passes too, as a negative zero compares equal to 0.
    EXPECT_EQ(read->fixed, expected.fixed) << form;
    EXPECT_TRUE(read->sunkList.empty()) << form;
  }
}

TEST(SavedQuestFormat, EveryDecimalFormIsANumber) {
  struct Case {
    const char* text;
    float value;
  };
  // D marks an exponent just as E does, so "3D2" is 3 times 10 squared, 300.
  const Case numbers[] = {
      {"0", 0},
      {"12", 12},
      {"-7", -7},
      {"+7", 7},
      {".5", 0.5f},
      {"-.25", -0.25f},
      {"5.", 5},
      {"1.5E+03", 1500},
      {"2e-1", 0.2f},
      {"3D2", 300},
      {"1.234568E+07", 12345680},
      {"007", 7},
  };
  for (const Case& c : numbers) {
    const std::optional<float> v = ParseSavedQuestNumber(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    // Exact equality is meant: "2e-1" has to give the very single that 0.2f is, with no error left
    // from scaling by ten.
    EXPECT_EQ(*v, c.value) << c.text;
  }
  // The whole text must be one decimal number, so "1x" fails although it starts well. Hexadecimal,
  // "inf" and "nan" are refused although the C library's strtod takes them, "1,5" because a comma
  // separates numbers, and "1e400" because it overflows even a double.
  const char* const notNumbers[] = {"",     "abc", "1x",  "--1",   "+-1",   "1e",
                                    "1e+",  ".",   "+",   "-.",    "1.2.3", "E5",
                                    "0x10", "inf", "nan", "1e400", "1,5",   "$5"};
  for (const char* text : notNumbers) EXPECT_FALSE(ParseSavedQuestNumber(text)) << text;
}

TEST(SavedQuestFormat, DamagedFilesAreRefused) {
  // Two cases hide a detail. The count of 1.5 is followed by two ships, so it is not refused for a
  // short list, and 1e39 fits a double but lies past the largest single, about 3.4e38.
  const char* const damaged[] = {
      "",                                                              // empty
      " 20000  0  10  999  10  20  2  0 \r\n",                         // ends after line 1
      " 20000  0  10  999  10  20  2  0 \r\n 2  4  100  55 ",          // sunkCount missing
      " 20000  0  ten  999  10  20  2  0 \r\n 2  4  100  55  0 \r\n",  // text for a number
      " 20000  0  10  999  10  20  2  0 \r\n 2  4  100  55  -1 \r\n",  // negative count
      " 20000  0  10  999  10  20  2  0 \r\n 2  4  100  55  1.5 \r\n1\r\n2\r\n",  // not whole
      " 20000  0  10  999  10  20  2  0 \r\n 2  4  100  55  10001 \r\n",          // above 10000
      " 20000  0  10  999  10  20  2  0 \r\n 2  4  100  55  3 \r\n1\r\n4\r\n",    // a ship short
      " 20000  0  10  999  10  20  2  0 \r\n 2  4  100  55  2 \r\n1\r\nx\r\n",    // text in list
      " 1e39  0  10  999  10  20  2  0 \r\n 2  4  100  55  0 \r\n",               // not a single
  };
  for (const char* text : damaged) EXPECT_FALSE(DecodeSavedQuest(Bytes(text))) << text;
}

TEST(SavedQuestFormat, ALongListIsReadWhole) {
  // 31 is one past 30, and 10000 is the largest count the reader accepts.
  for (int count : {31, 10000}) {
    // The small numbers before the count pass the range check of any field, so only the list is on
    // trial.
    std::string text =
        " 1  2  3  4  5  6  7  8 \r\n 1  2  3  4  " + std::to_string(count) + " \r\n";
    for (int i = 1; i <= count; ++i) text += std::to_string(1 + i % 4) + "\r\n";
    const std::optional<SavedQuest> read = DecodeSavedQuest(Bytes(text));
    ASSERT_TRUE(read.has_value()) << count;
    ASSERT_EQ(read->sunkList.size(), static_cast<size_t>(count));
    // For 31 ships the last type is 1 + 31 % 4 = 4, for 10000 it is 1: a list cut short at another
    // remainder would end differently.
    EXPECT_EQ(read->sunkList.back(), static_cast<float>(1 + count % 4));
    GameState s = NewQuest();
    ApplySavedQuest(*read, s);
    EXPECT_EQ(s.sunkCount, static_cast<float>(count));
    EXPECT_EQ(s.sunkList[static_cast<size_t>(count)], read->sunkList.back());
  }
}

TEST(SavedQuestFormat, AStrangeCountInTheStateIsWrittenAsOneThatReadsBack) {
  struct Case {
    float count;
    float written;
  };
  // The written count is held to 0..10000 and made whole. 2.5 becoming 2 does not tell dropping
  // the fraction from rounding to even.
  const Case cases[] = {{-2, 0}, {2.5f, 2}, {20000, 10000}};
  for (const Case& c : cases) {
    GameState s = NewQuest();
    // The count is set without adding ships, so the writer must list as many entries as the count
    // it writes, or the reader would find the list short and refuse the file.
    s.sunkCount = c.count;
    const std::optional<SavedQuest> read = DecodeSavedQuest(EncodeSavedQuest(SavedQuestOf(s)));
    ASSERT_TRUE(read.has_value()) << c.count;
    EXPECT_EQ(read->fixed.back(), c.written);
    EXPECT_EQ(read->sunkList.size(), static_cast<size_t>(c.written));
  }
}

// The new quest's file with the number of one field of lines 1 and 2 written as `text`.
std::string NewQuestFileWith(std::string_view field, std::string_view text) {
  const SavedQuest quest = SavedQuestOf(NewQuest());
  // Names go in line by line, the same order as quest.fixed, so one index serves both.
  std::vector<std::string_view> names;
  for (const SavedQuestField& f : kSavedQuestLine1) names.push_back(f.name);
  for (const SavedQuestField& f : kSavedQuestLine2) names.push_back(f.name);
  std::string file;
  bool found = false;
  for (size_t i = 0; i < kSavedQuestFixedCount; ++i) {
    const bool chosen = names[i] == field;
    found = found || chosen;
    if (chosen) {
      file += ' ';
      // The text goes in exactly as given, not through NumberText, so the reader meets spellings
      // such as "1e8" and "2147483648" as they stand.
      file += text;
    } else {
      file += NumberText(quest.fixed[i]);
    }
    // The line breaks after the eighth number, when i is 7. The last number gets its blank here
    // and its line end at the return, and with a count of 0 no ships follow.
    file += i + 1 == kSavedQuestLine1.size() ? " \r\n" : " ";
  }
  // A misspelt field name would leave the plain new quest's file, which reads well; this names the
  // culprit.
  EXPECT_TRUE(found) << field;
  return file + "\r\n";
}

// A value the game itself never writes, in a file that is whole otherwise.
struct ImpossibleValue : test::Case<ImpossibleValue> {  // the field, and what is wrong
  // Must match a name in the two line tables. In the initialisers below the first string goes to
  // the base, and the second and third to these members.
  const char* field;
  const char* text;
};

class ImpossibleValueTest : public ::testing::TestWithParam<ImpossibleValue> {};

// The rest of the file is the new quest's, which reads back, so a refusal can come only from the
// field under test.
TEST_P(ImpossibleValueTest, MakesTheFileDamaged) {
  const std::string file = NewQuestFileWith(GetParam().field, GetParam().text);
  EXPECT_FALSE(DecodeSavedQuest(Bytes(file))) << file;
}

// The sector: the first arrow ended the program (a world window of one point) or the voyage
// showed a blank sea whose marker never moved.
INSTANTIATE_TEST_SUITE_P(
    Sector, ImpossibleValueTest,
    ::testing::Values(ImpossibleValue{"mapCol far east", "mapCol", "1e8"},
                      ImpossibleValue{"mapCol far west", "mapCol", "-1e8"},
                      ImpossibleValue{"mapCol past 32 bits", "mapCol", "2147483648"},
                      ImpossibleValue{"mapCol near the largest single", "mapCol", "3e38"},
                      ImpossibleValue{"mapCol minus one", "mapCol", "-1"},
                      ImpossibleValue{"mapCol zero", "mapCol", "0"},
                      ImpossibleValue{"mapCol a half", "mapCol", "0.5"},
                      ImpossibleValue{"mapCol one east of the map", "mapCol", "5"},
                      ImpossibleValue{"mapCol ten thousand", "mapCol", "10000"},
                      ImpossibleValue{"mapCol between two sectors", "mapCol", "2.5"},
                      ImpossibleValue{"mapRow far south", "mapRow", "1e8"},
                      ImpossibleValue{"mapRow far north", "mapRow", "-1e8"},
                      ImpossibleValue{"mapRow past 32 bits", "mapRow", "2147483648"},
                      ImpossibleValue{"mapRow near the largest single", "mapRow", "3e38"},
                      ImpossibleValue{"mapRow minus one", "mapRow", "-1"},
                      ImpossibleValue{"mapRow zero", "mapRow", "0"},
                      ImpossibleValue{"mapRow a half", "mapRow", "0.5"},
                      ImpossibleValue{"mapRow one south of the map", "mapRow", "5"},
                      ImpossibleValue{"mapRow ten thousand", "mapRow", "10000"}),
    test::CaseNames());

// The marker is a whole pixel of the 320 by 200 screen, so 320 and 200 are the first values
// outside; 319 and 199 are accepted further down.
INSTANTIATE_TEST_SUITE_P(
    Marker, ImpossibleValueTest,
    ::testing::Values(ImpossibleValue{"markerX left of the screen", "markerX", "-1"},
                      ImpossibleValue{"markerX right of the screen", "markerX", "320"},
                      ImpossibleValue{"markerX between two pixels", "markerX", "100.5"},
                      ImpossibleValue{"markerY above the screen", "markerY", "-1"},
                      ImpossibleValue{"markerY below the screen", "markerY", "200"},
                      ImpossibleValue{"markerY far below", "markerY", "1e8"}),
    test::CaseNames());

// Counts, damage and money: the port showed "1E+08 percent damage" and 2147483648 torpedoes.
INSTANTIATE_TEST_SUITE_P(
    Counts, ImpossibleValueTest,
    ::testing::Values(ImpossibleValue{"torpedoes past 32 bits", "torpedoes", "2147483648"},
                      ImpossibleValue{"torpedoes past what a purchase reaches", "torpedoes",
                                      "16777222"},
                      ImpossibleValue{"torpedoes negative", "torpedoes", "-1"},
                      ImpossibleValue{"warheads negative", "warheads", "-1"},
                      ImpossibleValue{"homingDevices absurd", "homingDevices", "1e30"},
                      ImpossibleValue{"mines negative", "mines", "-2"},
                      ImpossibleValue{"missiles not whole", "missiles", "2.5"},
                      ImpossibleValue{"subDamage negative", "subDamage", "-1"},
                      ImpossibleValue{"subDamage past 100", "subDamage", "100.5"},
                      ImpossibleValue{"subDamage absurd", "subDamage", "1e8"},
                      ImpossibleValue{"cash negative", "cash", "-1"},
                      ImpossibleValue{"cash absurd", "cash", "3e38"},
                      ImpossibleValue{"cash past any earnings", "cash", "1.1e16"},
                      ImpossibleValue{"score negative", "score", "-12"},
                      ImpossibleValue{"score absurd", "score", "3e38"}),
    test::CaseNames());

// The utmost values a real game reaches, each in a quest that is new otherwise: written by the
// game, every one of them reads back.
TEST(SavedQuestFormat, EveryValueAGameReachesReadsBack) {
  struct Case {
    float GameState::*member;
    float value;
  };
  // From 2^52 up, neighbouring singles are 2^29 = 536870912 apart, so adding a payment below half
  // of that, 268435456, rounds back to the same sum.
  const float kMostMoney = 4503599627370496.0f;  // 2^52: a single-precision sum of payments stops
  // 2^24 + 1 is not a single and rounds back to 2^24, so adding one changes nothing more. The
  // 16777222 refused above lies just beyond.
  const float kMostStock = 16777216.0f;          // 2^24: a count grown one at a time stops
  const Case cases[] = {
      {&GameState::cash, 0},
      {&GameState::cash, kMostMoney},
      {&GameState::cash, 123456789.0f},
      {&GameState::score, 0},
      {&GameState::score, kMostMoney / 18},
      {&GameState::warheads, 0},
      {&GameState::warheads, kMostStock},
      {&GameState::torpedoes, 0},
      {&GameState::torpedoes, 999},
      {&GameState::homingDevices, kMostStock - 1},
      {&GameState::mines, 35},
      {&GameState::missiles, kMostStock},
      {&GameState::subDamage, 0},
      {&GameState::subDamage, 37.5f},
      {&GameState::subDamage, 99},
      {&GameState::subDamage, 100},
      {&GameState::mapCol, 1},
      {&GameState::mapCol, 4},
      {&GameState::mapRow, 1},
      {&GameState::mapRow, 4},
      {&GameState::markerX, 0},
      {&GameState::markerX, 319},
      {&GameState::markerY, 0},
      {&GameState::markerY, 199},
  };
  for (const Case& c : cases) {
    // A fresh quest for each case keeps one extreme value from hiding the refusal of another.
    GameState s = NewQuest();
    s.*c.member = c.value;
    const std::vector<uint8_t> file = EncodeSavedQuest(SavedQuestOf(s));
    // Only acceptance is checked here, not that the value comes back unchanged; the exact round
    // trip is tested in WhatIsWrittenReadsBack.
    EXPECT_TRUE(DecodeSavedQuest(file)) << Text(file);
  }
}

}  // namespace
}  // namespace tw

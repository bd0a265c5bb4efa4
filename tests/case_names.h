// The cases of parameterised tests, each said once in words: those words are what gtest prints
// for the case and, turned into what a test name may hold, the test's own name.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace tw::test {

// Words as a name: each word begun with a capital, everything but letters and digits dropped;
// an apostrophe does not start a word ("the target's frame" -> "TheTargetsFrame"), and a comma
// between two digits keeps them apart ("sector 4,2" -> "Sector4_2").
inline std::string NameFromWords(std::string_view words) {
  std::string name;
  bool wordStart = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const char c = words[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == '\'') continue;
    const bool betweenDigits = i > 0 && i + 1 < words.size() &&
                               std::isdigit(static_cast<unsigned char>(words[i - 1])) &&
                               std::isdigit(static_cast<unsigned char>(words[i + 1]));
    if (c == ',' && betweenDigits) {
      name += '_';
      continue;
    }
    if (!std::isalnum(u)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(u)) : c;
    wordStart = false;
  }
  return name;
}

// A case that says what it is once: a suite's case derives from it and lists only its data after
// the words, which gtest prints for the case and CaseNames makes its name.
//   struct SpeedCase : test::Case<SpeedCase> { float knots; };
//   SpeedCase{"at 15 knots", 15}  // SpeedTest.Moves/At15Knots
// Two cases of one suite need different words: gtest refuses a name given twice.
template <typename Derived>
struct Case {
  // Not explicit: a table's flat braces give the words straight to this, so the derived case
  // stays an aggregate and the base needs no braces of its own.
  constexpr Case(const char* words) : what(words) {}
  const char* what;
  // Hidden friends of the derived type itself, so they beat gtest's catch-all printer.
  friend void PrintTo(const Derived& c, std::ostream* os) { *os << c.what; }
  friend std::string TestName(const Derived& c) { return NameFromWords(c.what); }
};

// The name generator for INSTANTIATE_TEST_SUITE_P: each case's TestName(c), which its Case base
// gives it (found by argument-dependent lookup, as gtest finds PrintTo).
struct CaseNames {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return TestName(info.param);
  }
};

}  // namespace tw::test

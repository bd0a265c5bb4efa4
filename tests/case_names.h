// Names for the cases of parameterised tests, so a test's own name says its case: words and
// numbers turned into what a test name may hold (letters, digits), and a name generator that
// asks each case for its name.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "state/game_state.h"

namespace tw::test {

// Words as a name: each word begun with a capital, everything but letters and digits dropped;
// an apostrophe does not start a word ("the target's frame" -> "TheTargetsFrame").
inline std::string NameFromWords(std::string_view words) {
  std::string name;
  bool wordStart = true;
  for (const char c : words) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\'') continue;
    if (!std::isalnum(u)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(u)) : c;
    wordStart = false;
  }
  return name;
}

// A whole number as a name may hold it: "12", "Minus12".
inline std::string NameNumber(double value) {
  const long n = std::lround(value);
  return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n);
}

// A ship type 1..4 by its name ("AircraftCarrier").
inline std::string ShipTypeNamed(float type) {
  return NameFromWords(ShipTypeOf(type).name);
}

// The name generator for INSTANTIATE_TEST_SUITE_P: each case's TestName(c), which stands
// beside the case's struct (found there by argument-dependent lookup, as gtest finds PrintTo).
struct CaseNames {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return TestName(info.param);
  }
};

}  // namespace tw::test

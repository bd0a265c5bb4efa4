// The whole choice a stored panelChoice names, for every real the state may hold.
#include "state/panels.h"

#include <gtest/gtest.h>

#include <limits>

namespace tw {
namespace {

TEST(ChoiceCodeTest, CutsTowardZeroAndNamesNoneOutsideTheChoices) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float stored;
    int code;
  } cases[] = {
      {0, kChoiceNone},           {1, kChoicePeriscope},
      {4.9f, kChoiceNavigations}, {8, kChoiceArsenal},
      {8.99f, kChoiceArsenal},    {-0.5f, kChoiceNone},
      {9, kChoiceNone},           {-1, kChoiceNone},
      {3e9f, kChoiceNone},  // beyond int: converting it would be undefined
      {-3e9f, kChoiceNone},       {kInf, kChoiceNone},
      {-kInf, kChoiceNone},       {std::numeric_limits<float>::quiet_NaN(), kChoiceNone},
  };
  for (const auto& c : cases) EXPECT_EQ(ChoiceCode(c.stored), c.code) << c.stored;
}

}  // namespace
}  // namespace tw

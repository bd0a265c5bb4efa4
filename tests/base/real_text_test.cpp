// Reals to and from text: the C library's stand-ins, used where the standard library lacks the
// floating-point <charconv>, give what <charconv> gives for the texts the game reads and the
// values it writes.
#include "base/real_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

// The c_library functions and the unqualified ones get the same input and must give the same
// result, first for reading text and then for writing singles. A few results are also compared
// with literals, so that both sides being wrong in the same way does not pass unseen.
TEST(RealTextTest, ReadingAgreesWithCharconvOnDecimalTexts) {
  // Many texts sit at the edge of a type: 16777217 is 2^24 + 1, which a single cannot hold, 1E39
  // fits a double but not a single, and 1E400 fits neither. The malformed ones check that both
  // sides treat bad text alike.
  const std::vector<std::string> texts = {"0",
                                          "-0",
                                          "1",
                                          "0.5",
                                          ".5",
                                          "5.",
                                          "12.25",
                                          "-3.75",
                                          "1E3",
                                          "1e-3",
                                          "2.5E+2",
                                          "0.1",
                                          "16777217",
                                          "3.4028235E38",
                                          "3.5E38",
                                          "1E39",
                                          "1E-40",
                                          "1E-46",
                                          "0E-99",
                                          "1E400",
                                          "1E-400",
                                          "",
                                          "-",
                                          ".",
                                          "1.2.3",
                                          "1e",
                                          "e5",
                                          "12a",
                                          "4.9E-324",
                                          "2.2250738585072014E-308",
                                          "0.30000000000000004",
                                          "123456789012345678901234"};
  for (const std::string& text : texts) {
    EXPECT_EQ(c_library::ReadReal(text), ReadReal(text)) << "'" << text << "' as a double";
    EXPECT_EQ(c_library::ReadRealSingle(text), ReadRealSingle(text))
        << "'" << text << "' as a single";
  }
  EXPECT_EQ(ReadReal("12.25"), 12.25);
  EXPECT_EQ(ReadRealSingle("0.1"), 0.1f);
  EXPECT_FALSE(ReadRealSingle("1E39"));  // beyond a single
  EXPECT_FALSE(ReadReal("12a"));
}

TEST(RealTextTest, ShortestTextsAgreeWithCharconvOverManySingles) {
  // The fixed seed gives the same values on every run, so a mismatch can be repeated.
  std::mt19937 random(20240);
  std::vector<float> values = {0.1f,    1.5e-5f, 123456.5f,  2706118.0f, 1e-40f, 3.4e38f,
                               -0.375f, 1e10f,   16777216.f, 9e15f,      1e-4f,  999999.9f};
  for (int i = 0; i < 50000; ++i) {
    const auto bits = static_cast<uint32_t>(random());
    float value = 0;
    // Random bits taken as a float reach every exponent, very small and very large. Copying the
    // bytes avoids the undefined behaviour of reading an integer through a float pointer.
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) values.push_back(value);
    // Quotients add numbers of everyday size, from 0 to just under 100 million; the 1 + keeps the
    // divisor from being zero.
    values.push_back(static_cast<float>(random() % 100000000) /
                     static_cast<float>(1 + random() % 1000));
  }
  for (const float value : values) {
    ASSERT_EQ(c_library::ShortestGeneral(value), ShortestGeneral(value)) << value;
    // Fixed notation is compared only for whole numbers below 9e15 in size, so the 9e15f in the
    // list is left out here.
    if (value == std::trunc(value) && std::fabs(value) < 9e15f) {
      ASSERT_EQ(c_library::ShortestFixed(value), ShortestFixed(value)) << value;
    }
  }
  EXPECT_EQ(ShortestGeneral(1.5e-5f), "1.5e-05");
  EXPECT_EQ(ShortestGeneral(123456.5f), "123456.5");
  // Singles of this size are 8 apart. 123456790 would read back as the same single, but the fixed
  // form gives the exact whole number.
  EXPECT_EQ(ShortestFixed(123456792.0f), "123456792");
}

}  // namespace
}  // namespace tw

/*
 * Turns text into reals and singles into their shortest text, by one of two routes. The c_library
 * functions are built on strtod, strtof and snprintf and are compiled on every platform. The
 * feature test further down then decides whether the tw functions of the same names use
 * std::from_chars and std::to_chars or just forward to c_library. A change to the results of one
 * route has to be matched in the other.
 */
#include "base/real_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace tw {

namespace c_library {

namespace {

// A zero read from a text with a digit other than 0 before its exponent underflowed.
bool SpellsNonZero(std::string_view text) {
  for (const char c : text) {
    // Digits of the exponent don't count: "0e5" is a true zero.
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

template <class Real>
std::optional<Real> Read(std::string_view text, Real (*convert)(const char*, char**)) {
  const std::string copy(text);
  // Without this test an empty text would pass as 0, since the conversion stops at once and that
  // is also the end of the copy.
  if (copy.empty()) return std::nullopt;
  char* end = nullptr;
  const Real value = convert(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // Overflow comes back as infinity, underflow as zero: "1e-400" read as a double is refused,
  // "0.0" is kept.
  if (std::isinf(value) || (value == 0 && SpellsNonZero(text))) return std::nullopt;
  return value;
}

// The fewest significant digits (1 to 9) that read back as the value, and its exponent.
int ShortestDigits(float value, int& exponent) {
  char text[64];
  int digits = 1;
  // Nine digits identify every single, so that count needs no trial; 0.1f already stops at one
  // digit, "1e-01".
  for (; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  // Printed afresh because a loop that runs out leaves the eight-digit trial in the buffer.
  std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
  const char* e = text;
  while (*e && *e != 'e') ++e;
  exponent = *e ? std::atoi(e + 1) : 0;
  return digits;
}

std::string Printed(const char* format, int precision, float value) {
  char text[128];
  // snprintf returns the length it wanted, or a negative number on failure, hence the clamp below.
  const int n = std::snprintf(text, sizeof text, format, precision, static_cast<double>(value));
  return std::string(text,
                     static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1)));
}

}  // namespace

std::optional<double> ReadReal(std::string_view text) {
  return Read<double>(text, [](const char* s, char** end) { return std::strtod(s, end); });
}

// strtof rounds once, straight to single; going through a double could round twice.
std::optional<float> ReadRealSingle(std::string_view text) {
  return Read<float>(text, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::string ShortestFixed(float value) {
  if (!std::isfinite(value)) return Printed("%.*f", 0, value);
  int exponent = 0;
  const int digits = ShortestDigits(value, exponent);
  // Decimals left after the exponent shifts the point: 0.000015 has 2 digits and exponent -5, so 6
  // decimals. For 123456792 the count is negative and becomes 0.
  return Printed("%.*f", std::max(0, digits - 1 - exponent), value);
}

// Scientific for exponents below -4 or from 6 up, with the shortest digits either way.
std::string ShortestGeneral(float value) {
  if (!std::isfinite(value)) return Printed("%.*g", 6, value);
  int exponent = 0;
  const int digits = ShortestDigits(value, exponent);
  if (exponent < -4 || exponent >= 6) return Printed("%.*e", digits - 1, value);
  return Printed("%.*f", std::max(0, digits - 1 - exponent), value);
}

}  // namespace c_library

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

namespace {

template <class Real>
std::optional<Real> FromChars(std::string_view text) {
  Real value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it can't use, so the end is compared too.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::string ToChars(float value, std::chars_format format) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, format);
  // to_chars writes no terminating zero; result.ptr marks the end.
  return std::string(text, result.ptr);
}

}  // namespace

std::optional<double> ReadReal(std::string_view text) {
  return FromChars<double>(text);
}
std::optional<float> ReadRealSingle(std::string_view text) {
  return FromChars<float>(text);
}
std::string ShortestFixed(float value) {
  return ToChars(value, std::chars_format::fixed);
}
std::string ShortestGeneral(float value) {
  return ToChars(value, std::chars_format::general);
}

#else

std::optional<double> ReadReal(std::string_view text) {
  return c_library::ReadReal(text);
}
std::optional<float> ReadRealSingle(std::string_view text) {
  return c_library::ReadRealSingle(text);
}
std::string ShortestFixed(float value) {
  return c_library::ShortestFixed(value);
}
std::string ShortestGeneral(float value) {
  return c_library::ShortestGeneral(value);
}

#endif

}  // namespace tw

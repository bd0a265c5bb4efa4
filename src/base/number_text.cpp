#include "base/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tw {

namespace {

struct Digits {
  std::string digits;  // significant digits, no trailing zeros, at least one
  int exponent;        // value = d.ddd x 10^exponent
};

Digits SignificantDigits(double magnitude) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", magnitude);  // d.dddddde+XX, rounded to 7 digits
  Digits d;
  d.digits.push_back(buf[0]);
  for (const char* p = buf + 2; *p >= '0' && *p <= '9'; ++p) d.digits.push_back(*p);
  d.exponent = std::atoi(std::strchr(buf, 'e') + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string ExponentForm(const Digits& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return text + exp;
}

std::string FixedForm(const Digits& d) {
  // Each text is built front to back with appends: GCC 12's Release build warns (falsely) about
  // overlapping copies for the inserts at the front that "." + text would make.
  std::string text;
  if (d.exponent < 0) {
    text.append(".").append(static_cast<size_t>(-d.exponent - 1), '0').append(d.digits);
    return text;
  }
  size_t whole = static_cast<size_t>(d.exponent) + 1;
  if (d.digits.size() <= whole) return text.append(d.digits).append(whole - d.digits.size(), '0');
  return text.append(d.digits, 0, whole).append(".").append(d.digits, whole);
}

}  // namespace

std::string NumberText(float value) {
  if (std::isnan(value)) return " NaN";
  std::string text = value < 0 ? "-" : " ";
  if (std::isinf(value)) return text.append("INF");
  double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0) return " 0";
  Digits d = SignificantDigits(magnitude);
  return text.append(d.exponent >= 7 ? ExponentForm(d) : FixedForm(d));
}

}  // namespace tw

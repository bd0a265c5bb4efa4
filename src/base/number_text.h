// The text of a number as every screen shows it and as the saved quest writes it.
#pragma once

#include <string>

namespace tw {

// A blank (0 and above) or a minus sign, then at most 7 significant digits: whole values under
// 10 000 000 without a decimal point, fractions without a leading 0 or trailing zeros (".5"),
// 10 000 000 and more in exponent form ("1.234568E+07").
std::string NumberText(float value);

}  // namespace tw

// Reals read from and written as text the way <charconv> does it: exactly rounded, in the "C"
// locale, never touched by the player's locale. Not every standard library in use has the
// floating-point forms of <charconv> (WebAssembly's libc++ lacks them); there the C library
// stands in, with the same results for the texts the game reads and the values it writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The real a whole text of plain decimal form spells ("-12.5", "3E-2": the callers check the
// form first); nullopt when it does not parse as one or lies beyond the type's range.
std::optional<double> ReadReal(std::string_view text);
std::optional<float> ReadRealSingle(std::string_view text);

// The shortest text that reads back as the value, in fixed style ("0.000015", "123456792")
// or in general style ("1.5e-05", "123456.5"), as std::to_chars writes it.
std::string ShortestFixed(float value);
std::string ShortestGeneral(float value);

// The C library's stand-ins, used where <charconv> lacks reals; here so that tests can hold
// them to <charconv> where it has them.
namespace c_library {
std::optional<double> ReadReal(std::string_view text);
std::optional<float> ReadRealSingle(std::string_view text);
std::string ShortestFixed(float value);
std::string ShortestGeneral(float value);
}  // namespace c_library

}  // namespace tw

// The help text "help.vq!": plain text, a line a record, each ended by CR LF. A line "N" starts a
// page; a line "X" followed by a number makes the next line the page's heading, drawn from that
// x; any other line, an empty one too, is a body line centred on the page's next line slot.
// Shared by the help viewer and the check of the manual that ships with the game.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/rounding.h"

namespace tw {

inline constexpr char kHelpFileName[] = "help.vq!";

// Far more than any manual: a larger file is cut here.
inline constexpr size_t kHelpFileMaxBytes = 4 << 20;
// The part of a line that is kept and drawn; the rest lies far off the screen anyway.
inline constexpr size_t kHelpLineMaxBytes = 64 << 10;

inline constexpr std::string_view kHelpPageMark = "N";
inline constexpr char kHelpHeadingMark = 'X';

// The page's line slots: the page mark takes the first, every line but a heading one more.
inline constexpr int kHelpPageTopY = 10;
inline constexpr int kHelpLineStep = 11;

struct HelpLine {
  std::string_view text;  // at most kHelpLineMaxBytes of the line, without its line end
  size_t length = 0;      // the whole line's length, which places a centred line
};

inline bool IsHelpPageMark(std::string_view line) {
  return line == kHelpPageMark;
}

inline bool IsHelpHeadingMark(std::string_view line) {
  return !line.empty() && line[0] == kHelpHeadingMark;
}

// The x of a heading mark "X40": the plain decimal number after the "X" (blanks, a sign, digits,
// a fraction), rounded and kept within 16 bits. Anything else ("nan", "inf", hex, no digits)
// counts as 0; what follows the number is ignored.
inline int16_t HelpHeadingX(std::string_view line) {
  std::string_view rest = line.substr(std::min<size_t>(1, line.size()));
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  double sign = 1.0;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    if (rest.front() == '-') sign = -1.0;
    rest.remove_prefix(1);
  }
  double value = 0.0;
  bool digits = false;
  for (; !rest.empty() && rest.front() >= '0' && rest.front() <= '9'; rest.remove_prefix(1)) {
    value = value * 10.0 + (rest.front() - '0');
    digits = true;
  }
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    for (double scale = 0.1; !rest.empty() && rest.front() >= '0' && rest.front() <= '9';
         rest.remove_prefix(1), scale /= 10.0) {
      value += (rest.front() - '0') * scale;
      digits = true;
    }
  }
  if (!digits) return 0;
  return static_cast<int16_t>(
      std::clamp<int64_t>(RoundHalfEven(sign * value), INT16_MIN, INT16_MAX));
}

// The lines of the file in order. A line ends at LF; a CR at the end of a line belongs to the
// line end, a CR anywhere else to the line. The last line needs no line end.
class HelpLines {
 public:
  explicit HelpLines(std::span<const uint8_t> bytes)
      : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()) {}

  // False at the end of the file.
  bool Next(HelpLine& line) {
    if (text_.empty()) return false;
    const size_t lf = text_.find('\n');
    std::string_view whole = text_.substr(0, lf);
    text_.remove_prefix(lf == std::string_view::npos ? text_.size() : lf + 1);
    if (!whole.empty() && whole.back() == '\r') whole.remove_suffix(1);
    line.length = whole.size();
    line.text = whole.substr(0, kHelpLineMaxBytes);
    return true;
  }

 private:
  std::string_view text_;
};

// A manual the viewer can show: not empty, a page mark on its first line, every line ended (a
// file cut part way ends inside one), a heading after every heading mark, and no control
// characters but the line ends and tabs (another kind of file, or an empty one, shows blank or
// garbled pages).
inline bool HelpFileUsable(std::span<const uint8_t> file) {
  if (file.empty() || file.back() != '\n') return false;
  const bool plainText = std::all_of(file.begin(), file.end(), [](uint8_t b) {
    return b == '\r' || b == '\n' || b == '\t' || (b >= 0x20 && b != 0x7f);
  });
  if (!plainText) return false;
  HelpLines lines(file);
  HelpLine line;
  if (!lines.Next(line) || !IsHelpPageMark(line.text)) return false;
  while (lines.Next(line)) {
    if (IsHelpHeadingMark(line.text) && !lines.Next(line)) return false;
  }
  return true;
}

}  // namespace tw

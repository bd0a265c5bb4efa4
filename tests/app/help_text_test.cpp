// Layout of the manual in the help text: every page must fit the screen as the help viewer draws
// it (page marks, heading marks, double-size headings, centred body lines 11 pixels apart).
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tw {
namespace {

// The viewer's geometry, in screen pixels.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kPageTopY = 10;      // the page mark takes the first line slot
constexpr int kLineStep = 11;      // every line of the file but a heading advances this far
constexpr int kBodyCell = 9;       // body glyphs: 9 x 9 cells, shadow one pixel below-right
constexpr int kBodyBorder = 16;    // body text keeps this clear of either edge
constexpr int kHeadingCell = 18;   // headings are drawn at double size
constexpr int kHeadingSlant = 8;   // 0.4 pixel per row over the heading's rows 2..20
constexpr int kHeadingSlack = 12;  // how far a heading's centre may sit off the screen's

struct Problem {
  int line;  // 1-based line of the file, 0 for the file as a whole
  std::string rule;
  std::string detail;
};

// Splits the file at CR LF, reporting any other kind of line end.
std::vector<std::string> SplitLines(const std::string& bytes, std::vector<Problem>& problems) {
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const int line = static_cast<int>(lines.size()) + 1;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      lines.push_back(current);
      current.clear();
      ++i;
    } else if (c == '\r' || c == '\n') {
      problems.push_back({line, "line end", c == '\r' ? "CR without LF" : "LF without CR"});
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (bytes.empty()) problems.push_back({0, "line end", "the file is empty"});
  if (!current.empty()) {
    problems.push_back({static_cast<int>(lines.size()) + 1, "line end", "no CR LF at the end"});
    lines.push_back(current);
  }
  return lines;
}

// The number of an "X" heading mark, or false when it is not a plain whole number.
bool HeadingX(const std::string& mark, int& x) {
  const std::string digits = mark.substr(mark.size() > 1 && mark[1] == '-' ? 2 : 1);
  if (digits.empty() || digits.size() > 4) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  x = std::stoi(mark.substr(1));
  return true;
}

void CheckHeading(int line, int x, const std::string& heading, std::vector<Problem>& problems) {
  const int width = kHeadingCell * static_cast<int>(heading.size()) + kHeadingSlant;
  if (x < 0 || x + width > kScreenWidth - 1) {
    problems.push_back(
        {line, "heading width",
         "\"" + heading + "\" spans x " + std::to_string(x) + " to " + std::to_string(x + width)});
  }
  const int centre2 = 2 * x + width;  // twice the centre, to stay in whole numbers
  if (centre2 < kScreenWidth - 2 * kHeadingSlack || centre2 > kScreenWidth + 2 * kHeadingSlack) {
    problems.push_back({line, "heading centre",
                        "\"" + heading + "\" is centred on x " + std::to_string(centre2 / 2)});
  }
}

void CheckBody(int line, int y, const std::string& text, std::vector<Problem>& problems) {
  if (text.empty()) return;  // an empty line draws nothing, wherever it falls
  const int width = kBodyCell * static_cast<int>(text.size());
  if (width > kScreenWidth - 2 * kBodyBorder) {
    problems.push_back({line, "body width", std::to_string(text.size()) + " characters"});
  }
  if (y + kBodyCell > kScreenHeight - 1) {
    problems.push_back({line, "page depth", "drawn at y " + std::to_string(y)});
  }
}

// Every layout fault of a help text, walking it as the viewer does.
std::vector<Problem> LayoutProblems(const std::string& bytes) {
  std::vector<Problem> problems;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if ((c < 32 || c > 126) && c != '\r' && c != '\n') {
      problems.push_back(
          {0, "ascii", "byte " + std::to_string(c) + " at offset " + std::to_string(i)});
    }
  }
  const std::vector<std::string> lines = SplitLines(bytes, problems);
  if (!lines.empty() && lines.front() != "N") {
    problems.push_back({1, "first line", "text before the first page mark"});
  }
  int y = kPageTopY;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    const std::string& text = lines[i];
    const bool afterPageMark = i > 0 && lines[i - 1] == "N";
    if (text == "N") {
      y = kPageTopY;
      const bool headed = i + 1 < lines.size() && !lines[i + 1].empty() && lines[i + 1][0] == 'X';
      if (!headed) problems.push_back({line, "page heading", "a page without a heading"});
    } else if (!text.empty() && text[0] == 'X') {
      int x = 0;
      const bool numbered = HeadingX(text, x);
      if (!numbered) problems.push_back({line, "heading mark", "\"" + text + "\""});
      if (!afterPageMark) problems.push_back({line, "heading mark", "not at the top of a page"});
      const bool hasText = i + 1 < lines.size();
      const std::string heading = hasText ? lines[i + 1] : "";
      if (heading.empty() || heading == "N" || heading[0] == 'X') {
        problems.push_back({line + 1, "heading text", "no heading after the heading mark"});
      } else if (numbered) {  // without a number there is no place to measure from
        CheckHeading(line + 1, x, heading, problems);
      }
      if (hasText) ++i;  // the heading itself takes no line slot
    } else {
      CheckBody(line, y, text, problems);
    }
    y += kLineStep;
  }
  return problems;
}

std::set<std::string> Rules(const std::vector<Problem>& problems) {
  std::set<std::string> rules;
  for (const auto& p : problems) rules.insert(p.rule);
  return rules;
}

std::string Describe(const std::vector<Problem>& problems) {
  std::ostringstream out;
  for (const auto& p : problems)
    out << "line " << p.line << ": " << p.rule << ": " << p.detail << "\n";
  return out.str();
}

std::string Crlf(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  return bytes;
}

std::string Repeat(const std::string& line, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += line + "\r\n";
  return bytes;
}

// A page heading that sits centred: "HEAD" at x 118.
const std::string kTop = Crlf({"N", "X118", "HEAD"});

TEST(HelpTextTest, TheManualFitsTheScreenPageByPage) {
  std::ifstream in(TW_DATA_DIR "/help.vq!", std::ios::binary);
  ASSERT_TRUE(in) << "the help text was not built into the data folder";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const auto problems = LayoutProblems(bytes.str());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST(HelpTextTest, EachLayoutFaultIsCaughtAndTheLimitsThemselvesPass) {
  const std::string line32(32, 'a');
  struct Case {
    const char* what;
    std::string bytes;
    std::set<std::string> rules;  // empty: the text is laid out correctly
  };
  const Case cases[] = {
      {"32 characters and 15 body lines under a heading", kTop + Repeat(line32, 15), {}},
      {"empty lines below the screen draw nothing", kTop + Repeat("a", 15) + Repeat("", 3), {}},
      {"widest heading at the left edge", Crlf({"N", "X1", std::string(17, 'H')}), {}},
      {"LF alone", "N\r\nX118\r\nHEAD\nbody\r\n", {"line end"}},
      {"CR alone", "N\r\nX118\r\nHEAD\r\nbo\rdy\r\n", {"line end"}},
      {"last line unended", kTop + "body", {"line end"}},
      {"empty file", "", {"line end"}},
      {"tab", kTop + Crlf({"a\tb"}), {"ascii"}},
      {"byte above 126", kTop + Crlf({"caf\xe9"}), {"ascii"}},
      {"text before the first page", Crlf({"body"}) + kTop, {"first line"}},
      {"page without a heading", Crlf({"N", "body"}), {"page heading"}},
      {"heading mark without a number", Crlf({"N", "X", "HEAD"}), {"heading mark"}},
      {"heading mark with a letter O", Crlf({"N", "X1O8", "HEAD"}), {"heading mark"}},
      {"heading mark in mid-page", kTop + Crlf({"body", "X118", "HEAD"}), {"heading mark"}},
      {"body line starting with X", kTop + Crlf({"X-rays"}), {"heading mark", "heading text"}},
      {"heading mark as the last line", Crlf({"N", "X118"}), {"heading text"}},
      {"page mark taken as heading", Crlf({"N", "X118", "N"}), {"heading text"}},
      {"heading past the right edge", Crlf({"N", "X0", std::string(18, 'H')}), {"heading width"}},
      {"heading left of the screen", Crlf({"N", "X-1", std::string(17, 'H')}), {"heading width"}},
      {"heading off centre", Crlf({"N", "X0", "HEAD"}), {"heading centre"}},
      {"33 characters", kTop + Crlf({line32 + "a"}), {"body width"}},
      {"16 body lines under a heading", kTop + Repeat("a", 16), {"page depth"}},
      {"empty lines take their slot", kTop + Repeat("a", 14) + Crlf({"", "a"}), {"page depth"}},
      {"a new page starts at the top", kTop + Repeat("a", 15) + kTop + Repeat("a", 15), {}},
  };
  for (const auto& c : cases) {
    const auto problems = LayoutProblems(c.bytes);
    EXPECT_EQ(Rules(problems), c.rules) << c.what << "\n" << Describe(problems);
  }
}

}  // namespace
}  // namespace tw

// Builds the game's 9 x 9 font file "basefont.dat" from its readable source.
//
// Source format: lines starting with ';' are comments, blank lines between characters are
// ignored. "@ N" (N the character code, 32-126; anything after the code is a label and not
// read) starts a character; the next nine lines are its rows, top first, nine characters each,
// '#' for ink and '.' for background. Every printable character must be given exactly once.
//
// Output: the font block in the layout of assets/font_file.h, which the game's font load reads.
//
// Usage: basefontgen SOURCE OUTPUT
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "assets/font_file.h"

namespace {

using tw::kGlyphSide;
constexpr int kFirstCode = tw::kFirstFontCode;
constexpr int kLastCode = tw::kLastFontCode;

struct SourceError {
  int line;
  std::string why;
};

// The code of an "@ N ..." line; throws when it is not a printable character's code.
int ParseCode(const std::string& text, int lineNo) {
  std::size_t pos = 1;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  std::size_t end = pos;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  if (end == pos || end - pos > 3) throw SourceError{lineNo, "expected a character code after '@'"};
  if (end < text.size() && text[end] != ' ') throw SourceError{lineNo, "bad character code"};
  const int code = std::stoi(text.substr(pos, end - pos));
  if (code < kFirstCode || code > kLastCode) {
    throw SourceError{lineNo, "character code out of 32..126"};
  }
  return code;
}

// Writes one source row of a glyph into the block.
void PutRow(std::vector<char>& block, int code, int row, const std::string& text, int lineNo) {
  if (text.size() != kGlyphSide) {
    throw SourceError{lineNo, "a row must be 9 characters of # and ."};
  }
  const std::size_t start = *tw::GlyphStart(code);  // every printable code has its glyph
  for (int column = 0; column < kGlyphSide; ++column) {
    const char c = text[static_cast<std::size_t>(column)];
    if (c != '#' && c != '.') throw SourceError{lineNo, "a row holds only # and ."};
    block[start + tw::GlyphPixelAt(column, row)] = c == '#' ? 1 : 0;
  }
}

std::vector<char> ReadSource(std::istream& in) {
  std::vector<char> block(tw::kFontFileBytes, 0);
  std::array<bool, kLastCode + 1> seen{};
  std::string text;
  int lineNo = 0;
  int code = 0;
  int row = kGlyphSide;
  while (std::getline(in, text)) {
    ++lineNo;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (row < kGlyphSide) {
      PutRow(block, code, row++, text, lineNo);
      continue;
    }
    if (text.empty() || text[0] == ';') continue;
    if (text[0] != '@') throw SourceError{lineNo, "expected '@ code' or a comment"};
    code = ParseCode(text, lineNo);
    if (seen[static_cast<std::size_t>(code)]) throw SourceError{lineNo, "character given twice"};
    seen[static_cast<std::size_t>(code)] = true;
    row = 0;
  }
  if (row < kGlyphSide) throw SourceError{lineNo, "the last character has fewer than 9 rows"};
  for (int c = kFirstCode; c <= kLastCode; ++c) {
    if (!seen[static_cast<std::size_t>(c)]) {
      throw SourceError{lineNo, "character " + std::to_string(c) + " is missing"};
    }
  }
  return block;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: basefontgen SOURCE OUTPUT\n";
    return 2;
  }
  const std::string source = argv[1];
  std::ifstream in(source);
  if (!in) {
    std::cerr << source << ":0: cannot open\n";
    return 1;
  }
  std::vector<char> block;
  try {
    block = ReadSource(in);
  } catch (const SourceError& e) {
    std::cerr << source << ":" << e.line << ": " << e.why << "\n";
    return 1;
  }
  bool written = false;
  {
    std::ofstream out(argv[2], std::ios::binary);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.close();
    written = static_cast<bool>(out);
  }
  if (!written) {
    std::remove(argv[2]);  // no half-written font left for the next build to trust
    std::cerr << argv[2] << ":0: cannot write\n";
    return 1;
  }
  return 0;
}

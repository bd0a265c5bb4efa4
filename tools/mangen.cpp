// Writes the manual page tidewolf.6 from the text --help shows (app/usage.h) and the keys, so
// the two never disagree.
//
// Usage: mangen VERSION OUTPUT.6
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/usage.h"

namespace tw {
namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Text as roff takes it: hyphens as minus signs (options are typed so), backslashes doubled,
// and a line never starting with a control character.
std::string Roff(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The usage's lines: the command lines (each with what it is for) and the options, an option's
// description going on in the lines indented under it.
void WriteUsage(std::ostream& out) {
  std::vector<std::string> synopsis;
  std::vector<std::pair<std::string, std::string>> options;
  std::string closing;
  for (const std::string& line : Lines(kUsage)) {
    if (line.starts_with("usage: ") || line.starts_with("       tidewolf")) {
      synopsis.push_back(Trimmed(line.substr(line.find("tidewolf"))));
    } else if (line.starts_with("  --")) {
      const size_t gap = line.find("  ", 2);
      options.emplace_back(line.substr(2, gap - 2), Trimmed(line.substr(gap)));
    } else if (line.starts_with("   ") && options.empty()) {
      // A command line goes on, or what it is for follows it after a wide gap.
      const std::string more = Trimmed(line);
      synopsis.back() += (more.starts_with("[") ? " " : "   ") + more;
    } else if (line.starts_with("   ")) {
      options.back().second += " " + Trimmed(line);
    } else {
      closing += line + "\n";
    }
  }
  out << ".SH SYNOPSIS\n";
  for (const std::string& s : synopsis) {
    // What a command line is for stands after a wide gap in --help.
    const size_t gap = s.find("   ");
    out << ".PP\n.B " << Roff(s.substr(0, gap)) << '\n';
    if (gap != std::string::npos) out << ".br\n(" << Roff(Trimmed(s.substr(gap))) << ")\n";
  }
  out << ".SH OPTIONS\n";
  for (const auto& [option, what] : options) {
    out << ".TP\n.B " << Roff(option) << '\n' << Roff(what) << '\n';
  }
  out << ".PP\n" << Roff(closing);
}

// "key: what it does" lines as a list.
void WriteKeys(std::ostream& out, const char* heading, const char* keys) {
  out << ".SS " << heading << '\n';
  for (const std::string& line : Lines(keys)) {
    const size_t colon = line.find(": ");
    out << ".TP\n.B " << Roff(line.substr(0, colon)) << '\n'
        << Roff(line.substr(colon + 2)) << '\n';
  }
}

void WritePage(std::ostream& out, const std::string& version) {
  out << ".TH TIDEWOLF 6 \"\" \"tidewolf " << version << "\" \"Games\"\n"
      << ".SH NAME\ntidewolf \\- a submarine action and strategy game\n";
  WriteUsage(out);
  out << ".SH DESCRIPTION\n"
         "A single-player submarine game for a 256-colour 320x200 screen, played with the "
         "mouse (or a game controller). The title screen offers a new quest, the saved one, and "
         "\"How to play\", the game's own manual.\n"
         ".SH KEYS\n";
  WriteKeys(out, "The window's keys", kHostKeys);
  WriteKeys(out, "The game's keys", kGameKeys);
  WriteKeys(out, "A game controller", kPadButtons);
  out << ".SH FILES\n"
         ".TP\n.I $XDG_CONFIG_HOME/tidewolf/tidewolf.conf\n"
         "The settings (~/.config/tidewolf/tidewolf.conf without XDG_CONFIG_HOME): "
         "\"key = value\" lines, written when a setting changes.\n"
         ".TP\n.I $XDG_DATA_HOME/tidewolf\n"
         "Where the game plays (~/.local/share/tidewolf), unless started in a folder holding "
         "its files: its data files and the saved quest, game.vq!.\n";
}

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mangen VERSION OUTPUT.6\n";
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  tw::WritePage(out, argv[1]);
  out.flush();
  if (!out) {
    std::cerr << "mangen: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}

// Builds the General MIDI bank of FM instruments from its readable source (content/fmbank.txt)
// into a C++ source file. Usage: fmbankgen SOURCE OUTPUT
//
// Every program 1-128 must have an instrument; a drum line gives its percussion notes a sound.
// Any mistake in the source stops the build with its line number.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Operator {
  int multiple = 1, level = 0, attack = 15, decay = 0, sustain = 0, release = 0, wave = 0,
      scaling = 0;
  bool tremolo = false, vibrato = false, sustained = false, ksr = false;
};

struct Entry {
  bool drum = false;
  int first = 0, last = 0, note = 0;
  std::string name;
  std::optional<Operator> modulator, carrier;
  std::optional<int> feedback;
  bool additive = false;
  std::string rhythm = "None";  // the chip's rhythm sound a drum plays on, if any
  int line = 0;
};

// The chip's rhythm sounds a drum may be given, as fmbank.txt names them.
const std::map<std::string, std::string> kRhythmSounds = {
    {"snare", "Snare"}, {"tom", "TomTom"}, {"cymbal", "Cymbal"}, {"hihat", "HiHat"}};

[[noreturn]] void Fail(int line, const std::string& why) {
  std::cerr << "fmbank.txt:" << line << ": " << why << "\n";
  std::exit(1);
}

int Number(const std::string& text, int low, int high, int line, const std::string& what) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (...) {
    Fail(line, what + " needs a number, not \"" + text + "\"");
  }
  if (used != text.size() || value < low || value > high)
    Fail(line, what + " must be " + std::to_string(low) + " to " + std::to_string(high));
  return value;
}

void Range(const std::string& text, int low, int high, Entry& e) {
  const size_t dash = text.find('-');
  e.first = Number(text.substr(0, dash), low, high, e.line, "the first number");
  e.last = dash == std::string::npos
               ? e.first
               : Number(text.substr(dash + 1), e.first, high, e.line, "the last number");
}

Operator ReadOperator(std::istringstream& words, int line) {
  Operator op;
  std::map<std::string, std::pair<int*, int>> numbers = {
      {"multiple", {&op.multiple, 15}}, {"level", {&op.level, 63}},
      {"attack", {&op.attack, 15}},     {"decay", {&op.decay, 15}},
      {"sustain", {&op.sustain, 15}},   {"release", {&op.release, 15}},
      {"wave", {&op.wave, 7}},          {"scaling", {&op.scaling, 3}}};
  std::map<std::string, bool*> flags = {{"tremolo", &op.tremolo},
                                        {"vibrato", &op.vibrato},
                                        {"sustained", &op.sustained},
                                        {"ksr", &op.ksr}};
  std::string word;
  while (words >> word) {
    if (auto f = flags.find(word); f != flags.end()) {
      *f->second = true;
    } else if (auto n = numbers.find(word); n != numbers.end()) {
      std::string value;
      if (!(words >> value)) Fail(line, word + " needs a value");
      *n->second.first = Number(value, 0, n->second.second, line, word);
    } else {
      Fail(line, "unknown operator setting \"" + word + "\"");
    }
  }
  return op;
}

std::array<int, 11> Bytes(const Entry& e) {
  auto characteristic = [](const Operator& o) {
    return (o.tremolo ? 0x80 : 0) | (o.vibrato ? 0x40 : 0) | (o.sustained ? 0x20 : 0) |
           (o.ksr ? 0x10 : 0) | o.multiple;
  };
  const Operator m = e.modulator.value_or(Operator{});
  const Operator& c = *e.carrier;
  return {characteristic(m),
          characteristic(c),
          (m.scaling << 6) | m.level,
          (c.scaling << 6) | c.level,
          (m.attack << 4) | m.decay,
          (c.attack << 4) | c.decay,
          (m.sustain << 4) | m.release,
          (c.sustain << 4) | c.release,
          m.wave,
          c.wave,
          (e.feedback.value_or(0) << 1) | (e.additive ? 1 : 0)};
}

std::vector<Entry> ReadSource(std::istream& in) {
  std::vector<Entry> entries;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (const size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "program" || word == "drum") {
      Entry e;
      e.line = line;
      e.drum = word == "drum";
      std::string range;
      if (!(words >> range)) Fail(line, "which " + word + "s?");
      Range(range, e.drum ? 0 : 1, e.drum ? 127 : 128, e);
      if (e.drum) {
        std::string key, note;
        if (!(words >> key >> note) || key != "note") Fail(line, "a drum needs \"note N\"");
        e.note = Number(note, 0, 127, line, "the note");
      }
      std::getline(words, e.name);
      entries.push_back(e);
    } else if (entries.empty()) {
      Fail(line, "settings before the first program or drum");
    } else if (word == "modulator" || word == "carrier") {
      (word == "modulator" ? entries.back().modulator : entries.back().carrier) =
          ReadOperator(words, line);
    } else if (word == "rhythm") {
      std::string sound;
      const auto known = (words >> sound) ? kRhythmSounds.find(sound) : kRhythmSounds.end();
      if (!entries.back().drum || known == kRhythmSounds.end())
        Fail(line, "a drum's rhythm is snare, tom, cymbal or hihat");
      entries.back().rhythm = known->second;
    } else if (word == "feedback") {
      std::string value, key, kind;
      if (!(words >> value >> key >> kind) || key != "connection" ||
          (kind != "fm" && kind != "additive"))
        Fail(line, "write \"feedback N connection fm\" or \"... connection additive\"");
      entries.back().feedback = Number(value, 0, 7, line, "feedback");
      entries.back().additive = kind == "additive";
    } else {
      Fail(line, "unknown line \"" + word + "\"");
    }
  }
  return entries;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fmbankgen SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) Fail(0, std::string("cannot read ") + argv[1]);
  const std::vector<Entry> entries = ReadSource(in);

  std::array<const Entry*, 128> programs{};
  std::array<const Entry*, 128> drums{};
  for (const Entry& e : entries) {
    if (e.rhythm != "None") {
      if (!e.carrier || e.modulator || e.feedback)
        Fail(e.line, "a rhythm sound has one operator, its carrier line");
    } else if (!e.modulator || !e.carrier || !e.feedback) {
      Fail(e.line, "needs a modulator, a carrier and a feedback line");
    }
    for (int i = e.first; i <= e.last; ++i) {
      auto& slot = e.drum ? drums[static_cast<size_t>(i)] : programs[static_cast<size_t>(i - 1)];
      if (slot) Fail(e.line, "number " + std::to_string(i) + " has a sound already");
      slot = &e;
    }
  }
  for (size_t p = 0; p < programs.size(); ++p) {
    if (!programs[p]) Fail(0, "program " + std::to_string(p + 1) + " has no instrument");
  }

  std::ostringstream out;
  out << "// Built by tools/fmbankgen.cpp from content/fmbank.txt: do not edit.\n"
         "#include \"music/fm_bank.h\"\n\nnamespace tw {\nnamespace {\n\n"
         "constexpr FmBank MakeBank() {\n  FmBank bank{};\n";
  auto bytes = [](const Entry& e) {
    std::string list;
    for (int b : Bytes(e)) list += (list.empty() ? "" : ", ") + std::to_string(b);
    return "FmInstrument{{" + list + "}}";
  };
  for (size_t p = 0; p < programs.size(); ++p)
    out << "  bank.programs[" << p << "] = " << bytes(*programs[p]) << ";  //" << programs[p]->name
        << "\n";
  for (size_t d = 0; d < drums.size(); ++d) {
    if (!drums[d]) continue;
    out << "  bank.drums[" << d << "] = FmDrum{" << bytes(*drums[d]) << ", " << drums[d]->note
        << ", true, RhythmSound::" << drums[d]->rhythm << "};  //" << drums[d]->name << "\n";
  }
  out << "  return bank;\n}\n\nconstexpr FmBank kBank = MakeBank();\n\n}  // namespace\n\n"
         "const FmBank& GeneralMidiBank() { return kBank; }\n\n}  // namespace tw\n";
  std::ofstream file(argv[2]);
  file << out.str();
  if (!file) Fail(0, std::string("cannot write ") + argv[2]);
  return 0;
}

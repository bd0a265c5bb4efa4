// Packs the picture record file "sub-all.v#q" from its readable source: one drawing record a
// line, each picture placed at its fixed start byte. Usage: picpack [--slots] SOURCE OUTPUT
//
// The source, line by line ("#" starts a comment):
//   picture START COUNT   a picture read from 1-based byte START for COUNT records; it begins a
//                         run of records of its own
//   also START COUNT      another picture read from the same run, from byte START, which must be
//                         where the record that follows begins: the two pictures share every
//                         record from there on, written once. START may also fall inside the
//                         record just listed, when what is read from there are kinds that draw
//                         nothing, 4 bytes each, up to that record's end (a paint record read
//                         from its paint field, paint and border not 1 to 4): that record is
//                         then drawn by the earlier picture only
//   line X1 Y1 X2 Y2 COLOUR      box X1 Y1 X2 Y2 COLOUR      fill X1 Y1 X2 Y2 COLOUR
//   circle X Y RADIUS COLOUR ASPECT      point X Y COLOUR      paint X Y PAINT BORDER
//   blank                 a 4-byte record that draws nothing
//
// A run is padded with blank records until each of its pictures has its count, and the gap
// before the next run with zero bytes (blank records); four more zero bytes end the file, so
// the kind read after a last record lies inside it. The build fails with FILE:LINE: message
// when a picture does not fit before the next start, when a start overlaps records already
// placed, when an "also" start falls inside a record other than as above, or when records are
// listed that no picture reads. With --slots the pictures must be exactly the ones the game draws
// (assets/picture_slots.h), each with its start and count.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "assets/picture_records.h"
#include "assets/picture_slots.h"

namespace tw {
namespace {

// No picture file needs more; a start beyond it is a typing error, not a layout.
constexpr long kMaxStart = 1L << 20;
constexpr size_t kBlankSize = 4;

struct PackError {
  int line;
  std::string message;
};

struct Reading {
  long start;
  long count;
  int line;
  size_t firstRecord = 0;   // index in the run's records, set while laying out
  size_t skippedKinds = 0;  // kinds that draw nothing, read inside the record before it
};

struct Listed {
  PictureRecord record;
  int line;
};

// A run in source order: its records, and before which of them each reading begins.
struct Run {
  std::vector<Reading> readings;
  std::vector<size_t> readingAt;  // readingAt[i]: records listed before readings[i]
  std::vector<Listed> records;
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

template <typename Number>
Number ParseNumber(const std::string& word, const char* what, int line) {
  Number value{};
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end) {
    throw PackError{line, std::string(what) + " \"" + word + "\" is not a number"};
  }
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) throw PackError{line, std::string(what) + " is not finite"};
  }
  return value;
}

int16_t ParseCoordinate(const std::string& word, const char* what, int line) {
  const long value = ParseNumber<long>(word, what, line);
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    throw PackError{line, std::string(what) + " " + word + " is outside -32768..32767"};
  }
  return static_cast<int16_t>(value);
}

float Single(const std::string& word, const char* what, int line) {
  return ParseNumber<float>(word, what, line);
}

void ExpectArgs(const std::vector<std::string>& w, size_t count, const char* form, int line) {
  if (w.size() != count + 1) {
    throw PackError{line, "\"" + w[0] + "\" takes " + std::to_string(count) + " numbers: " + form};
  }
}

LineRecord ParseLine(const std::vector<std::string>& w, float box, int line) {
  ExpectArgs(w, 5, "X1 Y1 X2 Y2 COLOUR", line);
  return {ParseCoordinate(w[1], "x1", line), ParseCoordinate(w[2], "y1", line),
          ParseCoordinate(w[3], "x2", line), ParseCoordinate(w[4], "y2", line),
          Single(w[5], "colour", line),      box};
}

std::optional<PictureRecord> ParseRecord(const std::vector<std::string>& w, int line) {
  const std::string& name = w[0];
  if (name == "line") return ParseLine(w, kBoxNone, line);
  if (name == "box") return ParseLine(w, kBoxOutline, line);
  if (name == "fill") return ParseLine(w, kBoxFilled, line);
  if (name == "circle") {
    ExpectArgs(w, 5, "X Y RADIUS COLOUR ASPECT", line);
    return CircleRecord{ParseCoordinate(w[1], "x", line), ParseCoordinate(w[2], "y", line),
                        Single(w[3], "radius", line), Single(w[4], "colour", line),
                        ParseNumber<double>(w[5], "aspect", line)};
  }
  if (name == "point") {
    ExpectArgs(w, 3, "X Y COLOUR", line);
    return PointRecord{ParseCoordinate(w[1], "x", line), ParseCoordinate(w[2], "y", line),
                       Single(w[3], "colour", line)};
  }
  if (name == "paint") {
    ExpectArgs(w, 4, "X Y PAINT BORDER", line);
    return FillRecord{ParseCoordinate(w[1], "x", line), ParseCoordinate(w[2], "y", line),
                      Single(w[3], "paint", line), Single(w[4], "border", line)};
  }
  if (name == "blank") {
    ExpectArgs(w, 0, "nothing", line);
    return BlankRecord{};
  }
  return std::nullopt;
}

Reading ParseReading(const std::vector<std::string>& w, int line) {
  ExpectArgs(w, 2, "START COUNT", line);
  const long start = ParseNumber<long>(w[1], "start", line);
  const long count = ParseNumber<long>(w[2], "count", line);
  if (start < 1 || start > kMaxStart) {
    throw PackError{line, "start " + w[1] + " is outside 1.." + std::to_string(kMaxStart)};
  }
  if (count < 1 || count > kMaxStart) throw PackError{line, "count " + w[2] + " is not usable"};
  return {start, count, line};
}

std::vector<Run> ParseSource(std::istream& in) {
  std::vector<Run> runs;
  int line = 0;
  for (std::string text; std::getline(in, text);) {
    ++line;
    const std::vector<std::string> w = Words(text);
    if (w.empty()) continue;
    if (w[0] == "picture" || w[0] == "also") {
      if (w[0] == "picture") runs.emplace_back();
      if (runs.empty()) throw PackError{line, "\"also\" needs a picture before it"};
      runs.back().readings.push_back(ParseReading(w, line));
      runs.back().readingAt.push_back(runs.back().records.size());
      continue;
    }
    std::optional<PictureRecord> record = ParseRecord(w, line);
    if (!record) throw PackError{line, "unknown record \"" + w[0] + "\""};
    if (runs.empty()) throw PackError{line, "a record before any picture"};
    runs.back().records.push_back({*record, line});
  }
  return runs;
}

std::string Describe(const Reading& r) {
  return "picture " + std::to_string(r.start) + " (line " + std::to_string(r.line) + ")";
}

// A run as it is laid out: the records placed so far, each with its source line.
struct RunLayout {
  std::vector<uint8_t>& bytes;
  std::vector<Listed> placed;

  void Place(const Listed& record) {
    placed.push_back(record);
    EncodePictureRecord(record.record, bytes);
  }

  // How many 4-byte kinds that draw nothing are read from `begin`, inside the last record
  // placed, up to its end; nullopt when anything else would be read.
  std::optional<size_t> NothingKindsTo(size_t begin) const {
    if (placed.empty() || (bytes.size() - begin) % kBlankSize != 0) return std::nullopt;
    if (begin < bytes.size() - PictureRecordSize(placed.back().record)) return std::nullopt;
    size_t kinds = 0;
    for (size_t at = begin; at < bytes.size(); at += kBlankSize, ++kinds) {
      const std::optional<DecodedRecord> read = DecodePictureRecord(bytes, at);
      if (!read || read->size != kBlankSize) return std::nullopt;
    }
    return kinds;
  }

  // The first reading pads with zero bytes up to its start; a later one, which the earlier
  // pictures read through, only with whole blank records, or begins inside the record before
  // it where only kinds that draw nothing are read up to the next record.
  void Reach(Reading& reading, bool first) {
    const size_t begin = static_cast<size_t>(reading.start - 1);
    const std::string name = "picture " + std::to_string(reading.start);
    if (bytes.size() > begin) {
      const std::optional<size_t> kinds = first ? std::nullopt : NothingKindsTo(begin);
      if (!kinds) {
        throw PackError{reading.line, name + " overlaps the records before it, which run to byte " +
                                          std::to_string(bytes.size())};
      }
      reading.firstRecord = placed.size();
      reading.skippedKinds = *kinds;
      return;
    }
    if (first) {
      bytes.resize(begin, 0);
    } else if ((begin - bytes.size()) % kBlankSize != 0) {
      throw PackError{reading.line, name + " cannot be reached with 4-byte blanks from byte " +
                                        std::to_string(bytes.size() + 1)};
    }
    while (bytes.size() < begin) Place({BlankRecord{}, reading.line});
    reading.firstRecord = placed.size();
  }

  // Blanks until every reading has its count; records beyond every count are an error.
  void Complete(const Run& run) {
    size_t needed = 0;
    for (const Reading& r : run.readings) {
      const size_t records = static_cast<size_t>(r.count);
      needed = std::max(needed, r.firstRecord + records - std::min(records, r.skippedKinds));
    }
    if (placed.size() > needed) {
      throw PackError{placed[needed].line,
                      "no picture reads this record: " + Describe(run.readings.front()) +
                          " and those sharing its run end before it"};
    }
    while (placed.size() < needed) Place({BlankRecord{}, run.readings.front().line});
  }
};

void LayOutRun(Run& run, std::vector<uint8_t>& bytes) {
  RunLayout layout{bytes, {}};
  size_t listed = 0;
  for (size_t i = 0; i < run.readings.size(); ++i) {
    for (; listed < run.readingAt[i]; ++listed) layout.Place(run.records[listed]);
    layout.Reach(run.readings[i], i == 0);
  }
  for (; listed < run.records.size(); ++listed) layout.Place(run.records[listed]);
  layout.Complete(run);
}

// Reads every picture back as the game will, and checks that each stays within its run.
void CheckReadings(const std::vector<uint8_t>& bytes, const Run& run, size_t runEnd) {
  for (const Reading& r : run.readings) {
    size_t at = static_cast<size_t>(r.start - 1);
    for (long n = 0; n < r.count; ++n) {
      const std::optional<DecodedRecord> record = DecodePictureRecord(bytes, at);
      if (!record || at + record->size > runEnd) {
        throw PackError{r.line, Describe(r) + " does not read back as whole records"};
      }
      at += record->size;
    }
  }
}

std::vector<uint8_t> Pack(std::vector<Run>& runs) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < runs.size(); ++i) {
    LayOutRun(runs[i], bytes);
    if (i + 1 < runs.size()) {
      const Reading& next = runs[i + 1].readings.front();
      if (next.start <= runs[i].readings.back().start) {
        throw PackError{next.line,
                        Describe(next) + " must start after " + Describe(runs[i].readings.back())};
      }
      if (bytes.size() > static_cast<size_t>(next.start - 1)) {
        throw PackError{runs[i].readings.front().line,
                        Describe(runs[i].readings.front()) +
                            " does not fit: its records run to byte " +
                            std::to_string(bytes.size()) + ", past the start of " + Describe(next)};
      }
    }
    CheckReadings(bytes, runs[i], bytes.size());
  }
  bytes.resize(bytes.size() + kBlankSize, 0);
  return bytes;
}

// Every picture of the source is one the game draws, with the game's count, and every picture
// the game draws is in the source.
void CheckSlots(const std::vector<Run>& runs) {
  int lastLine = 1;
  for (const Run& run : runs) {
    for (const Reading& r : run.readings) {
      lastLine = std::max(lastLine, r.line);
      const auto slot = std::find_if(kPictureSlots.begin(), kPictureSlots.end(),
                                     [&r](const PictureSlot& s) { return s.start == r.start; });
      if (slot == kPictureSlots.end()) {
        throw PackError{r.line, Describe(r) + " is none the game draws"};
      }
      if (slot->count != r.count) {
        throw PackError{r.line, Describe(r) + " reads " + std::to_string(r.count) +
                                    " records, the game draws " + std::to_string(slot->count) +
                                    " (the " + slot->name + " picture)"};
      }
    }
  }
  for (const PictureSlot& slot : kPictureSlots) {
    const bool listed = std::any_of(runs.begin(), runs.end(), [&slot](const Run& run) {
      return std::any_of(run.readings.begin(), run.readings.end(),
                         [&slot](const Reading& r) { return r.start == slot.start; });
    });
    if (!listed) {
      throw PackError{lastLine, std::string("the ") + slot.name + " picture (" +
                                    std::to_string(slot.start) + ", " + std::to_string(slot.count) +
                                    ") is missing"};
    }
  }
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Main(int argc, char** argv) {
  const bool slots = argc == 4 && std::string_view(argv[1]) == "--slots";
  if (argc != 3 && !slots) {
    std::cerr << "usage: picpack [--slots] SOURCE OUTPUT\n";
    return 2;
  }
  const char* sourcePath = argv[argc - 2];
  const std::filesystem::path output = argv[argc - 1];
  std::error_code ignored;
  std::filesystem::remove(output, ignored);  // a failed pack leaves no stale file behind
  std::ifstream in(sourcePath);
  if (!in) {
    std::cerr << sourcePath << ": cannot be read\n";
    return 1;
  }
  try {
    std::vector<Run> runs = ParseSource(in);
    if (runs.empty()) throw PackError{1, "no pictures"};
    if (slots) CheckSlots(runs);
    const std::vector<uint8_t> bytes = Pack(runs);
    if (!WriteFile(output, bytes)) {
      std::cerr << output.string() << ": cannot be written\n";
      std::filesystem::remove(output, ignored);
      return 1;
    }
  } catch (const PackError& e) {
    std::cerr << sourcePath << ":" << e.line << ": " << e.message << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
  return tw::Main(argc, argv);
}

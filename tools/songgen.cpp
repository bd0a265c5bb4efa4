// Builds a song file (".sng") from its readable note source: the 7-byte head, then a Standard
// MIDI File (format 1) that must fit the game's 2996-byte song buffer. Usage: songgen SOURCE OUTPUT
//
// The source, one statement a line ("#" at the start of a line or after a blank starts a comment):
//   tempo BPM           quarter notes a minute                                 (required)
//   ticks N             ticks per quarter note, default 24
//   bar N/D             the bar, default 4/4: "|" checks against it, every track is whole bars
//   phrase NAME ... end notes to use in tracks and later phrases as @NAME, or @NAME+N / @NAME-N
//                       transposed up or down N semitones
//   track NAME channel C [program P] [volume V] [pan P] ... end
//                       one MIDI channel C (1-16; 10 is the drums); P is the General MIDI program
//                       as numbered in its list (1-128; the drums default to the standard kit);
//                       volume (controller 7) and pan (controller 10, 64 the middle) are 0-127
// tempo, ticks and bar come before the first phrase or track.
//
// Between "phrase"/"track" and "end", blank-separated words:
//   c4 f#3 bb2          a note: letter, optional # or b, octave (c4 is middle C, MIDI note 60)
//   kick snare hat ...  a drum (the names are in kDrums below)
//   c3+eb3+g3           notes struck together
//   r                   a rest
//   each may end in :N for its length, N of 1 2 4 8 16 32 (whole to thirty-second), then "." for
//   dotted or "t" for a triplet; without one the length of the note before it in the same
//   phrase or track holds (a quarter at first); then "!" accents it (20 louder), "~" ties it
//   to the next note, which must be the same
//   v90                 the velocity (1-127) of the notes that follow: 100 at the start of a
//                       track; a phrase's notes before its own first "v" take the velocity in
//                       force where the phrase is used
//   ( ... )xN           what is between played N times
//   |                   a bar line: fails unless the track is on one
//
// The song loops: its length is the length of its tracks, which must all be equal, and every
// track's End of Track lies there, on the last bar line. The build fails with FILE:LINE: message
// on a bad source, and when the MIDI data is over 2996 bytes.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "music/song_file.h"

namespace {

constexpr int kDrumChannel = 10;
constexpr int kFirstVelocity = 100;
// A phrase's notes before its first "v" take the velocity in force where the phrase is used.
constexpr int kPlayedVelocity = -1;
constexpr int kAccent = 20;
// Far more than fit in the song buffer; repeats of repeats stop here instead of filling memory.
constexpr size_t kMostSteps = 65536;

struct SourceError {
  int line;
  std::string why;
};

struct Drum {
  std::string_view name;
  int note;
};

// General MIDI percussion on channel 10.
constexpr Drum kDrums[] = {
    {"kick2", 35},  {"kick", 36},    {"stick", 37},  {"snare", 38},  {"clap", 39},
    {"snare2", 40}, {"floor", 41},   {"hat", 42},    {"floor2", 43}, {"pedal", 44},
    {"ltom", 45},   {"ohat", 46},    {"mtom", 47},   {"mtom2", 48},  {"crash", 49},
    {"htom", 50},   {"ride", 51},    {"china", 52},  {"bell", 53},   {"tamb", 54},
    {"splash", 55}, {"cowbell", 56}, {"crash2", 57}, {"ride2", 59},  {"timbale", 66},
};

// One step of a part: a note or chord (pitches), a rest (no pitches), or a bar line check.
struct Step {
  enum class Kind { Sound, BarLine } kind = Kind::Sound;
  std::vector<int> pitches;
  int ticks = 0;
  int velocity = kPlayedVelocity;
  bool accent = false;
  bool tie = false;
  bool drums = false;
  int line = 0;
};
using Steps = std::vector<Step>;

struct Track {
  std::string name;
  int line = 0;
  int channel = 0;  // 0-15
  int program = -1;
  int volume = -1;
  int pan = -1;
  Steps steps;
};

struct Song {
  int tempo = 0;
  int ticksPerQuarter = 24;
  int barTicks = 0;
  std::vector<Track> tracks;
};

int ParseInt(std::string_view text, int line, std::string_view what, int low, int high) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw SourceError{line, std::string(what) + " must be a whole number from " +
                                std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
                                std::string(text) + "\""};
  }
  return value;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    if (w[0] == '#') break;
    words.push_back(w);
  }
  return words;
}

// A pitch word: c4, f#3, bb2 (octave -1 to 9), or a drum name.
int ParsePitch(std::string_view word, int line, bool& drum) {
  for (const Drum& d : kDrums) {
    if (word == d.name) {
      drum = true;
      return d.note;
    }
  }
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (word.empty() || word[0] < 'a' || word[0] > 'g') {
    throw SourceError{line, "\"" + std::string(word) + "\" is not a note or a drum"};
  }
  int pitch = kSemitones[word[0] - 'a'];
  size_t at = 1;
  if (at < word.size() && (word[at] == '#' || word[at] == 'b')) pitch += word[at++] == '#' ? 1 : -1;
  const int octave =
      ParseInt(word.substr(at), line, "the octave of \"" + std::string(word) + "\"", -1, 9);
  pitch += (octave + 1) * 12;
  if (pitch < 0 || pitch > 127) {
    throw SourceError{line, "\"" + std::string(word) + "\" is outside the MIDI notes"};
  }
  drum = false;
  return pitch;
}

// The ticks of a length such as "8", "4." or "8t".
int ParseLength(std::string_view text, int line, int ticksPerQuarter) {
  int dots = 0;
  int triplets = 0;
  while (!text.empty() && (text.back() == '.' || text.back() == 't')) {
    ++(text.back() == '.' ? dots : triplets);
    text.remove_suffix(1);
  }
  const int n = ParseInt(text, line, "a note length", 1, 32);
  if ((n & (n - 1)) != 0 || dots + triplets > 1) {
    throw SourceError{line, "a note length is 1, 2, 4, 8, 16 or 32, then \".\" or \"t\""};
  }
  int numerator = ticksPerQuarter * 4;
  int denominator = n;
  if (dots) numerator *= 3, denominator *= 2;
  if (triplets) numerator *= 2, denominator *= 3;
  if (numerator % denominator != 0) {
    throw SourceError{line, "that length is not a whole number of ticks at " +
                                std::to_string(ticksPerQuarter) + " ticks a quarter note"};
  }
  return numerator / denominator;
}

class Parser {
 public:
  Parser(std::istream& in) {
    for (std::string text; std::getline(in, text);) lines_.push_back(Words(text));
  }

  Song Parse() {
    bool headerDone = false;
    while (next_ < lines_.size()) {
      const std::vector<std::string>& w = lines_[next_++];
      const int line = static_cast<int>(next_);
      if (w.empty()) continue;
      if (w[0] == "phrase" || w[0] == "track") {
        if (!headerDone && song_.tempo == 0)
          throw SourceError{line, "no tempo before the first " + w[0]};
        if (!headerDone && song_.barTicks == 0) song_.barTicks = 4 * song_.ticksPerQuarter;
        headerDone = true;
        if (w[0] == "phrase") {
          ParsePhrase(w, line);
        } else {
          ParseTrack(w, line);
        }
      } else if (w[0] == "tempo" || w[0] == "ticks" || w[0] == "bar") {
        if (headerDone)
          throw SourceError{line, w[0] + " must come before the first phrase or track"};
        if (w.size() != 2) throw SourceError{line, w[0] + " takes one value"};
        ParseHeader(w[0], w[1], line);
      } else {
        throw SourceError{line,
                          "expected tempo, ticks, bar, phrase or track, not \"" + w[0] + "\""};
      }
    }
    if (song_.tracks.empty()) throw SourceError{static_cast<int>(lines_.size()), "no tracks"};
    return song_;
  }

 private:
  void ParseHeader(const std::string& key, const std::string& value, int line) {
    if (key == "tempo") {
      song_.tempo = ParseInt(value, line, "the tempo", 20, 400);
    } else if (key == "ticks") {
      if (song_.barTicks != 0) throw SourceError{line, "ticks must come before bar"};
      song_.ticksPerQuarter = ParseInt(value, line, "the ticks a quarter note", 1, 960);
    } else {
      const size_t slash = value.find('/');
      if (slash == std::string::npos) throw SourceError{line, "a bar is written N/D, as 4/4"};
      const int beats = ParseInt(value.substr(0, slash), line, "the beats in a bar", 1, 32);
      const int unit = ParseLength(value.substr(slash + 1), line, song_.ticksPerQuarter);
      song_.barTicks = beats * unit;
    }
  }

  void ParsePhrase(const std::vector<std::string>& w, int line) {
    if (w.size() != 2) throw SourceError{line, "phrase takes a name"};
    if (phrases_.count(w[1])) throw SourceError{line, "phrase " + w[1] + " is given twice"};
    phrases_[w[1]] = ParseBody(line, kPlayedVelocity);
  }

  void ParseTrack(const std::vector<std::string>& w, int line) {
    Track t;
    t.line = line;
    if (w.size() < 2) throw SourceError{line, "track takes a name"};
    t.name = w[1];
    for (size_t i = 2; i < w.size(); i += 2) {
      if (i + 1 >= w.size()) throw SourceError{line, w[i] + " takes a value"};
      if (w[i] == "channel") {
        t.channel = ParseInt(w[i + 1], line, "the channel", 1, 16) - 1;
      } else if (w[i] == "program") {
        t.program = ParseInt(w[i + 1], line, "the program", 1, 128) - 1;
      } else if (w[i] == "volume") {
        t.volume = ParseInt(w[i + 1], line, "the volume", 0, 127);
      } else if (w[i] == "pan") {
        t.pan = ParseInt(w[i + 1], line, "the pan", 0, 127);
      } else {
        throw SourceError{line,
                          "a track has channel, program, volume and pan, not \"" + w[i] + "\""};
      }
    }
    if (std::find(w.begin(), w.end(), "channel") == w.end()) {
      throw SourceError{line, "track " + t.name + " has no channel"};
    }
    const bool drumTrack = t.channel == kDrumChannel - 1;
    if (t.program < 0) {
      if (!drumTrack) throw SourceError{line, "track " + t.name + " has no program"};
      t.program = 0;
    }
    for (const Track& other : song_.tracks) {
      if (other.channel == t.channel) {
        throw SourceError{line, "track " + t.name + " shares channel " +
                                    std::to_string(t.channel + 1) + " with track " + other.name};
      }
    }
    t.steps = ParseBody(line, kFirstVelocity);
    for (const Step& s : t.steps) {
      if (s.drums && !drumTrack) {
        throw SourceError{s.line, "drums play on channel 10 only"};
      }
    }
    song_.tracks.push_back(std::move(t));
  }

  // The words up to "end", with repeats and phrases written out.
  Steps ParseBody(int startLine, int velocity) {
    Steps steps;
    std::vector<std::pair<size_t, int>> openRepeats;  // where each "(" began, and its line
    int ticks = song_.ticksPerQuarter;
    while (next_ < lines_.size()) {
      const std::vector<std::string>& w = lines_[next_++];
      const int line = static_cast<int>(next_);
      for (const std::string& word : w) {
        if (word == "end") {
          if (w.size() != 1) throw SourceError{line, "\"end\" stands alone on its line"};
          if (!openRepeats.empty()) {
            throw SourceError{openRepeats.back().second, "a \"(\" without its \")xN\""};
          }
          return steps;
        }
        if (word == "(") {
          openRepeats.push_back({steps.size(), line});
        } else if (word.starts_with(")")) {
          if (openRepeats.empty()) throw SourceError{line, "\")\" without its \"(\""};
          if (word.size() < 3 || word[1] != 'x') throw SourceError{line, "a repeat ends \")xN\""};
          const int times =
              ParseInt(std::string_view(word).substr(2), line, "a repeat count", 1, 64);
          const Steps once(steps.begin() + static_cast<long>(openRepeats.back().first),
                           steps.end());
          openRepeats.pop_back();
          if (steps.size() + once.size() * static_cast<size_t>(times - 1) > kMostSteps) {
            throw SourceError{
                line, "the repeats make more than " + std::to_string(kMostSteps) + " notes"};
          }
          for (int k = 1; k < times; ++k) steps.insert(steps.end(), once.begin(), once.end());
        } else if (word == "|") {
          Step bar;
          bar.kind = Step::Kind::BarLine;
          bar.line = line;
          steps.push_back(bar);
        } else if (word[0] == 'v' && word.size() > 1 &&
                   std::isdigit(static_cast<unsigned char>(word[1]))) {
          velocity = ParseInt(std::string_view(word).substr(1), line, "a velocity", 1, 127);
        } else if (word[0] == '@') {
          AppendPhrase(word, line, velocity, steps);
        } else {
          steps.push_back(ParseSound(word, line, ticks, velocity));
        }
      }
    }
    throw SourceError{startLine, "no \"end\" after this"};
  }

  void AppendPhrase(const std::string& word, int line, int velocity, Steps& steps) {
    const size_t sign = word.find_first_of("+-");
    const std::string name =
        word.substr(1, sign == std::string::npos ? std::string::npos : sign - 1);
    const auto found = phrases_.find(name);
    if (found == phrases_.end()) throw SourceError{line, "no phrase " + name + " before this"};
    if (steps.size() + found->second.size() > kMostSteps) {
      throw SourceError{line,
                        "the phrases make more than " + std::to_string(kMostSteps) + " notes"};
    }
    int shift = 0;
    if (sign != std::string::npos) {
      shift = ParseInt(std::string_view(word).substr(sign + 1), line, "a transposition", 0, 48);
      if (word[sign] == '-') shift = -shift;
    }
    for (Step s : found->second) {
      if (shift != 0 && s.drums) throw SourceError{line, "drums cannot be transposed"};
      if (s.velocity == kPlayedVelocity) s.velocity = velocity;
      for (int& p : s.pitches) {
        p += shift;
        if (p < 0 || p > 127) throw SourceError{line, "transposed outside the MIDI notes"};
      }
      steps.push_back(std::move(s));
    }
  }

  // A note, chord or rest with its optional length and marks; `ticks` carries the length on.
  Step ParseSound(const std::string& word, int line, int& ticks, int velocity) {
    Step s;
    s.line = line;
    std::string_view rest(word);
    while (!rest.empty() && (rest.back() == '!' || rest.back() == '~')) {
      (rest.back() == '!' ? s.accent : s.tie) = true;
      rest.remove_suffix(1);
    }
    s.velocity = velocity;
    const size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
      ticks = ParseLength(rest.substr(colon + 1), line, song_.ticksPerQuarter);
      rest = rest.substr(0, colon);
    }
    s.ticks = ticks;
    if (rest == "r") {
      if (s.tie) throw SourceError{line, "a rest cannot be tied"};
      return s;
    }
    while (!rest.empty()) {
      const size_t plus = rest.find('+');
      bool drum = false;
      const int pitch = ParsePitch(rest.substr(0, plus), line, drum);
      if (std::find(s.pitches.begin(), s.pitches.end(), pitch) != s.pitches.end()) {
        throw SourceError{line, "a chord holds each note once"};
      }
      s.pitches.push_back(pitch);
      s.drums = s.drums || drum;
      rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
      if (plus != std::string_view::npos && rest.empty()) {
        throw SourceError{line, "\"" + word + "\" ends in \"+\""};
      }
    }
    std::sort(s.pitches.begin(), s.pitches.end());
    return s;
  }

  std::vector<std::vector<std::string>> lines_;
  size_t next_ = 0;
  Song song_;
  std::map<std::string, Steps> phrases_;
};

// ---- MIDI encoding ----

struct Event {
  int time;
  bool on;
  int pitch;
  int velocity;
};

void PutVarLen(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) out.push_back(static_cast<uint8_t>(bytes[--n] | 0x80));
  out.push_back(bytes[0]);
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The note events of a track in time order (at one time, notes end before notes start, so a
// note struck again is heard again); returns the track's length in ticks.
int TrackEvents(const Track& t, int barTicks, std::vector<Event>& events) {
  int time = 0;
  const Step* tiedFrom = nullptr;
  for (const Step& s : t.steps) {
    if (s.kind == Step::Kind::BarLine) {
      if (time % barTicks != 0) {
        throw SourceError{s.line, "this bar line falls " + std::to_string(time % barTicks) +
                                      " ticks into a bar in track " + t.name};
      }
      continue;
    }
    if (tiedFrom && s.pitches != tiedFrom->pitches) {
      throw SourceError{tiedFrom->line, "a tied note must be followed by the same note"};
    }
    const int velocity = std::min(127, s.velocity + (s.accent ? kAccent : 0));
    for (int p : s.pitches) {
      if (!tiedFrom) events.push_back({time, true, p, velocity});
      if (!s.tie) events.push_back({time + s.ticks, false, p, 0});
    }
    tiedFrom = s.tie ? &s : nullptr;
    time += s.ticks;
  }
  if (tiedFrom) throw SourceError{tiedFrom->line, "the last note of a track cannot be tied"};
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.time != b.time ? a.time < b.time : (!a.on && b.on);
  });
  return time;
}

std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(id, id + 4);
  PutBigEndian(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

void PutEndOfTrack(std::vector<uint8_t>& body, int delta) {
  PutVarLen(body, static_cast<uint32_t>(delta));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
}

// A channel's track: program, controllers and notes with running status (a note ends as a
// note-on of velocity 0, so the status byte is written once), then End of Track at the loop's end.
std::vector<uint8_t> EncodeTrack(const Track& t, const std::vector<Event>& events, int length) {
  std::vector<uint8_t> body;
  const uint8_t ch = static_cast<uint8_t>(t.channel);
  body.insert(body.end(), {0x00, static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(t.program)});
  bool controllerStatus = false;
  for (auto [controller, value] : {std::pair{7, t.volume}, std::pair{10, t.pan}}) {
    if (value < 0) continue;
    body.push_back(0x00);
    if (!controllerStatus) body.push_back(static_cast<uint8_t>(0xB0 | ch));
    controllerStatus = true;
    body.push_back(static_cast<uint8_t>(controller));
    body.push_back(static_cast<uint8_t>(value));
  }
  int time = 0;
  bool noteStatus = false;
  for (const Event& e : events) {
    PutVarLen(body, static_cast<uint32_t>(e.time - time));
    time = e.time;
    if (!noteStatus) body.push_back(static_cast<uint8_t>(0x90 | ch));
    noteStatus = true;
    body.push_back(static_cast<uint8_t>(e.pitch));
    body.push_back(static_cast<uint8_t>(e.velocity));
  }
  PutEndOfTrack(body, length - time);
  return Chunk("MTrk", body);
}

std::vector<uint8_t> EncodeSong(const Song& song) {
  std::vector<std::vector<Event>> events(song.tracks.size());
  int length = -1;
  for (size_t i = 0; i < song.tracks.size(); ++i) {
    const Track& t = song.tracks[i];
    const int trackLength = TrackEvents(t, song.barTicks, events[i]);
    if (trackLength == 0) throw SourceError{t.line, "track " + t.name + " is empty"};
    if (trackLength % song.barTicks != 0) {
      throw SourceError{t.line, "track " + t.name + " ends " +
                                    std::to_string(trackLength % song.barTicks) +
                                    " ticks into a bar"};
    }
    if (length >= 0 && trackLength != length) {
      throw SourceError{t.line, "track " + t.name + " is " +
                                    std::to_string(trackLength / song.barTicks) +
                                    " bars long, track " + song.tracks[0].name + " " +
                                    std::to_string(length / song.barTicks)};
    }
    length = trackLength;
  }
  std::vector<uint8_t> midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  PutBigEndian(midi, static_cast<uint32_t>(song.tracks.size() + 1), 2);
  PutBigEndian(midi, static_cast<uint32_t>(song.ticksPerQuarter), 2);
  // The first track holds the tempo and lasts as long as the others.
  std::vector<uint8_t> tempo = {0x00, 0xFF, 0x51, 0x03};
  PutBigEndian(tempo, static_cast<uint32_t>((60000000 + song.tempo / 2) / song.tempo), 3);
  PutEndOfTrack(tempo, length);
  const std::vector<uint8_t> conductor = Chunk("MTrk", tempo);
  midi.insert(midi.end(), conductor.begin(), conductor.end());
  for (size_t i = 0; i < song.tracks.size(); ++i) {
    const std::vector<uint8_t> track = EncodeTrack(song.tracks[i], events[i], length);
    midi.insert(midi.end(), track.begin(), track.end());
  }
  return midi;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: songgen SOURCE OUTPUT\n";
    return 2;
  }
  const std::string source = argv[1];
  std::remove(argv[2]);  // a failed build leaves no song behind that looks current
  std::ifstream in(source);
  if (!in) {
    std::cerr << source << ":0: cannot open\n";
    return 1;
  }
  std::vector<uint8_t> midi;
  try {
    midi = EncodeSong(Parser(in).Parse());
  } catch (const SourceError& e) {
    std::cerr << source << ":" << e.line << ": " << e.why << "\n";
    return 1;
  }
  if (midi.size() > tw::kSongBufferBytes) {
    std::cerr << source << ": the song is " << midi.size() << " bytes of MIDI data, over the "
              << tw::kSongBufferBytes << " that fit in the game's song buffer\n";
    return 1;
  }
  const std::vector<uint8_t> file = tw::MakeSongFile(midi);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out.flush()) {
    std::cerr << argv[2] << ":0: cannot write\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}

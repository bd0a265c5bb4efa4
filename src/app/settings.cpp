/*
 * Turns the text of the settings file into a Settings value and back, and replaces the file when
 * its text would change. One table of keys drives both directions: ReadSettings looks up each line
 * in it to parse a value, and WriteSettings looks up the same lines to put the current values in
 * their place. SettingsFile keeps the text it last read or wrote, because Save builds the new text
 * from it. WithOverrides gives the settings for one run, and Remembered carries the player's
 * changes back into the file's settings, ready for Save.
 */
#include "app/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <system_error>

namespace tw {

namespace {

// More messages than this about one file would bury the rest of standard error.
constexpr size_t kMostProblems = 20;

// The reader returns false and leaves the settings untouched on a bad value; ReadSettings counts
// on this when it reports what the setting stays at. The writer must give text that the reader
// accepts, or a saved file would not load back.
struct SettingKey {
  const char* name;
  const char* comment;  // written above the key when the file lacks it
  std::function<bool(Settings&, std::string_view)> read;
  std::function<std::string(const Settings&)> write;
};

// A host setting written yes or no.
SettingKey YesNoKey(const char* name, const char* comment, bool HostSettings::*field) {
  // The member pointer is captured by value, as both functions live on in the static table after
  // this call returns.
  return {name, comment,
          [field](Settings& s, std::string_view v) {
            const std::optional<bool> b = ParseYesNo(v);
            if (b) s.host.*field = *b;
            return b.has_value();
          },
          [field](const Settings& s) { return std::string(s.host.*field ? "yes" : "no"); }};
}

// Built once and not changed afterwards: FindKey hands out pointers to its elements and
// WriteSettings compares them by address. The order here is the order in which missing keys are
// added to a file.
const std::vector<SettingKey>& Keys() {
  static const std::vector<SettingKey> keys = {
      YesNoKey("fullscreen", "full screen (yes) or a window (no); Alt+Enter switches",
               &HostSettings::fullscreen),
      {"window", "the window's size in pixels, WIDTHxHEIGHT (at least 320x200)",
       [](Settings& s, std::string_view v) {
         const std::optional<std::pair<int, int>> size = ParseWindowSize(v);
         if (size) std::tie(s.host.windowWidth, s.host.windowHeight) = *size;
         return size.has_value();
       },
       [](const Settings& s) {
         return std::to_string(s.host.windowWidth) + "x" + std::to_string(s.host.windowHeight);
       }},
      YesNoKey("mute", "start without sound (yes) or with it (no); F11 switches",
               &HostSettings::muted),
      {"volume", "0 (silence) to 100; F9 and F10 turn it down and up",
       [](Settings& s, std::string_view v) {
         const std::optional<int> volume = ParseVolume(v);
         if (volume) s.host.volume = *volume;
         return volume.has_value();
       },
       [](const Settings& s) { return std::to_string(s.host.volume); }},
      {"music", "fm (the game's own FM chip) or gm (General MIDI through a SoundFont)",
       [](Settings& s, std::string_view v) {
         const std::optional<MusicDevice> device = ParseMusicDevice(v);
         if (device) s.music = *device;
         return device.has_value();
       },
       [](const Settings& s) { return std::string(s.music == MusicDevice::Gm ? "gm" : "fm"); }},
      {"soundfont",
       "the SoundFont file for gm; empty for the one in /usr/share/sounds/sf2 (default-GM.sf2)",
       [](Settings& s, std::string_view v) {
         // Any text is taken, including none, so "soundfont =" is a valid line. The assignment
         // copies the characters, since the view points into the file's text.
         s.soundFont = v;
         return true;
       },
       [](const Settings& s) { return s.soundFont; }},
  };
  return keys;
}

// The match is exact, so "Volume" is not "volume". On nullptr ReadSettings reports the line, while
// WriteSettings keeps it.
const SettingKey* FindKey(std::string_view name) {
  for (const SettingKey& key : Keys()) {
    if (name == key.name) return &key;
  }
  return nullptr;
}

// Counting '\r' as blank lets a file with CRLF line ends read like any other. The result is a view
// into the same text.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The number must fill the whole text: "80%" stops at the '%' and is refused, as are an empty
// text, "+5" and a number too large for int. "-5" passes, so callers check the range.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A setting's line, split; nullopt for a comment or a blank line.
struct SettingLine {
  std::string_view key;
  std::string_view value;
  bool wellFormed = false;
};

// Only the first '=' splits, so a path may contain another. A '#' starts a comment only at the
// front of a line: "volume = 50 # loud" has the value "50 # loud", which ParseVolume refuses.
// Without an '=' the whole text goes into the key, for the message.
std::optional<SettingLine> SplitLine(std::string_view line) {
  const std::string_view text = Trimmed(line);
  if (text.empty() || text.front() == '#') return std::nullopt;
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) return SettingLine{text, {}, false};
  return SettingLine{Trimmed(text.substr(0, equals)), Trimmed(text.substr(equals + 1)), true};
}

// Text shown in a message: a line of the file may hold anything.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text.substr(0, 60)) {
    const auto u = static_cast<unsigned char>(c);
    shown += u >= 32 && u < 127 ? c : '?';
  }
  if (text.size() > 60) shown += "...";
  return shown;
}

// Shown between single quotes; built by appending, as GCC 12's Release build takes a sum that
// starts from one character for an overlapping copy.
std::string Quoted(std::string_view text) {
  return std::string(1, '\'').append(Shown(text)).append(1, '\'');
}

// The views point into the text, which must outlive them. Empty lines are kept, so an index plus
// one is the line number; a newline at the very end adds no extra line, so "a\nb\n" gives two.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

std::string KeyLine(const SettingKey& key, const Settings& settings) {
  const std::string value = key.write(settings);
  return std::string(key.name) + (value.empty() ? " =" : " = " + value) + "\n";
}

constexpr const char* kFileHead =
    "# Tidewolf's settings: \"key = value\" lines; a line starting with # is a comment.\n"
    "# The game writes this file when a setting changes, keeping the lines it does not know.\n"
    "# The command line's options win over it for one run (tidewolf --help).\n";

}  // namespace

std::optional<int> ParseVolume(std::string_view text) {
  const std::optional<int> volume = WholeNumber(text);
  if (!volume || *volume < 0 || *volume > 100) return std::nullopt;
  return volume;
}

// Splits at the first small 'x', and both halves must be bare numbers: "800x600" passes, while
// "800 x 600", "800X600" and "800x600x2" are refused.
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> w = WholeNumber(text.substr(0, x));
  const std::optional<int> h = WholeNumber(text.substr(x + 1));
  if (!w || !h || *w < kSmallestWindowWidth || *h < kSmallestWindowHeight ||
      *w > kLargestWindowSide || *h > kLargestWindowSide) {
    return std::nullopt;
  }
  return std::pair{*w, *h};
}

// Letter case does not matter here, unlike in ParseMusicDevice. The lambda takes an unsigned char
// because tolower is undefined for negative values other than EOF.
std::optional<bool> ParseYesNo(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "yes" || lower == "true" || lower == "on" || lower == "1") return true;
  if (lower == "no" || lower == "false" || lower == "off" || lower == "0") return false;
  return std::nullopt;
}

std::optional<MusicDevice> ParseMusicDevice(std::string_view text) {
  if (text == "fm") return MusicDevice::Fm;
  if (text == "gm") return MusicDevice::Gm;
  return std::nullopt;
}

// Each good line overwrites the setting, so the last good one wins when a key is repeated, and a
// bad line after it changes nothing.
Settings ReadSettings(std::string_view text, std::vector<std::string>& problems) {
  Settings settings;
  const std::vector<std::string_view> lines = Lines(text);
  size_t found = 0;
  // Counting goes on past the limit so that the closing message appears just once: problems 1 to
  // 20 are named, the 21st adds the summary and later ones add nothing.
  auto problem = [&](size_t line, const std::string& what) {
    if (++found <= kMostProblems) {
      problems.push_back("line " + std::to_string(line) + ": " + what);
    } else if (found == kMostProblems + 1) {
      problems.push_back("more lines are wrong; the rest are not named");
    }
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::optional<SettingLine> line = SplitLine(lines[i]);
    if (!line) continue;
    if (!line->wellFormed) {
      problem(i + 1, Quoted(line->key) + " is not a \"key = value\" line");
      continue;
    }
    const SettingKey* key = FindKey(line->key);
    if (!key) {
      problem(i + 1, "unknown setting '" + Shown(line->key) + "'");
    } else if (!key->read(settings, line->value)) {
      problem(i + 1, std::string("bad value '") + Shown(line->value) + "' for " + key->name + " (" +
                         key->comment + "); it stays " + key->write(settings));
    }
  }
  return settings;
}

std::string WriteSettings(std::string_view old, const Settings& settings) {
  std::string text;
  std::vector<const SettingKey*> written;
  for (const std::string_view line : Lines(old)) {
    const std::optional<SettingLine> split = SplitLine(line);
    // Comments, blank lines, malformed lines and unknown keys all give nullptr here and are copied
    // through below.
    const SettingKey* key = split && split->wellFormed ? FindKey(split->key) : nullptr;
    if (key) {
      text += KeyLine(*key, settings);
      // A key on two lines is rewritten on both with the same value, so it does not matter which
      // of them is read last.
      written.push_back(key);
    } else {
      // The '\r' is dropped because a bare '\n' is added, so a CRLF file comes out with plain line
      // ends throughout.
      text += std::string(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line) + "\n";
    }
  }
  if (old.empty()) text = kFileHead;
  for (const SettingKey& key : Keys()) {
    if (std::find(written.begin(), written.end(), &key) != written.end()) continue;
    text += std::string("\n# ") + key.comment + "\n" + KeyLine(key, settings);
  }
  return text;
}

// An override counts when it is present, not when it is true: muted given as false beats a file
// that says yes.
Settings WithOverrides(Settings settings, const SettingsOverrides& o) {
  HostSettings& h = settings.host;
  h.fullscreen = o.fullscreen.value_or(h.fullscreen);
  h.windowWidth = o.windowWidth.value_or(h.windowWidth);
  h.windowHeight = o.windowHeight.value_or(h.windowHeight);
  h.muted = o.muted.value_or(h.muted);
  h.volume = o.volume.value_or(h.volume);
  settings.music = o.music.value_or(settings.music);
  settings.soundFont = o.soundFont.value_or(settings.soundFont);
  return settings;
}

// The music device and SoundFont stay as the file has them, since HostSettings does not carry
// them.
Settings Remembered(Settings file, const HostSettings& before, const HostSettings& after) {
  HostSettings& h = file.host;
  if (before.fullscreen != after.fullscreen) h.fullscreen = after.fullscreen;
  // Width and height travel together. With 800x600 in the file and a run at 1024x768 resized to
  // 1024x700, the file gets 1024x700; taken singly, it would get 800x700, a size nobody chose.
  if (before.windowWidth != after.windowWidth || before.windowHeight != after.windowHeight) {
    h.windowWidth = after.windowWidth;
    h.windowHeight = after.windowHeight;
  }
  if (before.muted != after.muted) h.muted = after.muted;
  if (before.volume != after.volume) h.volume = after.volume;
  return file;
}

// An empty or relative XDG_CONFIG_HOME counts as unset and HOME is tried next. The path need not
// exist: Save makes the folders.
std::optional<fs::path> SettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "tidewolf" / "tidewolf.conf";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".config" / "tidewolf" / "tidewolf.conf";
  return std::nullopt;
}

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)) {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;  // nothing set yet: the defaults
  std::ifstream in(path_, std::ios::binary);
  if (in) text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in) {
    std::cerr << "tidewolf: cannot read the settings in " << path_.string()
              << "; the defaults are used\n";
    text_.clear();
    return;
  }
  std::vector<std::string> problems;
  settings_ = ReadSettings(text_, problems);
  for (const std::string& p : problems)
    std::cerr << "tidewolf: " << path_.string() << ": " << p << '\n';
}

bool SettingsFile::Save(const Settings& settings) {
  const std::string text = WriteSettings(text_, settings);
  if (text == text_) return true;  // nothing the file says would change
  std::error_code ec;
  // A failure here is not checked, because opening the temporary file then fails too and is
  // reported below.
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  // Kept in the same folder as the target so that the rename stays within one file system and
  // replaces the old file in one step.
  const fs::path temporary = path_.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Output is buffered, so a full disk may show only at the flush; testing the stream before it
    // could let a cut-off file replace a good one.
    out.flush();
    if (out) {
      out.close();
      fs::rename(temporary, path_, ec);
      if (!ec) {
        // Updated only once the rename has succeeded, so after a failure the next Save still sees
        // a difference and tries again.
        text_ = text;
        settings_ = settings;
        return true;
      }
    }
  }
  fs::remove(temporary, ec);
  if (!failedBefore_) {
    std::cerr << "tidewolf: cannot write the settings to " << path_.string() << '\n';
    failedBefore_ = true;
  }
  return false;
}

}  // namespace tw

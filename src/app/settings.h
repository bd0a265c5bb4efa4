// The player's settings, remembered between runs in $XDG_CONFIG_HOME/tidewolf/tidewolf.conf
// (~/.config/tidewolf/tidewolf.conf): "key = value" lines, "#" lines are comments. A setting
// the file gets wrong (an unknown key, a bad value, a line that is no setting) is named and
// left at its default; nothing in the file stops the game.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace tw {

namespace fs = std::filesystem;

// What the music plays on: the FM chip (the game's own sound) or General MIDI through a
// SoundFont.
enum class MusicDevice { Fm, Gm };

struct Settings {
  HostSettings host;
  MusicDevice music = MusicDevice::Fm;
  std::string soundFont;  // for General MIDI; empty: the one Debian's SoundFont folder offers
  bool operator==(const Settings&) const = default;
};

// The command line's settings: each one given wins over the file for the run.
struct SettingsOverrides {
  std::optional<bool> fullscreen;
  std::optional<int> windowWidth;
  std::optional<int> windowHeight;
  std::optional<bool> muted;
  std::optional<int> volume;
  std::optional<MusicDevice> music;
  std::optional<std::string> soundFont;
};

// The smallest and largest window a setting may ask for.
inline constexpr int kSmallestWindowWidth = 320;
inline constexpr int kSmallestWindowHeight = 200;
inline constexpr int kLargestWindowSide = 16384;

// The values as the file and the command line write them; nullopt when the text is none.
std::optional<int> ParseVolume(std::string_view text);                      // 0..100
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text);  // WIDTHxHEIGHT
std::optional<bool> ParseYesNo(std::string_view text);  // yes/no, true/false, on/off, 1/0
std::optional<MusicDevice> ParseMusicDevice(std::string_view text);  // fm or gm

// The settings a file's text gives; what it gets wrong is added to `problems`, one message a
// line ("line 3: unknown setting 'colour'"), the setting left as it was.
Settings ReadSettings(std::string_view text, std::vector<std::string>& problems);

// The file's text with these settings: the lines of `old` kept as they are (comments, keys this
// program does not know) but the values of its own keys, which become these; a key the text
// lacks is added with a comment saying what it takes. An empty `old` gives the whole file.
std::string WriteSettings(std::string_view old, const Settings& settings);

Settings WithOverrides(Settings settings, const SettingsOverrides& overrides);

// The file's settings after the player changed the run's from `before` to `after`: only what
// changed is taken, so what the command line set for one run stays out of the file.
Settings Remembered(Settings file, const HostSettings& before, const HostSettings& after);

// $XDG_CONFIG_HOME/tidewolf/tidewolf.conf, or ~/.config/tidewolf/tidewolf.conf; nullopt
// without a home.
std::optional<fs::path> SettingsPath();

// The settings file at one path: read once at the start, written whole (a temporary, then
// renamed over it) each time a setting it holds changes, and only then. Problems go to standard
// error, never further.
class SettingsFile {
 public:
  explicit SettingsFile(fs::path path);

  // The file's settings (the defaults where it has none, or when there is no file).
  const Settings& Loaded() const { return settings_; }
  // Writes these settings; false, said once on standard error, when the file cannot be written.
  bool Save(const Settings& settings);

 private:
  fs::path path_;
  std::string text_;  // as last read or written
  Settings settings_;
  bool failedBefore_ = false;
};

}  // namespace tw

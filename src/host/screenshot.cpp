/*
 * Saves a picture as a PNG in the first of two folders that takes it. PicturesFolder works out the
 * fallback folder and ScreenshotStamp the base of the name; WriteScreenshot is handed both, so it
 * reads neither the environment nor the clock. A missing setting or an unusable folder shows up as
 * an empty optional, which moves the search on to the next candidate.
 */
#include "host/screenshot.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

#include "host/png_writer.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxSameSecond = 99;

// A variable set to nothing counts as unset, so callers go on to their next choice.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// The value of a line XDG_PICTURES_DIR="$HOME/..." or XDG_PICTURES_DIR="/..." of user-dirs.dirs.
std::optional<fs::path> PicturesLine(std::string_view line, const fs::path& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  if (!line.starts_with(kKey)) return std::nullopt;
  line.remove_prefix(kKey.size());
  const size_t close = line.find('"');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view value = line.substr(0, close);
  constexpr std::string_view kHome = "$HOME";
  if (value.starts_with(kHome)) {
    value.remove_prefix(kHome.size());
    // After $HOME only a slash or the end of the value will do: "$HOMES/x" names a different
    // variable.
    if (!value.empty() && value.front() != '/') return std::nullopt;
    // relative_path drops the leading slash; joining "/Bilder" as it stands would replace home
    // instead of extending it.
    return home / fs::path(value).relative_path();
  }
  if (!value.starts_with('/')) return std::nullopt;
  return fs::path(value);
}

std::optional<fs::path> PicturesFromUserDirs(const fs::path& home) {
  const std::optional<std::string> config = Environment("XDG_CONFIG_HOME");
  const fs::path configDir =
      config && fs::path(*config).is_absolute() ? fs::path(*config) : home / ".config";
  std::ifstream in(configDir / "user-dirs.dirs");
  std::optional<fs::path> found;
  for (std::string line; std::getline(in, line);) {
    // The last usable line wins. A file that cannot be opened yields no lines, hence nullopt.
    if (std::optional<fs::path> p = PicturesLine(line, home)) found = p;
  }
  return found;
}

// STAMP.png in the folder, or the first free STAMP-N.png; nullopt when it cannot be written.
std::optional<fs::path> WriteInto(const Picture& picture, const fs::path& folder,
                                  std::string_view stamp) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return std::nullopt;
  fs::path file = folder / (std::string(stamp) + ".png");
  // With STAMP.png and STAMP-2.png present this stops at STAMP-3.png. It also stops when the
  // numbers run out at 99, so existence is tested again below before anything is written.
  for (int n = 2; fs::exists(file, ec) && n <= kMaxSameSecond; ++n) {
    file = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  if (fs::exists(file, ec) || !WritePalettedPng(file.string(), picture)) return std::nullopt;
  return file;
}

}  // namespace

std::optional<fs::path> PicturesFolder() {
  if (std::optional<std::string> given = Environment("XDG_PICTURES_DIR")) {
    // A relative path is ignored and the search continues with the home folder.
    if (fs::path(*given).is_absolute()) return fs::path(*given);
  }
  const std::optional<std::string> home = Environment("HOME");
  if (!home) return std::nullopt;
  if (std::optional<fs::path> listed = PicturesFromUserDirs(*home)) return listed;
  return fs::path(*home) / "Pictures";
}

std::string ScreenshotStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string("tidewolf-") + stamp;
}

std::optional<fs::path> WriteScreenshot(const Picture& picture, const fs::path& started,
                                        const std::optional<fs::path>& pictures,
                                        std::string_view stamp) {
  std::error_code ec;
  if (std::optional<fs::path> file = WriteInto(picture, started, stamp)) return file;
  if (!pictures) return std::nullopt;
  // The error is dropped because WriteInto checks the folder again.
  if (!fs::is_directory(*pictures, ec)) fs::create_directories(*pictures, ec);
  return WriteInto(picture, *pictures, stamp);
}

}  // namespace tw

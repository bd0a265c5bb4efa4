/*
 * Picks the folder a game is played in and fills it when needed. ChoosePlayFolder keeps the
 * current folder if it holds the picture file. Otherwise it finds the installed data and the
 * player's own folder, and brings the second up to date from the first before returning it. When
 * either is not found or the copying fails, it falls back to the current folder.
 */
#include "app/play_folder.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "app/flow.h"
#include "assets/picture_records.h"
#include "base/data_folder.h"

namespace tw {

namespace {

constexpr const char* kSavedQuest = "game.vq!";

bool SameContent(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Equal sizes come first because the comparison below takes no end for the second file.
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream fa(a, std::ios::binary);
  std::ifstream fb(b, std::ios::binary);
  return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(fb));
}

}  // namespace

bool HoldsGameFiles(const fs::path& folder) {
  return DataFolder(folder).HasRegularFile(kPictureFileName);
}

std::optional<fs::path> InstalledDataFolder(const fs::path& exe) {
  std::error_code ec;
  const fs::path dir = exe.parent_path();
  // For /usr/bin/tidewolf this tries /usr/bin/data, then /usr/share/tidewolf.
  for (const fs::path& candidate : {dir / "data", dir.parent_path() / "share" / "tidewolf"}) {
    if (fs::is_directory(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> PlayerFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An unset, empty or relative value falls through to HOME.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tidewolf";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "tidewolf";
  return std::nullopt;
}

bool SeedPlayerFolder(const fs::path& data, const fs::path& player, std::string& error) try {
  std::error_code ec;
  fs::create_directories(player, ec);
  if (ec) {
    error = "cannot make " + player.string() + ": " + ec.message();
    return false;
  }
  // A folder that cannot be opened gives no entries and leaves ec set for the check after the
  // loop; a failure while advancing throws to the handler below.
  for (const fs::directory_entry& entry : fs::directory_iterator(data, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const fs::path target = player / entry.path().filename();
    // A saved quest under another letter case is the player's quest all the same.
    if (entry.path().filename() == kSavedQuest) {
      if (DataFolder(player).HasRegularFile(kSavedQuest) || fs::exists(target, ec)) continue;
    } else if (fs::exists(target, ec) && SameContent(entry.path(), target)) {
      continue;
    }
    // Any other file that differs is replaced by the installed one, so changes the player made to
    // it are lost; files only the player's folder has stay.
    fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = "cannot write " + target.string() + ": " + ec.message();
      return false;
    }
  }
  if (ec) {
    error = "cannot read " + data.string() + ": " + ec.message();
    return false;
  }
  return true;
} catch (const fs::filesystem_error& e) {
  error = e.what();
  return false;
}

fs::path ChoosePlayFolder(const fs::path& current, const fs::path& exe) {
  if (HoldsGameFiles(current)) return current;
  std::optional<fs::path> data = InstalledDataFolder(exe);
  std::optional<fs::path> player = PlayerFolder();
  if (!data || !player) return current;
  std::string error;
  if (!SeedPlayerFolder(*data, *player, error)) {
    std::cerr << "tidewolf: " << error << "\n";
    return current;
  }
  return *player;
}

}  // namespace tw

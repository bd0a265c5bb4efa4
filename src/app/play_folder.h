// Where the game plays: the current folder when it holds the game's files, otherwise a folder of
// the player's own, kept up to date from the data files that came with the program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tw {

namespace fs = std::filesystem;

// True when the folder holds the picture record file "sub-all.v#q" (in any letter case) as a
// regular file: a file of another name (a map.bmp of one's own) does not make a folder a game
// folder.
bool HoldsGameFiles(const fs::path& folder);

// The data files installed with the program at `exe`: data/ beside it in the build tree, or
// share/tidewolf beside its bin/ when installed. nullopt when neither exists.
std::optional<fs::path> InstalledDataFolder(const fs::path& exe);

// $XDG_DATA_HOME/tidewolf, or ~/.local/share/tidewolf; nullopt without a home.
std::optional<fs::path> PlayerFolder();

// Brings `player` up to date from `data`: every file is copied where it is missing or differs,
// except the saved quest, which is copied only when absent and never overwritten.
// Returns false (and says why in `error`) when the folder cannot be made or written.
bool SeedPlayerFolder(const fs::path& data, const fs::path& player, std::string& error);

// The folder to play in, seeding the player's folder when the current one is not a game folder.
fs::path ChoosePlayFolder(const fs::path& current, const fs::path& exe);

}  // namespace tw

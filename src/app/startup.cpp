// Start-up: the seed, the screen, the mouse, the file check and the font.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/flow.h"
#include "assets/font.h"
#include "assets/font_file.h"
#include "assets/help_file.h"
#include "assets/map_file.h"
#include "assets/picture_records.h"
#include "assets/title_file.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "input/mouse.h"

namespace tw {

namespace {

// A player who starts the game from a terminal sees why it stopped.
void PrintLine(Game& g, const std::string& line) {
  PrintText(g.screen, line, true);
  std::fprintf(stderr, "%s\n", line.c_str());
}

void NoMouse(Game& g) {
  SetMode(g.screen, 0);
  ClearScreen(g.screen);
  PrintLine(g, "Have you just awakened from a 10 year coma or are");
  PrintLine(g, "you just too cheap to spring for a mouse?");
  throw ProgramEnd{1};
}

bool IsSongFile(const std::string& name) {
  if (name.size() < 3) return false;
  std::string tail = name.substr(name.size() - 3);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == "SNG";
}

// How the check reads a data file: as much of it as the game's reader takes, and whether that
// reader can use those bytes.
struct DataFileReader {
  std::string_view name;
  size_t maxBytes;
  bool (*usable)(std::span<const uint8_t> bytes);
};

constexpr DataFileReader kDataFileReaders[] = {
    {kPictureFileName, kPictureFileMaxBytes, PictureFileUsable},
    {kHelpFileName, kHelpFileMaxBytes, HelpFileUsable},
    {kMapFileName, kMapFileMaxBytes, MapFileUsable},
    {kTitleFileName, kTitleFileMaxBytes, TitleFileUsable},
    {kFontFileName, kFontFileBytes, FontFileUsable},
};

// Read as the game reads it. The songs and the saved quest need only be there: a damaged song is
// silence, and a damaged saved quest is told when it is continued (a new quest needs none).
bool IsDamaged(const DataFolder& data, std::string_view name) {
  for (const DataFileReader& reader : kDataFileReaders) {
    if (reader.name != name) continue;
    const std::optional<std::vector<uint8_t>> bytes = data.Read(name, reader.maxBytes);
    return !bytes || !reader.usable(*bytes);
  }
  return false;
}

}  // namespace

void StartUp(Game& g, const RunOptions& options) {
  g.state.programState = ProgramState::Starting;
  g.rng.Seed(options.seed ? *options.seed : static_cast<uint32_t>(g.host.TimeOfDay()));
  SetMode(g.screen, 13);
  g.state.messageSave.clear();
  g.state.markerSave.clear();
  // The mouse driver is ours, so there is no call routine to build from stored bytes.
  if (MouseInit(g) == 0) NoMouse(g);
  MouseRange(g, 1, 1, 630, 196);
  for (size_t i = 1; i <= kRequiredFileCount; ++i) {
    g.state.requiredFiles[i] = RequiredFile{kRequiredFileNames[i - 1], false, false};
  }
  CheckFiles(g);
  LoadFont(g);
}

void CheckFiles(Game& g) {
  NoDelivery guard(g);
  auto& files = g.state.requiredFiles;
  for (size_t i = 1; i <= kRequiredFileCount; ++i) {
    // Only a regular file counts: a folder, a device or a pipe with the name is "not found".
    files[i].missing = !g.data.HasRegularFile(files[i].name);
    files[i].damaged = !files[i].missing && IsDamaged(g.data, files[i].name);
  }
  bool requiredMissing = false;
  for (size_t i = 1; i <= kRequiredFileCount; ++i) {
    if (files[i].damaged) {
      PrintLine(g, files[i].name + " is damaged");
      requiredMissing = true;
    } else if (!files[i].missing) {
      continue;
    } else if (IsSongFile(files[i].name)) {
      PrintLine(g, "Song file not found, you will not hear any music");
    } else {
      PrintLine(g, files[i].name + " not found!");
      requiredMissing = true;
    }
  }
  if (!requiredMissing) return;
  // The screen keeps its own words; a player at a terminal also learns where the game looked.
  std::error_code ec;
  const std::filesystem::path searched = std::filesystem::absolute(g.data.Path(), ec);
  std::fprintf(stderr, "(the files were looked for in %s)\n",
               (ec ? g.data.Path() : searched).string().c_str());
  PrintLine(g, "");
  PrintLine(g, "Tidewolf cannot currently execute. Make sure you have all files and");
  PrintLine(g, "that they are in the same and current directory. Hit any key to leave.");
  WaitKey(g);
  throw ProgramEnd{1};
}

}  // namespace tw

// The program in a web page: the page's address gives the arguments (web/page.js turns
// "?seed=N&mute&script=NAME&store" into "--seed N --mute --script FILE --store"). The data files
// come packed with the page in /data. The player plays in /tidewolf, kept in the browser's
// storage and brought up to date from /data at every start, so a saved quest survives a reload;
// a script plays in /data itself, in memory, unless --store asks for the stored folder.
#include <emscripten.h>

#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/flow.h"
#include "app/play_folder.h"
#include "game/game.h"
#include "host/host.h"
#include "host/script.h"
#include "host/web_host.h"
#include "state/state_json.h"

namespace {

constexpr int kUsageExitCode = 2;
constexpr int kHostFailedExitCode = 1;
constexpr const char* kPackedData = "/data";
constexpr const char* kStoredFolder = "/tidewolf";

struct PageArguments {
  std::string script;
  bool store = false;
  bool muted = false;
  std::optional<long long> seed;
};

bool ParseWholeNumber(std::string_view text, long long& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::optional<PageArguments> ParseArguments(int argc, char** argv) {
  PageArguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    long long seed = 0;
    if (arg == "--store") {
      a.store = true;
    } else if (arg == "--mute") {
      a.muted = true;
    } else if (arg == "--script" && hasValue) {
      a.script = argv[++i];
    } else if (arg == "--seed" && hasValue && ParseWholeNumber(argv[i + 1], seed)) {
      a.seed = seed;
      ++i;
    } else {
      std::cerr << "tidewolf: the page's address says '" << arg << "', which it cannot use\n";
      return std::nullopt;
    }
  }
  return a;
}

// The stored folder, loaded from the browser and brought up to date from the packed files; the
// packed files themselves when the folder cannot be made.
std::filesystem::path StoredFolder() {
  if (!tw::MountPageStorage(kStoredFolder)) {
    std::cerr << "tidewolf: the browser keeps nothing for this page; a saved quest lasts only "
                 "until the page is closed\n";
  }
  std::string error;
  if (!tw::SeedPlayerFolder(kPackedData, kStoredFolder, error)) {
    std::cerr << "tidewolf: " << error << "; playing without saving\n";
    return kPackedData;
  }
  return kStoredFolder;
}

// The game the player plays, for the page's question whether a quest is under way.
const tw::Game* gPlayersGame = nullptr;

int Run(const PageArguments& a) {
  const std::filesystem::path folder =
      a.script.empty() || a.store ? StoredFolder() : std::filesystem::path(kPackedData);
  tw::Game* game = nullptr;
  tw::PageOptions options;
  options.scriptPath = a.script;
  options.muted = a.muted;
  options.stateJson = [&game] { return game ? tw::StateJson(game->state) : std::string("{}\n"); };
  std::unique_ptr<tw::Host> host = tw::MakePageHost(options);
  auto session = std::make_unique<tw::Game>(*host, tw::DataFolder(folder));
  game = session.get();
  if (a.script.empty()) gPlayersGame = game;
  tw::RunOptions run;
  if (a.seed) run.seed = static_cast<uint32_t>(*a.seed);
  const int code = tw::RunGame(*session, run);
  gPlayersGame = nullptr;
  tw::PageGameEnded(code);
  game = nullptr;
  return code;
}

}  // namespace

// Whether the player is in the middle of a quest (from the briefing to the last battle), for the
// page's warning before it is left: 1 or 0.
extern "C" EMSCRIPTEN_KEEPALIVE int tw_in_quest() {
  if (!gPlayersGame) return 0;
  const tw::ProgramState state = gPlayersGame->state.programState;
  return state == tw::ProgramState::Briefing || state == tw::ProgramState::LegSetUp ||
                 state == tw::ProgramState::AtSea
             ? 1
             : 0;
}

int main(int argc, char** argv) {
  const std::optional<PageArguments> arguments = ParseArguments(argc, argv);
  if (!arguments) {
    tw::PageGameEnded(kUsageExitCode);
    return kUsageExitCode;
  }
  try {
    return Run(*arguments);
  } catch (const tw::ScriptError& e) {
    std::cerr << e.what() << '\n';
    tw::PageGameEnded(kUsageExitCode);
    return kUsageExitCode;
  } catch (const std::exception& e) {
    std::cerr << "tidewolf: " << e.what() << '\n';
    tw::PageGameEnded(kHostFailedExitCode);
    return kHostFailedExitCode;
  }
}

// The program: picks a host from the command line, the folder to play in, and runs the game.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/flow.h"
#include "app/play_folder.h"
#include "app/settings.h"
#include "app/usage.h"
#include "base/data_folder.h"
#include "game/game.h"
#include "host/host.h"
#include "host/script.h"
#include "music/gm_device.h"
#include "state/state_json.h"

namespace {

constexpr int kUsageExitCode = 2;
constexpr int kHostFailedExitCode = 1;

// What the command line asks for besides playing.
enum class Request { Play, Help, Version };

struct Options {
  Request request = Request::Play;
  bool headless = false;
  std::string script;
  bool noMouse = false;
  std::string wav;
  std::optional<long long> seed;
  std::string record;
  // What the command line sets for this run, over the settings file.
  tw::SettingsOverrides overrides;
  std::string config;  // the settings file named on the command line
  // The folder the player started the program in: the window's screenshots go there.
  std::filesystem::path startFolder;
};

bool ParseWholeNumber(std::string_view text, long long& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// True when both paths name one file: the same file when both exist (through links too), else
// the same path once resolved.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
  std::error_code ecA;
  std::error_code ecB;
  const fs::path resolvedA = fs::weakly_canonical(fs::absolute(a, ecA), ecA);
  const fs::path resolvedB = fs::weakly_canonical(fs::absolute(b, ecB), ecB);
  return !ecA && !ecB && resolvedA == resolvedB;
}

// The outputs of the command line, under their options' names.
std::vector<std::pair<std::string_view, std::string>> Outputs(const Options& o) {
  std::vector<std::pair<std::string_view, std::string>> outputs;
  if (!o.record.empty()) outputs.emplace_back("--record", o.record);
  if (!o.wav.empty()) outputs.emplace_back("--wav", o.wav);
  if (!o.config.empty()) outputs.emplace_back("--config", o.config);
  return outputs;
}

// What is wrong when an output would be written over an input or over the other output; empty
// when nothing is.
std::string OutputOverInput(const Options& o) {
  const auto outputs = Outputs(o);
  for (size_t i = 0; i < outputs.size(); ++i) {
    const auto& [option, file] = outputs[i];
    if (!o.script.empty() && SameFile(file, o.script)) {
      return std::string(option) + " " + file + " is the script: it would be written over";
    }
    for (size_t j = i + 1; j < outputs.size(); ++j) {
      if (SameFile(file, outputs[j].second)) {
        return std::string(option) + " " + file + " and " + std::string(outputs[j].first) + " " +
               outputs[j].second + " name the same file";
      }
    }
  }
  return "";
}

// What is wrong when an output would be written over one of the game's files in the folder it
// plays in; empty when nothing is.
std::string OutputOverGameFile(const Options& o, const tw::DataFolder& folder) {
  for (const auto& [option, file] : Outputs(o)) {
    for (const char* name : tw::kRequiredFileNames) {
      const std::optional<std::string> held = folder.NameInFolder(name);
      if (held && SameFile(file, folder.PathOf(*held))) {
        return std::string(option) + " " + file + " is the game's file " + *held +
               ": it would be written over";
      }
    }
  }
  return "";
}

// nullopt, with the reason on stderr, when the arguments make no sense together.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  std::error_code ec;
  o.startFolder = std::filesystem::current_path(ec);
  auto fail = [](const std::string& why) -> std::optional<Options> {
    std::cerr << "tidewolf: " << why << '\n' << tw::kUsage;
    return std::nullopt;
  };
  std::vector<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    const bool repeated = std::find(given.begin(), given.end(), arg) != given.end();
    given.push_back(arg);
    if (repeated && (arg == "--wav" || arg == "--record" || arg == "--script" || arg == "--seed" ||
                     arg == "--window" || arg == "--volume" || arg == "--config" ||
                     arg == "--music" || arg == "--soundfont")) {
      return fail(std::string(arg) + " is given twice");
    }
    if (arg == "--help" || arg == "--version") {
      // The rest of the line is not played, but it is read: a word it does not know is an error.
      const Request asked = arg == "--help" ? Request::Help : Request::Version;
      if (o.request != Request::Play && o.request != asked) {
        return fail("--help and --version go alone");
      }
      o.request = asked;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--no-mouse") {
      o.noMouse = true;
    } else if (arg == "--mute") {
      o.overrides.muted = true;
    } else if (arg == "--fullscreen") {
      o.overrides.fullscreen = true;
    } else if (arg == "--window") {
      const auto size = hasValue ? tw::ParseWindowSize(argv[i + 1]) : std::nullopt;
      if (!size) return fail("--window needs a size WIDTHxHEIGHT of at least 320x200");
      o.overrides.windowWidth = size->first;
      o.overrides.windowHeight = size->second;
      ++i;
    } else if (arg == "--volume") {
      const std::optional<int> volume = hasValue ? tw::ParseVolume(argv[i + 1]) : std::nullopt;
      if (!volume) return fail("--volume needs a whole number from 0 to 100");
      o.overrides.volume = volume;
      ++i;
    } else if (arg == "--music") {
      const auto device = hasValue ? tw::ParseMusicDevice(argv[i + 1]) : std::nullopt;
      if (!device) return fail("--music needs fm or gm");
      o.overrides.music = device;
      ++i;
    } else if (arg == "--soundfont") {
      if (!hasValue) return fail("--soundfont needs a file");
      o.overrides.soundFont = argv[++i];
    } else if (arg == "--config") {
      if (!hasValue) return fail("--config needs a file");
      o.config = argv[++i];
    } else if (arg == "--wav") {
      if (!hasValue) return fail("--wav needs a file");
      o.wav = argv[++i];
    } else if (arg == "--record") {
      if (!hasValue) return fail("--record needs a file");
      o.record = argv[++i];
    } else if (arg == "--script") {
      if (!hasValue) return fail("--script needs a file");
      o.script = argv[++i];
    } else if (arg == "--seed") {
      long long seed = 0;
      if (!hasValue || !ParseWholeNumber(argv[i + 1], seed)) {
        return fail("--seed needs a whole number");
      }
      o.seed = seed;
      ++i;
    } else {
      return fail("unknown argument '" + std::string(arg) + "'");
    }
  }
  if (o.request != Request::Play) return o;
  if (o.headless && o.script.empty()) return fail("--headless needs --script FILE");
  if (!o.headless && !o.script.empty()) return fail("--script works only with --headless");
  if (!o.headless && o.noMouse) return fail("--no-mouse works only with --headless");
  if (!o.headless && !o.wav.empty()) return fail("--wav works only with --headless");
  const bool window = o.overrides.windowWidth.has_value();
  if (o.overrides.fullscreen && window) return fail("--fullscreen and --window go alone");
  if (window) o.overrides.fullscreen = false;
  // A SoundFont named on the command line is for playing General MIDI with.
  if (o.overrides.soundFont && !o.overrides.music) o.overrides.music = tw::MusicDevice::Gm;
  // Either option sets full screen, on or off, and only a window has one.
  if (o.headless && o.overrides.fullscreen.has_value()) {
    return fail(std::string(window ? "--window" : "--fullscreen") + " works only in the window");
  }
  if (const std::string wrong = OutputOverInput(o); !wrong.empty()) return fail(wrong);
  return o;
}

// The seed of the run: the command line's, else the script's; a recorded session always has
// one, as its replay must play with the same.
std::optional<uint32_t> RunSeed(const Options& o, const std::vector<tw::ScriptCommand>& script) {
  if (o.seed) return static_cast<uint32_t>(*o.seed);
  if (std::optional<uint32_t> seed = tw::ScriptSeed(script)) return seed;
  if (!o.record.empty()) return std::random_device{}();
  return std::nullopt;
}

// The settings of the run: the file's, under the command line's; and the file, written as the
// player changes them. A window reads the player's settings file; a headless run reads one only
// when the command line names it, so a scripted run plays the same anywhere.
class RunSettings {
 public:
  explicit RunSettings(const Options& o) {
    std::optional<std::filesystem::path> path;
    if (!o.config.empty()) path = o.config;
    if (!path && !o.headless) path = tw::SettingsPath();
    if (path) file_.emplace(*path);
    const tw::Settings loaded = file_ ? file_->Loaded() : tw::Settings{};
    fileSettings_ = loaded;
    const tw::Settings run = tw::WithOverrides(loaded, o.overrides);
    run_ = run.host;
    soundFont_ = ChooseSoundFont(run);
  }

  const tw::HostSettings& Run() const { return run_; }
  // The SoundFont the music plays General MIDI with; empty for the FM chip.
  const std::string& SoundFont() const { return soundFont_; }

  tw::SettingsChanged Changed() {
    return [this](const tw::HostSettings& now) {
      fileSettings_ = tw::Remembered(fileSettings_, run_, now);
      run_ = now;
      if (file_) file_->Save(fileSettings_);
    };
  }

 private:
  // General MIDI plays with the SoundFont named, else with the one Debian's folder offers; with
  // none, the FM chip plays, as said once.
  static std::string ChooseSoundFont(const tw::Settings& run) {
    if (run.music != tw::MusicDevice::Gm) return "";
    if (!run.soundFont.empty()) return run.soundFont;
    if (std::optional<std::filesystem::path> found = tw::FindSoundFont()) return found->string();
    std::cerr << "tidewolf: no SoundFont for General MIDI in " << tw::kSoundFontFolder
              << " (--soundfont FILE names one); the music plays on the FM chip\n";
    return "";
  }

  std::optional<tw::SettingsFile> file_;
  tw::Settings fileSettings_;
  tw::HostSettings run_;
  std::string soundFont_;
};

std::unique_ptr<tw::Host> MakeHost(const Options& o, std::vector<tw::ScriptCommand> script,
                                   uint32_t seed, tw::Game* const& game, RunSettings& settings) {
  if (!o.headless) {
    tw::SdlOptions window;
    window.settings = settings.Run();
    window.settingsChanged = settings.Changed();
    window.screenshotFolder = o.startFolder;
    window.recordPath = o.record;
    window.seed = seed;
    return tw::MakeSdlHost(window);
  }
  tw::HeadlessOptions headless;
  headless.scriptPath = o.script;
  headless.pointerPresent = !o.noMouse;
  headless.wavPath = o.wav;
  headless.recordPath = o.record;
  headless.seed = seed;
  headless.settings = settings.Run();
  headless.settingsChanged = settings.Changed();
  headless.stateJson = [&game] { return game ? tw::StateJson(game->state) : std::string("{}\n"); };
  return tw::MakeHeadlessHost(headless, std::move(script));
}

// A window game started outside a game folder plays in the player's own folder; a headless run
// always plays where it is started, so scripted runs never touch the player's files. The
// process's own folder stays where it was: relative paths of the command line (scripts,
// screenshots) keep meaning what the player meant.
std::filesystem::path PlayFolder(const Options& o) {
  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  if (current.empty()) return ".";
  if (o.headless) return current;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (exe.empty()) return current;
  return tw::ChoosePlayFolder(current, exe);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return kUsageExitCode;
  if (options->request == Request::Help) {
    std::cout << "Tidewolf, a submarine action and strategy game.\n"
              << tw::kUsage << "Keys of the window:\n"
              << tw::kHostKeys;
    return 0;
  }
  if (options->request == Request::Version) {
    std::cout << "tidewolf " TW_VERSION "\n";
    return 0;
  }
  try {
    tw::DataFolder folder(PlayFolder(*options));
    if (const std::string wrong = OutputOverGameFile(*options, folder); !wrong.empty()) {
      std::cerr << "tidewolf: " << wrong << '\n';
      return kUsageExitCode;
    }
    std::vector<tw::ScriptCommand> script;
    if (options->headless) script = tw::LoadScript(options->script);
    tw::RunOptions run;
    run.seed = RunSeed(*options, script);
    tw::Game* game = nullptr;
    RunSettings settings(*options);
    std::unique_ptr<tw::Host> host =
        MakeHost(*options, std::move(script), run.seed.value_or(0), game, settings);
    auto session = std::make_unique<tw::Game>(*host, std::move(folder));
    session->soundFont = settings.SoundFont();
    game = session.get();
    const int code = tw::RunGame(*session, run);
    game = nullptr;
    return code;
  } catch (const tw::ScriptError& e) {
    std::cerr << e.what() << '\n';
    return kUsageExitCode;
  } catch (const std::exception& e) {
    std::cerr << "tidewolf: " << e.what() << '\n';
    return kHostFailedExitCode;
  }
}

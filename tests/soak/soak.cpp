// The monkey soak: the whole game, run headless on a virtual clock for a given length of game
// time by a monkey that clicks, moves and presses keys at random, run after run of the program.
// It passes when nothing crashed, hung or stopped the game, and prints which screens it reached
// and how often. The sanitized build adds leaks, undefined behaviour and bad memory to what
// fails it.
//
//   tidewolf_soak --seconds N --seed S [--invulnerable] [--data DIR] [--shots DIR] [--trace]
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// AddressSanitizer as GCC and clang 14 each say it is on.
#if defined(__SANITIZE_ADDRESS__)
#define TW_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_SOAK_ASAN 1
#endif
#endif
#if defined(TW_SOAK_ASAN)
#include <sanitizer/common_interface_defs.h>
#endif

#include "app/flow.h"
#include "base/data_folder.h"
#include "campaign/voyage_navigator.h"
#include "game/game.h"
#include "soak/monkey.h"
#include "soak/places.h"
#include "soak/soak_host.h"
#include "soak/watchdog.h"

namespace {

namespace fs = std::filesystem;
using tw::soak::Guide;
using tw::soak::Place;

// This program's own exit codes: 2 for bad arguments, 1 for a failed soak or an error in setting
// it up. The codes in monkey.h are for ending a run of the game inside it.
constexpr int kUsageExitCode = 2;
constexpr int kFailedExitCode = 1;
constexpr std::chrono::seconds kWatchdogLimit{60};

// What a sanitizer's report leaves out: the screen and the clock, and how to get there again.
const tw::soak::Monkey* gDying = nullptr;
const char* gReplay = "";

#if defined(TW_SOAK_ASAN)
// The sanitizer calls this without arguments, so the monkey and the replay line have to come from
// the globals above.
void SayWhereOnDeath() {
  if (!gDying) return;
  std::fprintf(stderr, "soak: died on the screen '%s' at %.3f s of game clock; replay with %s\n",
               std::string(tw::soak::PlaceName(gDying->Current())).c_str(),
               static_cast<double>(gDying->Clock()) / 1000.0, gReplay);
}
#endif

// Says where the monkey is if a sanitizer ends the program while it lives.
class DeathNote {
 public:
  // Keeps bare pointers to both arguments, so they must outlive the note, and the string must not
  // change meanwhile. A temporary string would leave gReplay dangling.
  DeathNote(const tw::soak::Monkey& monkey, const std::string& replay) {
    gDying = &monkey;
    gReplay = replay.c_str();
#if defined(TW_SOAK_ASAN)
    __sanitizer_set_death_callback(SayWhereOnDeath);
#endif
  }
  ~DeathNote() {
    // The callback stays registered, so a report that comes after the monkey is gone must find
    // null here.
    gDying = nullptr;
  }
  // The globals hold one note at a time; a copy's end would clear them while the first still
  // counts on them.
  DeathNote(const DeathNote&) = delete;
  DeathNote& operator=(const DeathNote&) = delete;
};

constexpr const char* kUsage =
    "usage: tidewolf_soak --seconds N --seed S [--invulnerable] [--data DIR] [--shots DIR] "
    "[--trace]\n"
    "  --seconds N     how long to play, in seconds of the game's clock\n"
    "  --seed S        the monkey's random seed (each run of the game is seeded from it)\n"
    "  --invulnerable  the monkey makes the submarine invulnerable with the game's key\n"
    "  --data DIR      the game's built data files (default: the build's)\n"
    "  --shots DIR     the first picture of every screen reached, as PNG files\n"
    "  --trace         every change of screen, with the clock\n";

struct Arguments {
  tw::soak::SoakOptions soak;
  fs::path data = TW_DATA_DIR;
};

// The whole text has to be a number that fits: "12x" stops before the x, "-1" is refused because
// an unsigned value takes no sign, and too large a number gives an error.
bool ParseNumber(std::string_view text, uint64_t& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::optional<Arguments> Parse(int argc, char** argv) {
  Arguments a;
  bool seconds = false, seed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // A missing or malformed value falls through to the last branch, so "--seed abc" is reported
    // as a bad '--seed'. The index moves on just when the value was used.
    if (arg == "--seconds" && hasValue && ParseNumber(argv[i + 1], a.soak.seconds)) {
      seconds = true;
      ++i;
    } else if (arg == "--seed" && hasValue && ParseNumber(argv[i + 1], a.soak.seed)) {
      seed = true;
      ++i;
    } else if (arg == "--invulnerable") {
      a.soak.invulnerable = true;
    } else if (arg == "--data" && hasValue) {
      a.data = argv[++i];
    } else if (arg == "--shots" && hasValue) {
      a.soak.shots = argv[++i];
    } else if (arg == "--trace") {
      a.soak.trace = true;
    } else {
      std::cerr << "tidewolf_soak: bad argument '" << arg << "'\n" << kUsage;
      return std::nullopt;
    }
  }
  // Tracked by flags, as SoakOptions has defaults for both and the values alone can't tell whether
  // they were given.
  if (!seconds || !seed) {
    std::cerr << "tidewolf_soak: --seconds and --seed are needed\n" << kUsage;
    return std::nullopt;
  }
  return a;
}

// A folder of its own to play in, filled with the data files, removed at the end.
class PlayFolder {
 public:
  // The process number and the seed in the name keep soaks running side by side out of each
  // other's folders. Anything left under that name is removed first. The copy is flat and expects
  // plain files in the data folder; an error throws, and main turns it into the failed exit code.
  PlayFolder(const fs::path& data, uint64_t seed) {
    dir_ = fs::temp_directory_path() /
           ("tidewolf-soak-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const fs::directory_entry& e : fs::directory_iterator(data)) {
      fs::copy_file(e.path(), dir_ / e.path().filename());
    }
  }
  ~PlayFolder() {
    // The form with an error code doesn't report a failed removal by throwing, which would end the
    // program from a destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  PlayFolder(const PlayFolder&) = delete;
  PlayFolder& operator=(const PlayFolder&) = delete;
  // The runs of a soak all get the same folder, so whatever one of them writes there is still
  // there for the next.
  tw::DataFolder Data() const { return tw::DataFolder(dir_); }

 private:
  fs::path dir_;
};

// Leaves out --data and --shots, which have to be added by hand if they were given, and adds
// --trace so that the replay shows the way to the failure.
std::string ReplayCommand(const Arguments& a) {
  return "tidewolf_soak --seconds " + std::to_string(a.soak.seconds) + " --seed " +
         std::to_string(a.soak.seed) + (a.soak.invulnerable ? " --invulnerable" : "") + " --trace";
}

constexpr std::string_view GuideName(Guide guide) {
  // There is no default, so a compiler can warn when a new Guide has no name here.
  switch (guide) {
    case Guide::InvulnerabilityKey:
      return "invulnerability key (Alt+V)";
    case Guide::EndQuestKey:
      return "end-quest key (Ctrl+F10)";
    case Guide::LegWonKey:
      return "leg-won key (!) in the control room";
    case Guide::CourseToPort:
      return "courses set for a port";
    case Guide::CourseToObjective:
      return "courses set for the final objective";
    case Guide::PortReached:
      return "ports reached on such a course";
    case Guide::ObjectiveReached:
      return "final objective reached on a voyage";
  }
  return "";
}

// Prints the totals of all runs together, as the monkey's tally is not cleared between them.
void Report(const Arguments& a, const tw::soak::Monkey& monkey, int runs, double realSeconds) {
  const tw::soak::Tally& t = monkey.Counts();
  std::printf("soak: %llu s of game clock, seed %llu, invulnerability %s: %s\n",
              static_cast<unsigned long long>(a.soak.seconds),
              static_cast<unsigned long long>(a.soak.seed), a.soak.invulnerable ? "on" : "off",
              monkey.Failure() ? "FAILED" : "passed");
  std::printf("  %.1f s of real time, %d runs of the game, %llu actions of the monkey\n",
              realSeconds, runs, static_cast<unsigned long long>(t.actions));
  std::printf("  %-34s %8s %10s\n", "screen", "reached", "clock s");
  std::string missing, unreachable;
  for (size_t i = 0; i < tw::soak::kPlaceCount; ++i) {
    const auto place = static_cast<Place>(i);
    const std::string name(tw::soak::PlaceName(place));
    std::printf("  %-34s %8llu %10.1f\n", name.c_str(),
                static_cast<unsigned long long>(t.arrivals[i]),
                static_cast<double>(t.millis[i]) / 1000.0);
    // Start-up and the exit are listed in the table but are not counted as missed.
    if (!tw::soak::IsScreen(place) || t.arrivals[i] != 0) continue;
    // Game over and the port's repair are listed apart in an invulnerable soak, so they don't look
    // like gaps in its reach.
    if (a.soak.invulnerable && !tw::soak::ReachableWhenInvulnerable(place)) {
      unreachable += " " + name + ",";
    } else {
      missing += "\n    " + name;
    }
  }
  std::printf("  not reached:%s\n", missing.empty() ? " none" : missing.c_str());
  if (!unreachable.empty()) {
    // Takes off the last comma; the check above matters, as pop_back on an empty string is
    // undefined.
    unreachable.pop_back();
    std::printf("  not reachable while invulnerable:%s\n", unreachable.c_str());
  }
  std::printf("  exits of the program, by the screen left:");
  for (size_t i = 0; i < tw::soak::kPlaceCount; ++i) {
    if (t.exitsFrom[i] == 0) continue;
    std::printf(" %s %llu,", std::string(tw::soak::PlaceName(static_cast<Place>(i))).c_str(),
                static_cast<unsigned long long>(t.exitsFrom[i]));
  }
  std::printf("\n  guided:\n");
  for (size_t i = 0; i < tw::soak::kGuideCount; ++i) {
    std::printf("    %-44s %llu\n", std::string(GuideName(static_cast<Guide>(i))).c_str(),
                static_cast<unsigned long long>(t.guided[i]));
  }
  if (monkey.Failure()) {
    std::printf("  FAILURE: %s\n  replay with %s\n", monkey.Failure()->c_str(),
                ReplayCommand(a).c_str());
  }
  std::fflush(stdout);
}

}  // namespace

// Sets up one host and one monkey for the whole soak, then starts the game afresh on them until
// the time is up or something fails. Later objects refer to earlier ones, so the order of the
// declarations matters: they are destroyed in reverse.
int main(int argc, char** argv) {
  const std::optional<Arguments> a = Parse(argc, argv);
  if (!a) return kUsageExitCode;
  const auto started = std::chrono::steady_clock::now();
  try {
    if (!a->soak.shots.empty()) fs::create_directories(a->soak.shots);
    PlayFolder folder(a->data, a->soak.seed);
    tw::test::Navigator navigator(folder.Data());
    const std::string replay = ReplayCommand(*a);
    tw::soak::SoakHost host;
    tw::soak::Monkey monkey(host, a->soak, navigator);
    // The hooks hold the monkey by reference, and it learns of passes through them alone.
    host.onPass = [&monkey] { monkey.OnPass(); };
    host.nextInputAt = [&monkey] { return monkey.NextWake(); };
    host.beforeIdle = [&monkey] { monkey.Look(); };
    const DeathNote note(monkey, replay);
    // First, so that the log of a run that dies says how to run it again.
    std::printf("soak: %s\n", replay.c_str());
    std::fflush(stdout);
    // Progress is judged by the number of passes. The text is asked for from the watchdog's
    // thread, so it uses nothing but the monkey's atomic screen and strings that don't change.
    // Declared last, the watchdog ends before anything its callbacks refer to.
    tw::soak::Watchdog watchdog(
        kWatchdogLimit, [&host] { return host.Passes(); },
        [&monkey, &replay] {
          return "on the screen '" + std::string(tw::soak::PlaceName(monkey.Current())) +
                 "'; replay with " + replay;
        });
    int runs = 0;
    // A game that exits by itself with code 0 is simply started again, so one soak covers many
    // runs.
    while (!monkey.TimeUp() && !monkey.Failure()) {
      host.StartAgain();
      // Every third run makes the music's samples too, as a window does; the others only keep
      // its time, as a scripted run does.
      host.Listen(runs % 3 == 0);
      // A new Game each time, so no state in memory passes from run to run. StartRun must follow
      // before the game's first pass, as the monkey still points at the last one.
      auto game = std::make_unique<tw::Game>(host, folder.Data());
      monkey.StartRun(*game);
      tw::RunOptions run;
      // Seed 1 gives its runs 7919, 7920, 7921 and so on, and seed 2 starts at 15838, so
      // neighbouring seeds share no run until one has made 7919 of them.
      run.seed = static_cast<uint32_t>(a->soak.seed * 7919 + static_cast<uint64_t>(runs));
      ++runs;
      try {
        monkey.EndRun(tw::RunGame(*game, run));
      } catch (const std::exception& e) {
        // Caught inside the loop, so the report is still printed, with the screen and the time of
        // the throw.
        monkey.Fail(std::string("the game threw: ") + e.what());
      }
    }
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - started;
    Report(*a, monkey, runs, real.count());
    // The failure alone decides; screens not reached are reported but don't fail the soak.
    return monkey.Failure() ? kFailedExitCode : 0;
  } catch (const std::exception& e) {
    std::cerr << "tidewolf_soak: " << e.what() << '\n';
    return kFailedExitCode;
  }
}

// The program: picks a host from the command line and, until the game's start-up flow is in,
// shows the screen model working (the 256 default colours) until Escape or the host says stop.
#include <charconv>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/screen.h"
#include "host/host.h"
#include "host/script.h"

namespace {

constexpr int kUsageExitCode = 2;
constexpr int kHostFailedExitCode = 1;
constexpr uint8_t kEscape = 27;

constexpr const char* kUsage =
    "usage: tidewolf [--headless --script FILE [--no-mouse]] [--seed N]\n"
    "  --headless       run without a window, the clock and input coming from the script\n"
    "  --script FILE    the script of a headless run\n"
    "  --no-mouse       a headless run without a pointer\n"
    "  --seed N         the random seed (a whole number)\n";

struct Options {
  bool headless = false;
  std::string script;
  bool noMouse = false;
  std::optional<long long> seed;
};

bool ParseWholeNumber(std::string_view text, long long& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// nullopt, with the reason on stderr, when the arguments make no sense together.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  auto fail = [](const std::string& why) -> std::optional<Options> {
    std::cerr << "tidewolf: " << why << '\n' << kUsage;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--no-mouse") {
      o.noMouse = true;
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
  if (o.headless && o.script.empty()) return fail("--headless needs --script FILE");
  if (!o.headless && !o.script.empty()) return fail("--script works only with --headless");
  if (!o.headless && o.noMouse) return fail("--no-mouse works only with --headless");
  return o;
}

std::unique_ptr<tw::Host> MakeHost(const Options& o) {
  if (!o.headless) return tw::MakeSdlHost();
  tw::HeadlessOptions headless;
  headless.scriptPath = o.script;
  headless.pointerPresent = !o.noMouse;
  return tw::MakeHeadlessHost(headless);
}

// The 256 colours as a 16 x 16 grid of boxes, cells 13 x 11 pixels (square on a 4:3 screen).
void DrawColourGrid(tw::Screen& s) {
  constexpr int kCellW = 13;
  constexpr int kCellH = 11;
  constexpr int kLeft = (320 - 16 * kCellW) / 2;
  constexpr int kTop = 12;
  for (int colour = 0; colour < 256; ++colour) {
    const int x = kLeft + (colour % 16) * kCellW;
    const int y = kTop + (colour / 16) * kCellH;
    tw::FillBox(s, x, y, x + kCellW - 1, y + kCellH - 1, colour);
  }
  tw::DrawBox(s, kLeft - 1, kTop - 1, kLeft + 16 * kCellW, kTop + 16 * kCellH, 15);
}

void DrawDemo(tw::Screen& s) {
  tw::SetMode(s, 13);
  DrawColourGrid(s);
  tw::SetTextColor(s, 15);
  tw::LocateText(s, 1, 17);
  tw::PrintText(s, "Tidewolf", false);
  tw::LocateText(s, 25, 12);
  tw::PrintText(s, "Escape leaves", false);
}

int RunDemo(tw::Host& host) {
  tw::Screen screen;
  DrawDemo(screen);
  host.AttachScreen(&screen);
  host.ShowPointer(true);
  for (;;) {
    host.Pass();
    if (std::optional<int> code = host.QuitRequested()) return *code;
    while (std::optional<tw::KeyPress> key = host.NextKey()) {
      if (key->character == kEscape) return 0;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return kUsageExitCode;
  try {
    std::unique_ptr<tw::Host> host = MakeHost(*options);
    return RunDemo(*host);
  } catch (const tw::ScriptError& e) {
    std::cerr << e.what() << '\n';
    return kUsageExitCode;
  } catch (const std::exception& e) {
    std::cerr << "tidewolf: " << e.what() << '\n';
    return kHostFailedExitCode;
  }
}

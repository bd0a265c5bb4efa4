// Parsing of headless scripts into timed commands.
#include "host/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/real_text.h"
#include "base/rounding.h"
#include "host/pc_keys.h"

namespace tw {

namespace {

// Larger files are not scripts anyone wrote; refusing them keeps a wrong path from a long stall.
constexpr size_t kMaxScriptBytes = 16 << 20;

// Closes the descriptor on every way out of LoadScript, the throwing ones included. It is made
// only after open has succeeded, so it never holds -1.
struct ClosedAtEnd {
  int fd;
  ~ClosedAtEnd() { ::close(fd); }
};

std::string Reason(int error) {
  return std::strerror(error);
}

ScriptError TooLarge(const std::string& path) {
  return ScriptError(path, 0, "the script is larger than 16 MiB");
}
// Keeps the conversion to whole milliseconds in range: at most 1e9, whereas 32 digits of input
// could exceed a uint64_t.
constexpr double kMaxWaitSeconds = 1e6;
constexpr uint64_t kClickHoldMillis = 100;

// The carriage return counts as blank so that lines ending in CR LF parse like the others. The
// newline is absent because ParseScript has already split on it.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A '#' inside a word stays: "shot a#1.png" keeps its name, while "shot a #1.png" is cut to "shot
// a ".
std::string_view StripComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// The words are views into s, valid only as long as its text. Runs of blanks separate words once
// and yield no empty ones.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// Plain decimals only ("12", "0.25", ".5"): no signs, exponents or words like "inf".
std::optional<double> ParseDecimal(std::string_view s) {
  if (s.empty() || s.size() > 32) return std::nullopt;
  int digits = 0;
  int points = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  // Refuses a lone "." and "1.2.3", which the loop above lets through.
  if (digits == 0 || points > 1) return std::nullopt;
  return ReadReal(s);
}

// Handles one line: Parse picks the handler, which appends one or more simple commands to the
// shared list or throws. A "type" that fails halfway leaves some keys in the list, but the
// exception discards the whole list in ParseScript.
class LineParser {
 public:
  LineParser(const std::string& script, int line, std::vector<ScriptCommand>& out)
      : script_(script), line_(line), out_(out) {}

  void Parse(std::string_view command, std::string_view argument) {
    if (command == "wait") return Wait(argument);
    if (command == "key") return Key(argument);
    if (command == "type") return Type(argument);
    if (command == "move") return Move(argument);
    if (command == "click") return Click(argument);
    if (command == "press") return Button(argument, ScriptAction::Press, ScriptAction::PressRight);
    if (command == "release") {
      return Button(argument, ScriptAction::Release, ScriptAction::ReleaseRight);
    }
    if (command == "shot") return File(argument, ScriptAction::Shot);
    if (command == "text") return File(argument, ScriptAction::Text);
    if (command == "state") return File(argument, ScriptAction::State);
    if (command == "seed") return Seed(argument);
    if (command == "keycode") return KeyCode(argument);
    Fail("unknown command '" + std::string(command) + "'");
  }

 private:
  // Being noreturn, it lets the handlers use an optional's value straight after testing it, with
  // no else branch.
  [[noreturn]] void Fail(const std::string& message) const {
    throw ScriptError(script_, line_, message);
  }

  // The reference holds only until the next Add, which may move the vector's storage, so callers
  // fill in their fields at once.
  ScriptCommand& Add(ScriptAction action) {
    ScriptCommand& c = out_.emplace_back();
    c.action = action;
    c.line = line_;
    return c;
  }

  void AddWait(uint64_t millis) { Add(ScriptAction::Wait).millis = millis; }

  void AddKey(const KeyPress& key) { Add(ScriptAction::Key).key = key; }

  void AddMove(int x, int y) {
    ScriptCommand& c = Add(ScriptAction::Move);
    c.x = x;
    c.y = y;
  }

  void Wait(std::string_view argument) {
    std::optional<double> seconds = ParseDecimal(argument);
    if (!seconds) Fail("wait needs a number of seconds, not '" + std::string(argument) + "'");
    if (*seconds > kMaxWaitSeconds) Fail("wait of more than 1000000 seconds");
    // For "0.25" this gives 250 ms; a wait that rounds to 0 is still stored.
    AddWait(static_cast<uint64_t>(RoundHalfEven(*seconds * 1000.0)));
  }

  void Key(std::string_view argument) {
    if (argument.empty()) Fail("key needs a key");
    std::optional<KeyPress> key = ParseKeyName(argument);
    if (!key) Fail("unknown key '" + std::string(argument) + "'");
    AddKey(*key);
  }

  void Type(std::string_view argument) {
    if (argument.empty()) Fail("type needs some text");
    for (char c : argument) {
      std::optional<KeyPress> key = KeyForCharacter(c);
      // The mask turns a negative char into its byte value, so -23 is reported as 233.
      if (!key) Fail("no key types the character code " + std::to_string(int{c} & 0xFF));
      AddKey(*key);
    }
  }

  // Screen pixel coordinates to driver units; x may be a half pixel, y may not.
  std::pair<int, int> Point(std::string_view command, std::string_view argument) const {
    std::vector<std::string_view> words = Words(argument);
    if (words.size() != 2) Fail(std::string(command) + " needs X and Y");
    std::optional<double> x = ParseDecimal(words[0]);
    std::optional<double> y = ParseDecimal(words[1]);
    // Doubling turns half pixels into whole units: 12.5 becomes 25 and passes, 12.25 becomes 24.5
    // and fails. No test for negative values is needed, as ParseDecimal accepts no sign.
    if (!x || *x > 319.5 || std::floor(*x * 2) != *x * 2) {
      Fail("X must be 0..319.5 in steps of 0.5, not '" + std::string(words[0]) + "'");
    }
    if (!y || *y > 199 || std::floor(*y) != *y) {
      Fail("Y must be a whole number 0..199, not '" + std::string(words[1]) + "'");
    }
    return {static_cast<int>(*x * 2), static_cast<int>(*y)};
  }

  void Move(std::string_view argument) {
    auto [x, y] = Point("move", argument);
    AddMove(x, y);
  }

  // Stored as four commands: move, left press, wait, left release. The wait makes clock time pass
  // between the button going down and coming up.
  void Click(std::string_view argument) {
    auto [x, y] = Point("click", argument);
    AddMove(x, y);
    Add(ScriptAction::Press);
    AddWait(kClickHoldMillis);
    Add(ScriptAction::Release);
  }

  void Button(std::string_view argument, ScriptAction left, ScriptAction right) {
    if (argument.empty() || argument == "left") {
      Add(left);
    } else if (argument == "right") {
      Add(right);
    } else {
      Fail("the button is 'left' or 'right', not '" + std::string(argument) + "'");
    }
  }

  // The seed describes the whole run, so it comes before everything it would affect.
  void Seed(std::string_view argument) {
    // This also refuses a second seed. ScriptSeed relies on it when it looks at the first command
    // alone.
    if (!out_.empty()) Fail("seed must come before every other command");
    std::optional<uint64_t> seed = WholeNumber(argument, UINT32_MAX);
    if (!seed) Fail("seed needs a whole number 0..4294967295, not '" + std::string(argument) + "'");
    Add(ScriptAction::Seed).seed = static_cast<uint32_t>(*seed);
  }

  void KeyCode(std::string_view argument) {
    std::vector<std::string_view> words = Words(argument);
    if (words.size() != 2 && words.size() != 3) Fail("keycode needs C S [F]");
    std::optional<uint64_t> character = WholeNumber(words[0], 255);
    std::optional<uint64_t> scan = WholeNumber(words[1], 255);
    // Without F the shift state is 0; an F that does not parse leaves the optional empty and is
    // refused below.
    std::optional<uint64_t> shifts = words.size() == 3 ? WholeNumber(words[2], 255) : 0;
    if (!character || !scan) Fail("keycode's codes are whole numbers 0..255");
    // Any bit outside Ctrl and Alt is refused: 12 leaves 0 after the mask, 13 leaves 1.
    if (!shifts || (*shifts & ~uint64_t{kShiftCtrl | kShiftAlt}) != 0) {
      Fail("keycode's shift state is 0, 4 (Ctrl), 8 (Alt) or 12");
    }
    AddKey(KeyPress{static_cast<uint8_t>(*character), static_cast<uint8_t>(*scan),
                    static_cast<uint8_t>(*shifts)});
  }

  // Ten characters are enough for 4294967295 and cannot overflow the 64-bit value. from_chars
  // stops at the first character that is not a digit, so the end test is what refuses "12x".
  static std::optional<uint64_t> WholeNumber(std::string_view text, uint64_t most) {
    uint64_t value = 0;
    if (text.empty() || text.size() > 10) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > most) {
      return std::nullopt;
    }
    return value;
  }

  // The rest of the line is the name, so it may contain blanks and needs no quotes.
  void File(std::string_view argument, ScriptAction action) {
    if (argument.empty()) Fail("a file name is needed");
    Add(action).path = std::string(argument);
  }

  // Both references belong to the ParseScript call under way; the parser must not outlive it.
  const std::string& script_;
  int line_;
  std::vector<ScriptCommand>& out_;
};

}  // namespace

ScriptError::ScriptError(const std::string& script, int line, const std::string& message)
    : std::runtime_error(ScriptMessage(script, line, message)), line_(line) {}

std::string ScriptMessage(const std::string& script, int line, const std::string& message) {
  if (line <= 0) return script + ": " + message;
  return script + ":" + std::to_string(line) + ": " + message;
}

std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& scriptName) {
  std::vector<ScriptCommand> commands;
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank lines are skipped, so that messages give the line's real place in the
    // text.
    ++lineNumber;
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline uses up all the text. The case needs its own branch because
    // npos + 1 wraps to 0, which would remove nothing and loop for ever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    // The comment goes first, so that the blanks before it are trimmed as well.
    line = Trim(StripComment(line));
    if (line.empty()) continue;
    size_t split = 0;
    while (split < line.size() && !IsBlank(line[split])) ++split;
    // "move 12.5 7" splits into "move" and "12.5 7" and is stored as x 25, y 7. A command alone on
    // its line gets an empty argument, and the handler decides whether that will do.
    LineParser(scriptName, lineNumber, commands)
        .Parse(line.substr(0, split), Trim(line.substr(split)));
  }
  return commands;
}

std::vector<ScriptCommand> LoadScript(const std::string& path) {
  // Opened as it is given, so a pipe (--script <(...), /dev/stdin) is read to its end.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ScriptError(path, 0, std::string("cannot open the script: ") + Reason(errno));
  const ClosedAtEnd closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    throw ScriptError(path, 0, std::string("cannot read the script: ") + Reason(errno));
  }
  // Opening a folder for reading can succeed, so it has to be told apart here.
  if (S_ISDIR(info.st_mode)) throw ScriptError(path, 0, "the script is a folder, not a file");
  // Only a regular file has a size worth trusting in advance; for pipes the limit is enforced
  // while reading.
  if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > kMaxScriptBytes) {
    throw TooLarge(path);
  }
  std::string text;
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    // A signal interrupted the read before any data came; it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw ScriptError(path, 0, std::string("cannot read the script: ") + Reason(errno));
    if (got == 0) break;
    text.append(chunk, static_cast<size_t>(got));
    // Tested after each chunk, so an endless pipe is stopped at most one chunk past the limit.
    if (text.size() > kMaxScriptBytes) throw TooLarge(path);
  }
  return ParseScript(text, path);
}

std::optional<uint32_t> ScriptSeed(const std::vector<ScriptCommand>& commands) {
  if (commands.empty() || commands.front().action != ScriptAction::Seed) return std::nullopt;
  return commands.front().seed;
}

// A key without a script name falls back to its three numbers, in the order KeyCode reads them, so
// either form can be parsed again.
std::string KeyCommandText(const KeyPress& key) {
  const std::string name = KeyScriptName(key);
  if (!name.empty()) return "key " + name;
  return "keycode " + std::to_string(key.character) + " " + std::to_string(key.scan) + " " +
         std::to_string(key.shifts);
}

}  // namespace tw

// Parsing headless scripts: what each command becomes, and which line a mistake is blamed on.
#include "host/script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/pc_keys.h"
#include "host_test_files.h"

namespace tw {
namespace {

// A compact view of a command for comparing against expectations.
std::string Describe(const ScriptCommand& c) {
  // Each action prints just the fields it uses, so a table row need not mention the others.
  switch (c.action) {
    case ScriptAction::Wait:
      return "wait " + std::to_string(c.millis);
    case ScriptAction::Key:
      return "key " + std::to_string(c.key.character) + "/" + std::to_string(c.key.scan) + "/" +
             std::to_string(c.key.shifts);
    case ScriptAction::Move:
      // Both print as stored: x counts half columns, so "move 10.5 20" shows as 21 and 20, while y
      // counts whole rows.
      return "move " + std::to_string(c.x) + " " + std::to_string(c.y);
    case ScriptAction::Press:
      return "press";
    case ScriptAction::Release:
      return "release";
    case ScriptAction::PressRight:
      return "press right";
    case ScriptAction::ReleaseRight:
      return "release right";
    case ScriptAction::Shot:
      return "shot " + c.path;
    case ScriptAction::Text:
      return "text " + c.path;
    case ScriptAction::State:
      return "state " + c.path;
    case ScriptAction::Seed:
      return "seed " + std::to_string(c.seed);
  }
  return "?";
}

// The "s" is the script name used in error messages. A ScriptError is not caught here, so a good
// line that is refused fails its test.
std::vector<std::string> Parsed(const std::string& text) {
  std::vector<std::string> out;
  for (const ScriptCommand& c : ParseScript(text, "s")) out.push_back(Describe(c));
  return out;
}

// One line may become no command, one or several, hence the list.
struct GoodLine {
  std::string text;
  std::vector<std::string> commands;
};

TEST(ScriptParseTest, GoodLinesBecomeTheirCommands) {
  // A '#' that begins a word starts a comment, but the one inside "a#b" is typed. A click becomes
  // four commands, with 100 ms between press and release so that the button is held for a while.
  // Keys print as character/scan/shifts, where 4 is Ctrl and 8 is Alt, so "keycode 255 255 12"
  // holds both. The largest seed is 4294967295, the top of 32 bits.
  const std::vector<GoodLine> cases = {
      {"wait 1", {"wait 1000"}},
      {"wait 0.25", {"wait 250"}},
      {"wait .5", {"wait 500"}},
      {"wait 0", {"wait 0"}},
      {"wait 0.0004", {"wait 0"}},  // to the nearest millisecond
      {"wait 0.0006", {"wait 1"}},
      {"key a", {"key 97/30/0"}},
      {"key Alt+V", {"key 0/47/8"}},
      {"key Ctrl+F10", {"key 0/68/4"}},
      {"type Hi!", {"key 72/35/0", "key 105/23/0", "key 33/2/0"}},
      {"type a b", {"key 97/30/0", "key 32/57/0", "key 98/48/0"}},
      {"type a#b", {"key 97/30/0", "key 35/4/0", "key 98/48/0"}},
      {"move 0 0", {"move 0 0"}},
      {"move 10.5 20", {"move 21 20"}},
      {"move 319.5 199", {"move 639 199"}},
      {"click 160 100", {"move 320 100", "press", "wait 100", "release"}},
      {"press", {"press"}},
      {"press left", {"press"}},
      {"release", {"release"}},
      {"press right", {"press right"}},
      {"release right", {"release right"}},
      {"shot out.png", {"shot out.png"}},
      {"text my grid.txt", {"text my grid.txt"}},
      {"state run.json", {"state run.json"}},
      {"  wait\t2  ", {"wait 2000"}},
      {"wait 1 # a second", {"wait 1000"}},
      {"# only a comment", {}},
      {"#wait 1", {}},
      {"", {}},
      {"   \t ", {}},
      {"key a\r", {"key 97/30/0"}},
      {"seed 7\nkey a", {"seed 7", "key 97/30/0"}},
      {"seed 4294967295", {"seed 4294967295"}},
      {"keycode 55 71", {"key 55/71/0"}},
      {"keycode 0 47 8", {"key 0/47/8"}},
      {"keycode 255 255 12", {"key 255/255/12"}},
  };
  for (const GoodLine& c : cases) {
    EXPECT_EQ(Parsed(c.text), c.commands) << c.text;
  }
}

TEST(ScriptParseTest, CommandsKeepTheirLineNumbers) {
  std::vector<ScriptCommand> commands = ParseScript("# start\n\nkey a\r\nclick 1 2\n", "s");
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[0].line, 3);
  for (size_t i = 1; i < commands.size(); ++i) EXPECT_EQ(commands[i].line, 4);
}

// Lines count from 1, as in the message; 0 is kept for errors that belong to no line.
struct BadScript {
  std::string text;
  int line;
  std::string message;  // a part of it
};

TEST(ScriptParseTest, BadLinesNameTheirLine) {
  // Command names are case-sensitive and numbers are plain decimals, so "1e3" and "inf" are
  // refused. X must be a half or whole column below 320, Y a whole row below 200. The accented
  // letter is two bytes in UTF-8 and the first, 195, is the one reported. A shift state of 1 is
  // refused, although 4, 8 and 12 pass above. A seed must come before any other command, even
  // another seed.
  const std::vector<BadScript> cases = {
      {"jump 3", 1, "unknown command 'jump'"},
      {"wait 1\n\n# fine\nWait 1", 4, "unknown command 'Wait'"},
      {"wait", 1, "wait needs"},
      {"wait -1", 1, "wait needs"},
      {"wait 1e3", 1, "wait needs"},
      {"wait 1.2.3", 1, "wait needs"},
      {"wait 1 2", 1, "wait needs"},
      {"wait inf", 1, "wait needs"},
      {"wait 1000001", 1, "more than"},
      {"key", 1, "key needs"},
      {"key Foo", 1, "unknown key 'Foo'"},
      {"key #", 1, "key needs"},  // the '#' starts a comment
      {"type", 1, "type needs"},
      {"type caf\xc3\xa9", 1, "no key types the character code 195"},
      {"move 10", 1, "needs X and Y"},
      {"move 1 2 3", 1, "needs X and Y"},
      {"move 320 0", 1, "X must be"},
      {"move 10.25 0", 1, "X must be"},
      {"move -1 0", 1, "X must be"},
      {"move 0 200", 1, "Y must be"},
      {"move 0 1.5", 1, "Y must be"},
      {"click 5", 1, "click needs X and Y"},
      {"press middle", 1, "'left' or 'right'"},
      {"release both", 1, "'left' or 'right'"},
      {"shot", 1, "file name"},
      {"text   # no name", 1, "file name"},
      {"key a\nkey b\nkey c\nkey dd", 4, "unknown key"},
      {"wait 1\nseed 7", 2, "seed must come before"},
      {"seed 1\nseed 2", 2, "seed must come before"},
      {"seed", 1, "seed needs"},
      {"seed -1", 1, "seed needs"},
      {"seed 4294967296", 1, "seed needs"},
      {"seed 7x", 1, "seed needs"},
      {"keycode 1", 1, "keycode needs"},
      {"keycode 1 2 3 4", 1, "keycode needs"},
      {"keycode 256 1", 1, "0..255"},
      {"keycode a 1", 1, "0..255"},
      {"keycode 1 2 1", 1, "shift state"},
  };
  for (const BadScript& c : cases) {
    try {
      ParseScript(c.text, "s.txt");
      // Reached only when nothing was thrown. It records the failure without stopping, so the
      // remaining rows still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so this tests that the
      // message begins with the name and line.
      EXPECT_EQ(what.rfind("s.txt:" + std::to_string(c.line) + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST(ScriptParseTest, AScriptThatCannotBeReadIsAnErrorOfNoLine) {
  test::TempDir dir;
  for (const std::string& path :
       std::vector<std::string>{(dir / "missing.txt").string(), dir.path().string()}) {
    try {
      LoadScript(path);
      ADD_FAILURE() << "loaded " << path;
    } catch (const ScriptError& e) {
      // Nothing was parsed, so there is no line to blame, and the message goes from the path
      // straight to the reason.
      EXPECT_EQ(e.line(), 0);
      EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
    }
  }
}

// A script piped in (--script <(...)) has no size to ask for up front: it is read to its end.
TEST(ScriptParseTest, AScriptIsReadFromAPipe) {
  test::TempDir dir;
  const std::string pipe = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening a pipe blocks until the other end is opened as well, so the writing has to happen on a
  // second thread while LoadScript reads on this one.
  std::thread writer([&pipe] { std::ofstream(pipe) << "key a\nwait 1\nshot x.png\n"; });
  std::vector<ScriptCommand> commands;
  // Catches an exception here, because leaving the test before the join would destroy a running
  // thread and end the whole process.
  EXPECT_NO_THROW(commands = LoadScript(pipe));
  writer.join();
  EXPECT_EQ(commands.size(), 3u);
}

TEST(ScriptParseTest, ARefusedScriptSaysWhy) {
  test::TempDir dir;
  // One byte over the limit of 16 * 1048576 = 16777216. It is one long comment and would parse as
  // an empty script, so size is the only reason to refuse it.
  const std::string big = dir.Write("big.txt", std::string((16 << 20) + 1, '#'));
  struct Case {
    std::string path;
    const char* reason;
  };
  // /dev/zero never ends and reports no useful size, so the limit has to be applied while reading;
  // a check of the file size beforehand would not stop it.
  const Case cases[] = {
      {(dir / "missing.txt").string(), "cannot open the script: No such file or directory"},
      {dir.path().string(), "the script is a folder, not a file"},
      {big, "the script is larger than 16 MiB"},
      {"/dev/zero", "the script is larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    try {
      LoadScript(c.path);
      ADD_FAILURE() << "loaded " << c.path;
    } catch (const ScriptError& e) {
      // The whole text is compared, which also shows that no line number slips in.
      EXPECT_EQ(std::string(e.what()), c.path + ": " + c.reason);
    }
  }
}

TEST(ScriptParseTest, AFileIsParsedWhole) {
  test::TempDir dir;
  const std::string path = dir.Write("s.txt", "key a\nwait 1\nshot x.png\n");
  EXPECT_EQ(LoadScript(path).size(), 3u);
  const std::string bad = dir.Write("bad.txt", "key a\nwait 1\nnope\n");
  try {
    LoadScript(bad);
    ADD_FAILURE() << "loaded a bad script";
  } catch (const ScriptError& e) {
    // The path passed to LoadScript becomes the script's name in the message, followed by the line
    // of the mistake.
    EXPECT_EQ(std::string(e.what()), bad + ":3: unknown command 'nope'");
  }
}

// A recording writes each key as a script line; read back, the line must give the very press the
// keyboard made, for every key with every Shift, Ctrl, Alt, Caps Lock and Num Lock state.
TEST(ScriptParseTest, EveryKeyPressIsWrittenAsALineThatGivesItBack) {
  for (int k = 0; k < static_cast<int>(PcKey::Count); ++k) {
    // Five on-off modifiers give 2^5 = 32 combinations, one bit for each. The braces below fill
    // KeyModifiers by position, so its field order matters: mods 5, for instance, sets the first
    // and third.
    for (int mods = 0; mods < 32; ++mods) {
      const KeyModifiers m{(mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0, (mods & 8) != 0,
                           (mods & 16) != 0};
      const KeyPress press = PcKeyPress(static_cast<PcKey>(k), m);
      const std::string line = KeyCommandText(press);
      const std::vector<ScriptCommand> read = ParseScript(line, "s");
      // A press must fit on one line as one command; this also guards the read of read[0].
      ASSERT_EQ(read.size(), 1u) << line;
      EXPECT_EQ(read[0].key, press) << line << " (key " << k << ", modifiers " << mods << ")";
    }
  }
  EXPECT_EQ(KeyCommandText(PcKeyPress(PcKey::Escape, {})), "key Escape");
  // Written as Shift+3, because "key #" would read as a key command followed by a comment and be
  // refused. Other characters, such as Y below, stand for themselves.
  EXPECT_EQ(KeyCommandText(*KeyForCharacter('#')), "key Shift+3");
  EXPECT_EQ(KeyCommandText(*KeyForCharacter('Y')), "key Y");
}

TEST(ScriptParseTest, TheSeedIsTheFirstCommandsOnly) {
  EXPECT_EQ(ScriptSeed(ParseScript("seed 12\nwait 1\n", "s")), 12u);
  // No seed is an empty result, which keeps it distinct from a script that asks for seed 0.
  EXPECT_EQ(ScriptSeed(ParseScript("wait 1\n", "s")), std::nullopt);
  // An empty script has no first command to look at and must give the same answer.
  EXPECT_EQ(ScriptSeed({}), std::nullopt);
}

}  // namespace
}  // namespace tw

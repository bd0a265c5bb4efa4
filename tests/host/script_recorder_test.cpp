// The recording of a session: the seed, then the input at its clock times as the script
// language writes it, ending with a wait to the session's last pass.
#include "host/script_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/pc_keys.h"
#include "host_test_files.h"

namespace tw {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines after the comment at the top.
std::string Commands(const std::string& path) {
  const std::string text = Contents(path);
  return text.substr(text.find("seed"));
}

TEST(ScriptRecorderTest, WritesTheInputAtItsTimesAndEndsAtTheLastPass) {
  test::TempDir dir;
  const std::string path = (dir / "session.script").string();
  {
    ScriptRecorder recorder(path, 1234);
    recorder.Pointer(0, PointerSample{});  // where every run begins: nothing to say
    recorder.Key(0, *KeyForCharacter('a'));
    recorder.Pointer(250, PointerSample{21, 20, false, false});
    recorder.Pointer(251, PointerSample{21, 20, true, false});
    recorder.Pointer(1251, PointerSample{640 - 1, 199, false, true});
    recorder.Key(1251, PcKeyPress(PcKey::F12, {}));
    recorder.Finish(3000);
    recorder.Key(4000, *KeyForCharacter('b'));  // after the end: not written
  }
  EXPECT_EQ(Commands(path),
            "seed 1234\n"
            "key a\n"
            "wait 0.250\n"
            "move 10.5 20\n"
            "wait 0.001\n"
            "press\n"
            "wait 1.000\n"
            "move 319.5 199\n"
            "release\n"
            "press right\n"
            "key F12\n"
            "wait 1.749\n");
}

TEST(ScriptRecorderTest, AFileThatCannotBeWrittenIsAnError) {
  test::TempDir dir;
  EXPECT_THROW(ScriptRecorder((dir / "no" / "such" / "folder.script").string(), 1),
               std::runtime_error);
}

}  // namespace
}  // namespace tw

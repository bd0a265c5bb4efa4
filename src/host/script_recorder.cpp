/*
 * Turns live input into script lines that ParseScript can read back. Key and Pointer first let At
 * write the time passed since the last recorded moment, then write the input itself, so inputs at
 * the same millisecond share one wait. Times are expected in rising order, and Finish closes the
 * recording for good.
 */
#include "host/script_recorder.h"

#include <stdexcept>

#include "host/script.h"

namespace tw {

namespace {

// Driver units back to the script's pixels: x in half pixels.
std::string PixelText(int x, int y) {
  // The reverse of the parser's doubling: 25 and 7 give "12.5 7".
  std::string text = std::to_string(x / 2);
  if (x % 2 != 0) text += ".5";
  return text + " " + std::to_string(y);
}

std::string SecondsText(uint64_t millis) {
  std::string fraction = std::to_string(millis % 1000);
  // Pads to three digits: 1050 ms must read "1.050", since "1.50" would be 1500 ms.
  fraction.insert(0, 3 - fraction.size(), '0');
  return std::to_string(millis / 1000) + "." + fraction;
}

}  // namespace

ScriptRecorder::ScriptRecorder(const std::string& path, uint32_t seed)
    : out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) throw std::runtime_error("cannot write the recording to " + path);
  Write("# A session recorded by tidewolf --record: replay it with");
  Write("#   tidewolf --headless --script THIS-FILE");
  Write("# in a folder holding the same data files and saved quest the session started with.");
  // The parser wants the seed before any other command; the comment lines above do not count.
  Write("seed " + std::to_string(seed));
}

ScriptRecorder::~ScriptRecorder() {
  // Finishing at the time already reached adds no wait.
  Finish(at_);
}

void ScriptRecorder::Key(uint64_t now, const KeyPress& key) {
  if (finished_) return;
  At(now);
  Write(KeyCommandText(key));
}

void ScriptRecorder::Pointer(uint64_t now, const PointerSample& p) {
  if (finished_) return;
  // The move is written before the buttons, so a press replays at the new position.
  if (p.x != pointer_.x || p.y != pointer_.y) {
    At(now);
    Write("move " + PixelText(p.x, p.y));
  }
  if (p.left != pointer_.left) {
    At(now);
    Write(p.left ? "press" : "release");
  }
  if (p.right != pointer_.right) {
    At(now);
    Write(p.right ? "press right" : "release right");
  }
  pointer_ = p;
}

void ScriptRecorder::Finish(uint64_t now) {
  if (finished_) return;
  At(now);
  finished_ = true;
  out_.flush();
}

void ScriptRecorder::At(uint64_t now) {
  // Also keeps the unsigned subtraction below from wrapping when a time is not later.
  if (now <= at_) return;
  Write("wait " + SecondsText(now - at_));
  at_ = now;
}

void ScriptRecorder::Write(const std::string& line) {
  out_ << line << '\n';
  out_.flush();
}

}  // namespace tw

// Writes what a session's player does as a headless script that replays it: the seed, then
// the input each pass brought, with the clock time between them as waits. A bug report is then
// a file. Lines are written as they happen, so a session that ends in a crash keeps its input.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "host/host.h"

namespace tw {

class ScriptRecorder {
 public:
  // Throws std::runtime_error when the file cannot be written.
  ScriptRecorder(const std::string& path, uint32_t seed);
  ~ScriptRecorder();
  ScriptRecorder(const ScriptRecorder&) = delete;
  ScriptRecorder& operator=(const ScriptRecorder&) = delete;

  // A key the host took at clock time `now` (before the pass moved the clock on); the keys the
  // window keeps for itself (F11, F12) are recorded too, as the headless host answers them alike.
  void Key(uint64_t now, const KeyPress& key);
  // The pointer as the game will read it after the input of clock time `now`: whatever changed
  // since the last call is recorded.
  void Pointer(uint64_t now, const PointerSample& pointer);
  // The session ends at clock time `now` (the window closed, or the game ended): a last wait
  // lets the replay run to the same pass. Later calls change nothing.
  void Finish(uint64_t now);

 private:
  void At(uint64_t now);
  void Write(const std::string& line);

  std::ofstream out_;
  uint64_t at_ = 0;  // the clock time the script has reached
  PointerSample pointer_;
  bool finished_ = false;
};

}  // namespace tw

// What the three hosts (the window, the page, the headless host) do alike: the pointer kept
// inside the driver's limits, the queue of keys, the keys a host keeps for itself (Alt+Enter,
// F9 and F10, F11, F12), the recording of the input, and the picture composed with the pointer over
// it. A host adds only what differs: where the input comes from, how the picture is shown, the
// sound.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/screen.h"
#include "host/host.h"
#include "host/window_math.h"

namespace tw {

class ScriptRecorder;

// The keys a host answers itself, whatever the game is doing.
enum class HostKey {
  Fullscreen,  // Alt+Enter (either Enter key)
  VolumeDown,  // F9 without Ctrl
  VolumeUp,    // F10 without Ctrl: Ctrl+F10 is the game's end-quest key
  Mute,        // F11: the sound off and on
  Screenshot,  // F12
};

// The host's key this press is, if it is one (F11 and F12 whatever the modifiers, F9 and F10
// with any but Ctrl).
std::optional<HostKey> HostKeyOf(const KeyPress& press);

// What became of a key press.
enum class KeyTaken {
  ByHostOnly,  // full screen, or a host key held down: neither the game nor a recording sees it
  Answered,    // F9, F10, F11 or F12 answered; recorded, as a replay answers it alike
  ForGame,     // recorded and queued for the game
};

// What a frame showed; a new frame is needed only when this differs.
struct FrameKey {
  const Screen* screen = nullptr;
  uint64_t generation = 0;
  bool pointerShown = false;
  Point2 pointer;  // driver units; left at 0, 0 while the pointer is hidden
  int outputWidth = 0;
  int outputHeight = 0;
  bool operator==(const FrameKey&) const = default;
};

FrameKey FrameKeyOf(const Screen* screen, bool pointerShown, Point2 pointer, int outputWidth,
                    int outputHeight);

// The screen's picture with the pointer drawn over it, as 0xFFRRGGBB pixels.
class FrameComposer {
 public:
  // The picture of key.screen (black 320x200 without one), its pixels converted into Rgb();
  // the picture returned keeps the colour indices, valid until the next call.
  Picture Compose(const FrameKey& key);
  std::vector<uint32_t>& Rgb() { return rgb_; }

 private:
  std::vector<uint8_t> scratch_;
  std::vector<uint32_t> rgb_;
};

// The base of the hosts: the screen attached, the pointer, the keys and the recording.
class HostCore : public Host {
 public:
  ~HostCore() override;

  void AttachScreen(const Screen* screen) override { screen_ = screen; }
  PointerSample Pointer() const override { return pointer_; }
  // Clamped to the screen, then to the driver's limits.
  void WarpPointer(int x, int y) override;
  void LimitPointer(const PointerLimits& limits) override;
  void ShowPointer(bool visible) override { pointerShown_ = visible; }
  std::optional<KeyPress> NextKey() override;

 protected:
  // What the host does for its keys; a key it has no action for goes to the game.
  struct HostKeyActions {
    std::function<void()> fullscreen;
    std::function<void()> mute;
    std::function<void()> screenshot;
    // F9 and F10: the volume moved by this step (kVolumeStep, negative for F9).
    std::function<void(int step)> volume;
  };
  explicit HostCore(HostKeyActions actions);

  const Screen* AttachedScreen() const { return screen_; }
  bool PointerShown() const { return pointerShown_; }
  FrameKey FrameKeyFor(int outputWidth, int outputHeight) const;

  // F12: the attached screen as it is shown, written as WriteScreenshot writes it (into
  // `started`, else `pictures`), the file named on standard output, or on standard error that
  // no folder took it. The file written; nullopt when none was, or without a screen.
  std::optional<std::filesystem::path> SaveScreenshot(
      const std::filesystem::path& started, const std::optional<std::filesystem::path>& pictures);

  // The pointer moved by the player or the script, to driver units: kept inside the limits.
  void MovePointer(Point2 driver);
  void SetLeftButton(bool down) { pointer_.left = down; }
  void SetRightButton(bool down) { pointer_.right = down; }

  // A key pressed at the clock's present millisecond; `repeat` when it is held down.
  KeyTaken TakeKey(const KeyPress& press, bool repeat = false);

  // From now on the input is written to `path` as a script that replays it (seed first);
  // throws std::runtime_error when the file cannot be written.
  void RecordTo(const std::string& path, uint32_t seed);
  // The pointer as the input of the present millisecond left it.
  void RecordPointer();
  // The session ends at the present millisecond (called by each host, before it goes).
  void FinishRecording();

 private:
  HostKeyActions actions_;
  const Screen* screen_ = nullptr;
  PointerSample pointer_;
  PointerLimits limits_;
  bool pointerShown_ = false;
  std::deque<KeyPress> keys_;
  std::unique_ptr<ScriptRecorder> recorder_;
};

}  // namespace tw

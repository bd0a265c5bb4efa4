// The game's one view of the machine it runs on: the screen shown, pointer and keys, the clock
// and the pass that paces every loop. Three hosts implement it on one core (host/host_core.h):
// the SDL window, the web page and the headless host. Nothing here names SDL; game code cannot
// tell which host it runs on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw {

struct Screen;
struct Picture;

// Shift-state bits, as the keyboard traps name them.
inline constexpr uint8_t kShiftCtrl = 4;
inline constexpr uint8_t kShiftAlt = 8;

// One key press as the PC keyboard reports it: a character code (0 for keys without one,
// such as the arrows and function keys, or Alt + a letter) and the key's scan code.
struct KeyPress {
  uint8_t character = 0;
  uint8_t scan = 0;
  uint8_t shifts = 0;  // kShiftCtrl | kShiftAlt
  bool operator==(const KeyPress&) const = default;
};

// The pointer as the host sees it, in the mouse driver's units: x 0..639 across the 320-pixel
// screen (two units a pixel), y 0..199.
struct PointerSample {
  int x = 320;
  int y = 100;
  bool left = false;
  bool right = false;
};

// The longest an idle pass waits: the clock moves on by at most this much in one.
inline constexpr uint64_t kLongestIdleMillis = 1000;

// Where an idle pass asked to wait until `untilMillis` at clock time `now` ends its wait, input
// aside: the clock then stands there and the pass does its work, moving it on by one.
inline uint64_t IdleWaitEnd(uint64_t now, uint64_t untilMillis) {
  const uint64_t longest = now + kLongestIdleMillis;
  return (untilMillis > longest ? longest : untilMillis) - 1;
}

// Sound is stereo frames of 16-bit samples, left then right, at this rate.
inline constexpr int kAudioRate = 44100;

// What the host pulls sound from. The window host calls Render from its own audio thread, so a
// source touches nothing but its own state, never the game's.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void Render(std::span<int16_t> frames) = 0;
  // Moves on by `frames` stereo frames as Render would, for a host whose sound nobody hears:
  // a source may spare itself making the samples, but keeps every other step in time.
  virtual void Skip(size_t frames) {
    std::vector<int16_t> unheard(2 * frames);
    Render(unheard);
  }
};

// A rectangle of driver units, both ends included; the whole screen by default.
struct PointerLimits {
  int minX = 0;
  int minY = 0;
  int maxX = 639;
  int maxY = 199;
  bool operator==(const PointerLimits&) const = default;
};

inline PointerSample WithinLimits(PointerSample p, const PointerLimits& l) {
  p.x = p.x < l.minX ? l.minX : (p.x > l.maxX ? l.maxX : p.x);
  p.y = p.y < l.minY ? l.minY : (p.y > l.maxY ? l.maxY : p.y);
  return p;
}

class Host {
 public:
  virtual ~Host() = default;

  // The screen the host presents; the game owns it and keeps it alive while the host runs.
  virtual void AttachScreen(const Screen* screen) = 0;

  // One pass: collect input, present the picture when a frame is due and the picture changed,
  // then move the clock on by one millisecond (the window waits for it in real time).
  virtual void Pass() = 0;

  // A pass after which the caller promises that nothing changes before the clock reaches
  // `untilMillis` unless input arrives. The host may wait, without working, for input or that
  // time (kLongestIdleMillis at most), and then set its clock to the millisecond the input
  // came, or to the end of the wait less one, before doing the pass. Both hosts move the clock
  // alike for the same input, so a recorded session replays pass for pass.
  virtual void IdlePass(uint64_t untilMillis) {
    static_cast<void>(untilMillis);
    Pass();
  }

  // The game's clock in milliseconds: moved on by the passes, one millisecond a pass (more in
  // an idle pass), and kept in step with real time by the window. Never goes backwards.
  virtual uint64_t Millis() const = 0;

  // Seconds since midnight by the host's clock (the game seeds its random numbers from it).
  virtual double TimeOfDay() const = 0;

  // Pointer.
  virtual bool HasPointer() const = 0;
  virtual PointerSample Pointer() const = 0;
  virtual void WarpPointer(int x, int y) = 0;  // driver units
  // The mouse driver's limits (driver units, both ends included): from now on the host keeps
  // its pointer inside them, so the position it reports and the pointer it draws are where the
  // driver says the pointer is.
  virtual void LimitPointer(const PointerLimits& limits) = 0;
  virtual void ShowPointer(bool visible) = 0;  // the host draws it over the picture, never in it

  // Keys in the order pressed; empty when none waits.
  virtual std::optional<KeyPress> NextKey() = 0;

  // The window was closed or the script ended: the game unwinds and exits with this code.
  virtual std::optional<int> QuitRequested() const = 0;

  // The source the host pulls sound from, or nullptr for silence. Once this returns, the host
  // pulls no more from the source attached before. Pulling keeps in step with Millis().
  virtual void AttachAudio(AudioSource* source) = 0;
  // While locked, the host pulls no sound: what the source plays is changed under the lock.
  virtual void LockAudio() = 0;
  virtual void UnlockAudio() = 0;
};

// The host's audio lock for a scope.
class AudioLock {
 public:
  explicit AudioLock(Host& host) : host_(host) { host_.LockAudio(); }
  ~AudioLock() { host_.UnlockAudio(); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  Host& host_;
};

struct ScriptCommand;

// What the player sets in the window and the program remembers between runs: the window's
// shape and the sound's level (F9, F10 and F11 change them while playing).
struct HostSettings {
  bool fullscreen = false;
  int windowWidth = 960;  // the window's size when not full screen
  int windowHeight = 720;
  bool muted = false;
  int volume = 100;  // 0 (silence) to 100
  bool operator==(const HostSettings&) const = default;
};

// Told of the host's settings each time the player changes one.
using SettingsChanged = std::function<void(const HostSettings&)>;

struct HeadlessOptions {
  std::string scriptPath;  // the script: read by the one-argument factory, named in messages
  bool pointerPresent = true;
  std::function<std::string()> stateJson;  // what the script's "state FILE" writes
  std::string wavPath;  // when set, the sound of the run is written there as a WAV file
  // When set, the run's input is written there as a script that replays it (seed first).
  std::string recordPath;
  uint32_t seed = 0;  // the seed the run plays with, for the recording
  // Where F12 writes its screenshots (the current folder when empty).
  std::filesystem::path screenshotFolder;
  // When set, told of each picture a "shot" command takes, once its file is written.
  std::function<void(const std::string& path, const Picture& picture)> pictureShot;
  // The sound's level at the start (F9, F10 and F11 in the script change it); the window's
  // shape means nothing here.
  HostSettings settings;
  SettingsChanged settingsChanged;
};

struct SdlOptions {
  // The window's shape and the sound's level at the start (F11 switches the sound off and on).
  HostSettings settings;
  SettingsChanged settingsChanged;
  // Where F12 writes its screenshots: the folder the player started the program in (the
  // current folder when empty); the desktop's pictures folder when that one does not take them.
  std::filesystem::path screenshotFolder;
  // When set, the player's input is written there as a script that replays the session in the
  // headless host (seed first).
  std::string recordPath;
  uint32_t seed = 0;  // the seed the game plays with, for the recording
};

// Factories. An SDL host that cannot open its window throws std::runtime_error.
// A window host without a sound device plays silently and says so once on standard error.
std::unique_ptr<Host> MakeSdlHost(const SdlOptions& options = {});
// The headless host runs the script at options.scriptPath (a bad one throws ScriptError), or the
// commands given, already read.
std::unique_ptr<Host> MakeHeadlessHost(const HeadlessOptions& options);
std::unique_ptr<Host> MakeHeadlessHost(const HeadlessOptions& options,
                                       std::vector<ScriptCommand> commands);

}  // namespace tw

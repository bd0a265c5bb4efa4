// The headless host: no window, a virtual millisecond clock advanced by each pass, and input
// from a script, so that a scripted run repeats exactly.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "display/screen.h"
#include "host/host.h"
#include "host/host_core.h"
#include "host/png_writer.h"
#include "host/script.h"
#include "host/virtual_audio.h"
#include "host/volume.h"
#include "host/wav_writer.h"

namespace tw {

namespace {

// The virtual day starts at nine in the morning, far from midnight's wrap.
constexpr double kStartTimeOfDay = 9 * 3600.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr int kRunFailedExitCode = 2;

// One line per text row, each cell as the screen shows it (a character drawn over is gone);
// control bytes would break the lines, so they show as blanks.
bool WriteTextGrid(const std::string& path, const Screen& screen) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  for (int row = 1; row <= screen.textRows; ++row) {
    std::string line;
    for (int column = 1; column <= screen.textCols; ++column) {
      line += ShownCharacter(screen, row, column);
    }
    for (char& c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 32 || byte == 127) c = ' ';
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
  out.flush();
  return static_cast<bool>(out);
}

bool TextGridIsWhole(const Screen& screen) {
  return screen.textRows >= 0 && screen.textCols >= 0 &&
         screen.textCells.size() >= static_cast<size_t>(screen.textRows * screen.textCols);
}

// Alt+Enter is the game's here: without a window there is no full screen to go to.
class HeadlessHost final : public HostCore {
 public:
  HeadlessHost(const HeadlessOptions& options, std::vector<ScriptCommand> commands)
      : HostCore({.fullscreen = nullptr,
                  .mute = [this] { ToggleMute(); },
                  .screenshot = [this] { SaveScreenshot(screenshotFolder_, std::nullopt); },
                  .volume = [this](int step) { StepVolume(step); }}),
        scriptName_(options.scriptPath),
        commands_(std::move(commands)),
        pointerPresent_(options.pointerPresent),
        stateJson_(options.stateJson),
        pictureShot_(options.pictureShot),
        settings_(options.settings),
        settingsChanged_(options.settingsChanged),
        screenshotFolder_(options.screenshotFolder.empty() ? std::filesystem::path(".")
                                                           : options.screenshotFolder) {
    if (!options.recordPath.empty()) RecordTo(options.recordPath, options.seed);
    if (!options.wavPath.empty()) {
      wav_ = std::make_unique<WavWriter>(options.wavPath, kAudioRate);
      if (!wav_->Good()) throw std::runtime_error("cannot write the sound to " + options.wavPath);
    }
  }

  ~HeadlessHost() override {
    FinishRecording();
    if (wav_ && !wav_->Finish()) std::cerr << "tidewolf: the sound file could not be written\n";
  }

  // The sound up to the present millisecond is made before the commands run, so a key that
  // changes the volume or mutes changes the sound from its own millisecond on, even when an
  // idle pass has just moved the clock on.
  void Pass() override {
    AdvanceAudio();
    if (!quit_) RunDueCommands();
    ++now_;
    AdvanceAudio();
  }

  // The clock goes straight to the next command's time, or to the caller's, as the window's
  // clock goes to the input's arrival or the caller's time: the same passes in both hosts.
  void IdlePass(uint64_t untilMillis) override {
    if (!quit_ && now_ < waitUntil_ && untilMillis > now_ + 1) {
      now_ = std::min(waitUntil_, IdleWaitEnd(now_, untilMillis));
    }
    Pass();
  }

  uint64_t Millis() const override { return now_; }

  double TimeOfDay() const override {
    return std::fmod(kStartTimeOfDay + static_cast<double>(now_) / 1000.0, kSecondsPerDay);
  }

  bool HasPointer() const override { return pointerPresent_; }

  std::optional<int> QuitRequested() const override { return quit_; }

  // Single-threaded: the sound is pulled inside the pass, so there is nothing to lock.
  void AttachAudio(AudioSource* source) override { audio_.Attach(source); }
  void LockAudio() override {}
  void UnlockAudio() override {}

 private:
  // Everything due before this millisecond passes; the script ends at the first pass that
  // finds nothing left, so the game gets one pass to see the last command's input.
  void RunDueCommands() {
    if (now_ < waitUntil_) return;
    if (next_ == commands_.size()) {
      quit_ = 0;
      FinishRecording();
      return;
    }
    while (next_ < commands_.size() && now_ >= waitUntil_ && !quit_) Run(commands_[next_++]);
    RecordPointer();
  }

  // The music runs on the virtual clock, and the WAV file takes its samples in step.
  void AdvanceAudio() {
    if (wav_) {
      audio_.AdvanceTo(now_, [this](std::span<const int16_t> frames) { WriteSound(frames); });
    } else {
      audio_.AdvanceTo(now_);
    }
  }

  // The WAV file takes the sound as the player would hear it: muted, or at its volume.
  void WriteSound(std::span<const int16_t> frames) {
    if (!settings_.muted && settings_.volume == kFullVolume) {
      wav_->Append(frames);
      return;
    }
    heard_.assign(frames.begin(), frames.end());
    ApplyVolume(heard_, settings_.muted ? 0 : settings_.volume);
    wav_->Append(heard_);
  }

  void ToggleMute() {
    settings_.muted = !settings_.muted;
    if (settingsChanged_) settingsChanged_(settings_);
  }

  void StepVolume(int step) {
    settings_.volume = SteppedVolume(settings_.volume, step);
    if (settingsChanged_) settingsChanged_(settings_);
  }

  void Run(const ScriptCommand& c) {
    switch (c.action) {
      case ScriptAction::Wait:
        waitUntil_ = now_ + c.millis;
        break;
      case ScriptAction::Key:
        TakeKey(c.key);  // F11 and F12 the host answers, as the window does
        break;
      case ScriptAction::Seed:
        break;  // taken by the program before the run
      case ScriptAction::Move:
        MovePointer({c.x, c.y});
        break;
      case ScriptAction::Press:
      case ScriptAction::Release:
        SetLeftButton(c.action == ScriptAction::Press);
        break;
      case ScriptAction::PressRight:
      case ScriptAction::ReleaseRight:
        SetRightButton(c.action == ScriptAction::PressRight);
        break;
      case ScriptAction::Shot:
        if (!Shoot(c.path)) Stop(c.line, "cannot write the picture to '" + c.path + "'");
        break;
      case ScriptAction::Text:
        if (!WriteText(c.path)) Stop(c.line, "cannot write the text to '" + c.path + "'");
        break;
      case ScriptAction::State:
        if (!WriteState(c.path)) Stop(c.line, "cannot write the state to '" + c.path + "'");
        break;
    }
  }

  bool Shoot(const std::string& path) {
    if (!AttachedScreen()) return false;
    const Picture picture = PresentedPicture(*AttachedScreen(), scratch_);
    if (!WritePalettedPng(path, picture)) return false;
    if (pictureShot_) pictureShot_(path, picture);
    return true;
  }

  bool WriteText(const std::string& path) const {
    const Screen* screen = AttachedScreen();
    return screen && TextGridIsWhole(*screen) && WriteTextGrid(path, *screen);
  }

  bool WriteState(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << (stateJson_ ? stateJson_() : std::string("{}\n"));
    out.flush();
    return static_cast<bool>(out);
  }

  void Stop(int line, const std::string& message) {
    std::cerr << ScriptMessage(scriptName_, line, message) << '\n';
    quit_ = kRunFailedExitCode;
  }

  std::string scriptName_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  uint64_t now_ = 0;
  uint64_t waitUntil_ = 0;
  std::vector<uint8_t> scratch_;
  bool pointerPresent_;
  std::function<std::string()> stateJson_;
  std::function<void(const std::string&, const Picture&)> pictureShot_;
  std::optional<int> quit_;
  VirtualAudio audio_;
  std::unique_ptr<WavWriter> wav_;
  std::vector<int16_t> heard_;
  HostSettings settings_;
  SettingsChanged settingsChanged_;
  std::filesystem::path screenshotFolder_;
};

}  // namespace

std::unique_ptr<Host> MakeHeadlessHost(const HeadlessOptions& options) {
  return MakeHeadlessHost(options, LoadScript(options.scriptPath));
}

std::unique_ptr<Host> MakeHeadlessHost(const HeadlessOptions& options,
                                       std::vector<ScriptCommand> commands) {
  return std::make_unique<HeadlessHost>(options, std::move(commands));
}

}  // namespace tw

// The headless host: no window, a virtual millisecond clock advanced by each pass, and input
// from a script, so that a scripted run repeats exactly.
#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "display/screen.h"
#include "host/host.h"
#include "host/pc_keys.h"
#include "host/png_writer.h"
#include "host/screenshot.h"
#include "host/script.h"
#include "host/script_recorder.h"
#include "host/virtual_audio.h"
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

class HeadlessHost final : public Host {
 public:
  HeadlessHost(const HeadlessOptions& options, std::vector<ScriptCommand> commands)
      : scriptName_(options.scriptPath),
        commands_(std::move(commands)),
        pointerPresent_(options.pointerPresent),
        stateJson_(options.stateJson),
        pictureShot_(options.pictureShot),
        screenshotFolder_(options.screenshotFolder.empty() ? std::filesystem::path(".")
                                                           : options.screenshotFolder) {
    if (!options.recordPath.empty()) {
      recorder_ = std::make_unique<ScriptRecorder>(options.recordPath, options.seed);
    }
    if (!options.wavPath.empty()) {
      wav_ = std::make_unique<WavWriter>(options.wavPath, kAudioRate);
      if (!wav_->Good()) throw std::runtime_error("cannot write the sound to " + options.wavPath);
    }
  }

  ~HeadlessHost() override {
    if (recorder_) recorder_->Finish(now_);
    if (wav_ && !wav_->Finish()) std::cerr << "tidewolf: the sound file could not be written\n";
  }

  void AttachScreen(const Screen* screen) override { screen_ = screen; }

  void Pass() override {
    if (!quit_) RunDueCommands();
    ++now_;
    // The music runs on the virtual clock, and the WAV file takes its samples in step.
    if (wav_) {
      audio_.AdvanceTo(now_, [this](std::span<const int16_t> frames) { WriteSound(frames); });
    } else {
      audio_.AdvanceTo(now_);
    }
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
  PointerSample Pointer() const override { return pointer_; }

  void WarpPointer(int x, int y) override {
    pointer_.x = x;
    pointer_.y = y;
    pointer_ = WithinLimits(pointer_, limits_);
  }

  void LimitPointer(const PointerLimits& limits) override {
    limits_ = limits;
    pointer_ = WithinLimits(pointer_, limits_);
  }

  void ShowPointer(bool /*visible*/) override {}

  std::optional<KeyPress> NextKey() override {
    if (keys_.empty()) return std::nullopt;
    KeyPress key = keys_.front();
    keys_.pop_front();
    return key;
  }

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
      if (recorder_) recorder_->Finish(now_);
      return;
    }
    while (next_ < commands_.size() && now_ >= waitUntil_ && !quit_) Run(commands_[next_++]);
    if (recorder_) recorder_->Pointer(now_, pointer_);
  }

  // F11 and F12 belong to the host, as in the window: the sound off and on, a screenshot.
  bool TakeHostKey(const KeyPress& key) {
    if (key.scan == PcKeyPress(PcKey::F11, {}).scan) {
      muted_ = !muted_;
      return true;
    }
    if (key.scan == PcKeyPress(PcKey::F12, {}).scan) {
      SaveScreenshot();
      return true;
    }
    return false;
  }

  void SaveScreenshot() {
    if (!screen_) return;
    const std::optional<std::filesystem::path> file = WriteScreenshot(
        PresentedPicture(*screen_, scratch_), screenshotFolder_, std::nullopt, ScreenshotStamp());
    if (file) {
      std::cout << "tidewolf: screenshot saved to " << file->string() << std::endl;
    } else {
      std::cerr << "tidewolf: cannot write a screenshot into " << screenshotFolder_.string()
                << '\n';
    }
  }

  void WriteSound(std::span<const int16_t> frames) {
    if (!muted_) {
      wav_->Append(frames);
      return;
    }
    silence_.assign(frames.size(), 0);
    wav_->Append(silence_);
  }

  void Run(const ScriptCommand& c) {
    switch (c.action) {
      case ScriptAction::Wait:
        waitUntil_ = now_ + c.millis;
        break;
      case ScriptAction::Key:
        if (recorder_) recorder_->Key(now_, c.key);
        if (!TakeHostKey(c.key)) keys_.push_back(c.key);
        break;
      case ScriptAction::Seed:
        break;  // taken by the program before the run
      case ScriptAction::Move:
        pointer_.x = c.x;
        pointer_.y = c.y;
        pointer_ = WithinLimits(pointer_, limits_);
        break;
      case ScriptAction::Press:
      case ScriptAction::Release:
        pointer_.left = c.action == ScriptAction::Press;
        break;
      case ScriptAction::PressRight:
      case ScriptAction::ReleaseRight:
        pointer_.right = c.action == ScriptAction::PressRight;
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
    if (!screen_) return false;
    const Picture picture = PresentedPicture(*screen_, scratch_);
    if (!WritePalettedPng(path, picture)) return false;
    if (pictureShot_) pictureShot_(path, picture);
    return true;
  }

  bool WriteText(const std::string& path) const {
    return screen_ && TextGridIsWhole(*screen_) && WriteTextGrid(path, *screen_);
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
  const Screen* screen_ = nullptr;
  std::vector<uint8_t> scratch_;
  std::deque<KeyPress> keys_;
  PointerSample pointer_;
  PointerLimits limits_;
  bool pointerPresent_;
  std::function<std::string()> stateJson_;
  std::function<void(const std::string&, const Picture&)> pictureShot_;
  std::optional<int> quit_;
  VirtualAudio audio_;
  std::unique_ptr<WavWriter> wav_;
  std::vector<int16_t> silence_;
  bool muted_ = false;
  std::filesystem::path screenshotFolder_;
  std::unique_ptr<ScriptRecorder> recorder_;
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

/*
 * Input and picture handling shared by the hosts: key presses are either answered by the host or
 * queued for the game, pointer moves are held inside the current limits, and the attached screen
 * is turned into RGB with the arrow on top. A derived host feeds in keys and pointer positions and
 * supplies the clock. When recording is on, the same paths write the input down, stamped with that
 * clock.
 */
#include "host/host_core.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "host/arrow_pointer.h"
#include "host/convert.h"
#include "host/pc_keys.h"
#include "host/screenshot.h"
#include "host/script_recorder.h"
#include "host/volume.h"

namespace tw {

namespace {

// The scan code is taken from PcKeyPress without modifiers, so no codes are repeated here.
uint8_t ScanOf(PcKey key) {
  return PcKeyPress(key, {}).scan;
}

}  // namespace

// Ctrl+F9 and Ctrl+F10 are not host keys and stay with the game. F11 and F12 are matched by scan
// code alone, whatever the shift bits.
std::optional<HostKey> HostKeyOf(const KeyPress& press) {
  // Both Enter keys report the same scan code.
  if ((press.shifts & kShiftAlt) != 0 && press.scan == ScanOf(PcKey::Enter)) {
    return HostKey::Fullscreen;
  }
  if ((press.shifts & kShiftCtrl) == 0 && press.scan == ScanOf(PcKey::F9)) {
    return HostKey::VolumeDown;
  }
  if ((press.shifts & kShiftCtrl) == 0 && press.scan == ScanOf(PcKey::F10)) {
    return HostKey::VolumeUp;
  }
  if (press.scan == ScanOf(PcKey::F11)) return HostKey::Mute;
  if (press.scan == ScanOf(PcKey::F12)) return HostKey::Screenshot;
  return std::nullopt;
}

FrameKey FrameKeyOf(const Screen* screen, bool pointerShown, Point2 pointer, int outputWidth,
                    int outputHeight) {
  FrameKey key;
  key.screen = screen;
  key.generation = screen ? screen->generation : 0;
  key.pointerShown = pointerShown;
  // A hidden pointer's position is left out, so moving it does not change the key.
  if (pointerShown) key.pointer = pointer;
  key.outputWidth = outputWidth;
  key.outputHeight = outputHeight;
  return key;
}

Picture FrameComposer::Compose(const FrameKey& key) {
  static constexpr Rgb6 kBlack{};
  // The fallback for no screen is a blank picture with a one-colour palette. The colour is static
  // because the returned picture still points to it.
  Picture picture{nullptr, 320, 200, &kBlack, 1};
  if (key.screen) {
    picture = PresentedPicture(*key.screen, scratch_);
  } else {
    scratch_.assign(320 * 200, 0);
    picture.pixels = scratch_.data();
  }
  rgb_.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  ConvertToRgb(picture, rgb_.data());
  // The arrow goes into the RGB copy only, after conversion, so the returned indexed picture never
  // contains it.
  if (key.pointerShown) {
    const Point2 at = DriverToPicture(key.pointer, picture.width, picture.height);
    // A 640 x 200 picture gives a scale of 2 x 1. The lower bound of 1 matters because
    // DrawArrowPointer draws nothing at scale 0.
    DrawArrowPointer(rgb_.data(), picture.width, picture.height, at.x, at.y,
                     std::max(1, picture.width / 320), std::max(1, picture.height / 200));
  }
  return picture;
}

HostCore::HostCore(HostKeyActions actions) : actions_(std::move(actions)) {}

// Defined here, where ScriptRecorder is a complete type, as deleting it through the unique_ptr
// requires.
HostCore::~HostCore() = default;

void HostCore::WarpPointer(int x, int y) {
  MovePointer({std::clamp(x, 0, kDriverWidth - 1), std::clamp(y, 0, kDriverHeight - 1)});
}

void HostCore::LimitPointer(const PointerLimits& limits) {
  limits_ = limits;
  // Applied at once, so a pointer already outside the new limits moves in without waiting for the
  // next input.
  pointer_ = WithinLimits(pointer_, limits_);
}

std::optional<KeyPress> HostCore::NextKey() {
  if (keys_.empty()) return std::nullopt;
  const KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

FrameKey HostCore::FrameKeyFor(int outputWidth, int outputHeight) const {
  return FrameKeyOf(screen_, pointerShown_, {pointer_.x, pointer_.y}, outputWidth, outputHeight);
}

void HostCore::MovePointer(Point2 driver) {
  // Only the position is replaced; the button states in pointer_ stay as they were.
  pointer_.x = driver.x;
  pointer_.y = driver.y;
  pointer_ = WithinLimits(pointer_, limits_);
}

// Full screen is the window's own business and never recorded: a replay, which has no window,
// would hand Alt+Enter to the game.
KeyTaken HostCore::TakeKey(const KeyPress& press, bool repeat) {
  const std::optional<HostKey> hostKey = HostKeyOf(press);
  // Stays empty when the host supplied no function for the key, and the press then falls through
  // to the game.
  std::function<void()> action;
  if (hostKey == HostKey::Fullscreen) action = actions_.fullscreen;
  if (hostKey == HostKey::Mute) action = actions_.mute;
  if (hostKey == HostKey::Screenshot) action = actions_.screenshot;
  // Tested before wrapping: the lambda would make `action` non-empty even around an empty
  // function, and calling that throws.
  if ((hostKey == HostKey::VolumeDown || hostKey == HostKey::VolumeUp) && actions_.volume) {
    const int step = hostKey == HostKey::VolumeUp ? kVolumeStep : -kVolumeStep;
    action = [this, step] { actions_.volume(step); };
  }
  if (action) {
    // A held key acts once; its repeats are swallowed, neither recorded nor queued.
    if (repeat) return KeyTaken::ByHostOnly;
    if (hostKey == HostKey::Fullscreen) {
      action();
      return KeyTaken::ByHostOnly;
    }
    // Recorded although the game never sees it, so that a replay repeats the action at the same
    // time.
    if (recorder_) recorder_->Key(Millis(), press);
    action();
    return KeyTaken::Answered;
  }
  if (recorder_) recorder_->Key(Millis(), press);
  keys_.push_back(press);
  return KeyTaken::ForGame;
}

std::optional<std::filesystem::path> HostCore::SaveScreenshot(
    const std::filesystem::path& started, const std::optional<std::filesystem::path>& pictures) {
  if (!screen_) return std::nullopt;
  // A local buffer, which must outlive the picture that may point into it.
  std::vector<uint8_t> scratch;
  std::optional<std::filesystem::path> file =
      WriteScreenshot(PresentedPicture(*screen_, scratch), started, pictures, ScreenshotStamp());
  if (file) {
    std::cout << "tidewolf: screenshot saved to " << file->string() << std::endl;
  } else {
    std::cerr << "tidewolf: cannot write a screenshot into " << started.string()
              << (pictures ? " or the pictures folder\n" : "\n");
  }
  return file;
}

void HostCore::RecordTo(const std::string& path, uint32_t seed) {
  recorder_ = std::make_unique<ScriptRecorder>(path, seed);
}

void HostCore::RecordPointer() {
  if (recorder_) recorder_->Pointer(Millis(), pointer_);
}

// Needs the derived host's Millis(), so it has to be called before that host is destroyed; the
// destructor here does not call it.
void HostCore::FinishRecording() {
  if (recorder_) recorder_->Finish(Millis());
}

}  // namespace tw

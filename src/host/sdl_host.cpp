// The window host: the picture in a resizable SDL window at 4:3 with crisp pixels, the game's
// own pointer drawn over it, keys as the PC reports them, and passes paced to the millisecond.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "display/screen.h"
#include "host/host.h"
#include "host/host_core.h"
#include "host/local_time.h"
#include "host/pad.h"
#include "host/pc_keys.h"
#include "host/screenshot.h"
#include "host/sdl_audio.h"
#include "host/sdl_keys.h"
#include "host/volume.h"
#include "host/window_math.h"

namespace tw {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kTitle = "Tidewolf";
// How long a note (the path of a screenshot, the volume) stays in the window's title.
constexpr auto kTitleNoteTime = 4s;
constexpr int kFallbackRefreshHz = 60;
// Passes that fall further behind than this give up catching up instead of racing.
constexpr auto kMaxLag = 100ms;
// A dragged window edge resizes the window at every step: its size is told once it has rested
// this many milliseconds of the clock, so the settings file is not written at each step.
constexpr uint64_t kResizeRestMillis = 500;

struct SdlDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;

[[noreturn]] void ThrowSdlError(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// SDL's own drivers that show nothing anywhere. With no display server it falls back to them,
// and a window nobody can see would wait for ever for a key nobody can press.
bool ShowsNothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

// True when SDL_VIDEODRIVER (a driver or a comma-separated list of them) names this one.
bool AskedForByName(std::string_view driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  std::string_view rest = asked ? asked : "";
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    if (name.size() == driver.size() &&
        SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) {
      return true;
    }
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return false;
}

std::string NoDisplayMessage(const std::string& why) {
  return "no display: " + why + "; use --headless for scripted runs";
}

// Why no window can open: what the environment names as the display, and what SDL said.
std::string NoDisplayReason(const char* sdlError) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string why;
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    why = "DISPLAY is not set, so there is no screen to open the window on";
  } else if (x11 && *x11) {
    why = std::string("no display server answers at DISPLAY=") + x11;
  } else {
    why = std::string("no display server answers at WAYLAND_DISPLAY=") + wayland;
  }
  if (sdlError && *sdlError) why += std::string(" (") + sdlError + ")";
  return why;
}

// SDL's video system for as long as the host lives.
class VideoSession {
 public:
  VideoSession() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      const std::string why = NoDisplayReason(SDL_GetError());
      throw std::runtime_error(NoDisplayMessage(why));
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (ShowsNothing(name) && !AskedForByName(name)) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error(NoDisplayMessage(NoDisplayReason(nullptr)));
    }
  }
  ~VideoSession() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  VideoSession(const VideoSession&) = delete;
  VideoSession& operator=(const VideoSession&) = delete;
};

KeyModifiers ModifiersOf(uint16_t mod) {
  KeyModifiers m;
  m.shift = (mod & KMOD_SHIFT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  m.alt = (mod & KMOD_ALT) != 0;
  m.capsLock = (mod & KMOD_CAPS) != 0;
  m.numLock = (mod & KMOD_NUM) != 0;
  return m;
}

// SDL's game controllers for as long as the host lives: every pad SDL knows is opened when it
// is plugged in (those there at the start come as plugged in too) and closed when unplugged.
class GameControllers {
 public:
  GameControllers() : started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
  ~GameControllers() {
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  void Plugged(int deviceIndex) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (open_.contains(id)) {
        SDL_GameControllerClose(pad);
      } else {
        open_[id] = pad;
      }
    }
  }
  void Unplugged(SDL_JoystickID id) {
    const auto it = open_.find(id);
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
  }

 private:
  bool started_;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

class SdlHost final : public HostCore {
 public:
  explicit SdlHost(const SdlOptions& options)
      : HostCore({.fullscreen = [this] { ToggleFullscreen(); },
                  .mute = [this] { ToggleMute(); },
                  .screenshot = [this] { SaveScreenshotWithNote(); },
                  .volume = [this](int step) { StepVolume(step); }}),
        settings_(options.settings),
        settingsChanged_(options.settingsChanged),
        audio_(settings_.muted, settings_.volume),
        screenshotFolder_(options.screenshotFolder) {
    if (screenshotFolder_.empty()) {
      std::error_code ec;
      screenshotFolder_ = std::filesystem::current_path(ec);
    }
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings_.windowWidth, settings_.windowHeight, flags));
    if (!window_) ThrowSdlError("cannot open the window");
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) ThrowSdlError("cannot draw into the window");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
      canPrescale_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
      maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StopTextInput();  // keys come as key events; no text composition is wanted
    UpdateFrameInterval();
    if (!options.recordPath.empty()) RecordTo(options.recordPath, options.seed);
  }

  ~SdlHost() override {
    if (sizeUntold_) TellSettings();
    FinishRecording();
  }
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void Pass() override {
    PollEvents();
    FinishPass();
  }

  // Waits for input or the caller's time without working: the frame still goes out when due.
  void IdlePass(uint64_t untilMillis) override {
    inputCame_ = false;
    PollEvents();
    if (!inputCame_ && !quit_ && !padPointer_.Moving() && untilMillis > now_ + 1) {
      WaitForInput(IdleWaitEnd(now_, untilMillis));
    }
    FinishPass();
  }

  uint64_t Millis() const override { return now_; }

  double TimeOfDay() const override { return LocalTimeOfDay(); }

  bool HasPointer() const override { return true; }

  // The system pointer goes where the game's pointer is.
  void WarpPointer(int x, int y) override {
    HostCore::WarpPointer(x, y);
    const Point2 target = DriverToWindow(WindowPictureRect(), {Pointer().x, Pointer().y});
    SDL_WarpMouseInWindow(window_.get(), target.x, target.y);
    pendingWarp_ = target;
  }

  std::optional<int> QuitRequested() const override { return quit_; }

  void AttachAudio(AudioSource* source) override { audio_.Attach(source); }
  void LockAudio() override { audio_.Lock(); }
  void UnlockAudio() override { audio_.Unlock(); }

 private:
  // Input comes at the clock's present millisecond; the recording takes it there.
  void PollEvents() {
    const PointerSample before = Pointer();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          quit_ = 0;
          break;
        case SDL_WINDOWEVENT:
          OnWindowEvent(e.window);
          break;
        case SDL_MOUSEMOTION:
          OnPointerAt({e.motion.x, e.motion.y});
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          OnButton(e.button);
          break;
        case SDL_KEYDOWN:
          OnKey(e.key);
          break;
        case SDL_CONTROLLERDEVICEADDED:
          pads_.Plugged(e.cdevice.which);
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          pads_.Unplugged(e.cdevice.which);
          padPointer_.SetAxes(0, 0);  // a pad pulled out mid-push stops the pointer
          break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
          OnPadButton(e.cbutton);
          break;
        case SDL_CONTROLLERAXISMOTION:
          OnPadAxis(e.caxis);
          break;
        default:
          break;
      }
    }
    MovePointerByPad();
    if (!SamePointer(before, Pointer())) inputCame_ = true;
    RecordPointer();
    if (quit_) FinishRecording();
  }

  static bool SamePointer(const PointerSample& a, const PointerSample& b) {
    return a.x == b.x && a.y == b.y && a.left == b.left && a.right == b.right;
  }

  void OnWindowEvent(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
    // The picture moved under the system pointer; bring it back under the drawn pointer so
    // the next motion does not make the game's pointer jump.
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED && SDL_GetMouseFocus() == window_.get()) {
      WarpPointer(Pointer().x, Pointer().y);
    }
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED && !Fullscreen()) RememberWindowSize();
    if (e.event == SDL_WINDOWEVENT_DISPLAY_CHANGED || e.event == SDL_WINDOWEVENT_MOVED) {
      UpdateFrameInterval();
    }
  }

  void OnPointerAt(Point2 window) {
    // The motion a warp causes lands on the warped point; keep the game's exact position.
    if (pendingWarp_ && *pendingWarp_ == window) {
      pendingWarp_.reset();
      return;
    }
    pendingWarp_.reset();
    // Drawn, and reported, where the game's mouse driver has it: inside its limits.
    MovePointer(WindowToDriver(WindowPictureRect(), window));
  }

  void OnButton(const SDL_MouseButtonEvent& e) {
    OnPointerAt({e.x, e.y});
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    if (e.button == SDL_BUTTON_LEFT) SetLeftButton(down);
    if (e.button == SDL_BUTTON_RIGHT) SetRightButton(down);
  }

  // Alt+Enter, F9 and F10 (the volume), F11 (sound off and on) and F12 belong to the window, not
  // the game; a key the game reads, or one the window answers, is input (the recording keeps both).
  void OnKey(const SDL_KeyboardEvent& e) {
    const std::optional<PcKey> key = PcKeyFromSdlScancode(e.keysym.scancode);
    if (!key) return;  // the game's keyboard buffer decides what is kept
    const KeyPress press = PcKeyPress(*key, ModifiersOf(e.keysym.mod));
    if (TakeKey(press, e.repeat != 0) != KeyTaken::ByHostOnly) inputCame_ = true;
  }

  bool Fullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }

  // The pad's buttons: A is the left button, the others keys for the game (on pressing).
  void OnPadButton(const SDL_ControllerButtonEvent& e) {
    const std::optional<PadButton> button = PadButtonFromSdl(e.button);
    if (!button) return;
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    const PadAction action = PadButtonAction(*button);
    if (action.leftButton) SetLeftButton(down);
    if (action.key && down && TakeKey(*action.key) != KeyTaken::ByHostOnly) inputCame_ = true;
  }

  void OnPadAxis(const SDL_ControllerAxisEvent& e) {
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) padX_ = e.value;
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) padY_ = e.value;
    const bool wasMoving = padPointer_.Moving();
    padPointer_.SetAxes(padX_, padY_);
    if (padPointer_.Moving() && !wasMoving) padMovedAt_ = now_;
    if (padPointer_.Moving()) inputCame_ = true;
  }

  // The stick pushes the pointer on by the clock's milliseconds since it last did; the system
  // pointer follows, as for the game's own warps.
  void MovePointerByPad() {
    if (!padPointer_.Moving()) return;
    const Point2 step = padPointer_.Advance(now_ - std::min(padMovedAt_, now_));
    padMovedAt_ = now_;
    if (step.x != 0 || step.y != 0) WarpPointer(Pointer().x + step.x, Pointer().y + step.y);
  }

  void ToggleFullscreen() {
    const bool full = !Fullscreen();
    SDL_SetWindowFullscreen(window_.get(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    exposed_ = true;
    settings_.fullscreen = full;
    TellSettings();
  }

  // The size the player gave the window, kept for the next start; full screen's size is not.
  void RememberWindowSize() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    if (w <= 0 || h <= 0 || (w == settings_.windowWidth && h == settings_.windowHeight)) return;
    settings_.windowWidth = w;
    settings_.windowHeight = h;
    sizeUntold_ = true;
    sizeChangedAt_ = now_;
  }

  void TellRestedWindowSize() {
    if (sizeUntold_ && now_ - sizeChangedAt_ >= kResizeRestMillis) TellSettings();
  }

  void ToggleMute() {
    settings_.muted = !settings_.muted;
    audio_.SetMuted(settings_.muted);
    TellSettings();
  }

  void StepVolume(int step) {
    settings_.volume = SteppedVolume(settings_.volume, step);
    audio_.SetVolume(settings_.volume);
    ShowTitleNote(VolumeNote(settings_.volume, settings_.muted));
    TellSettings();
  }

  void TellSettings() {
    sizeUntold_ = false;
    if (settingsChanged_) settingsChanged_(settings_);
  }

  // The path goes to standard output and, for a few seconds, into the window's title.
  void SaveScreenshotWithNote() {
    if (!AttachedScreen()) return;
    const std::optional<std::filesystem::path> file =
        SaveScreenshot(screenshotFolder_, PicturesFolder());
    ShowTitleNote(file ? "screenshot saved to " + file->string() : "cannot write the screenshot");
  }

  void ShowTitleNote(const std::string& note) {
    SDL_SetWindowTitle(window_.get(), (std::string(kTitle) + " - " + note).c_str());
    titleNoteUntil_ = Clock::now() + kTitleNoteTime;
  }

  void UpdateFrameInterval() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    int hz = kFallbackRefreshHz;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
      hz = mode.refresh_rate;
    }
    frameInterval_ = std::chrono::microseconds(1'000'000 / hz);
  }

  ScreenRect WindowPictureRect() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return LetterboxRect(w, h);
  }

  FrameKey WindowFrameKey() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return FrameKeyFor(w, h);
  }

  void Present(const FrameKey& key) {
    shown_ = key;
    exposed_ = false;
    const ScreenRect target = LetterboxRect(key.outputWidth, key.outputHeight);
    if (target.w <= 0 || target.h <= 0) return;  // minimised
    const Picture picture = composer_.Compose(key);
    if (!PrepareTextures(picture.width, picture.height, target)) return;
    SDL_UpdateTexture(picture_.get(), nullptr, composer_.Rgb().data(), picture.width * 4);
    SDL_Renderer* r = renderer_.get();
    SDL_Texture* shown = picture_.get();
    if (prescaled_) {
      SDL_SetRenderTarget(r, prescaled_.get());
      SDL_RenderCopy(r, picture_.get(), nullptr, nullptr);
      SDL_SetRenderTarget(r, nullptr);
      shown = prescaled_.get();
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const SDL_Rect dest{target.x, target.y, target.w, target.h};
    SDL_RenderCopy(r, shown, nullptr, &dest);
    SDL_RenderPresent(r);
  }

  TextureHandle MakeTexture(int access, int w, int h, SDL_ScaleMode scale) {
    TextureHandle t(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, access, w, h));
    if (t) SDL_SetTextureScaleMode(t.get(), scale);
    return t;
  }

  // The picture's texture at its own size (hard-edged), and the prescaled one (smoothed).
  bool PrepareTextures(int width, int height, const ScreenRect& target) {
    if (!picture_ || width != pictureWidth_ || height != pictureHeight_) {
      picture_ = MakeTexture(SDL_TEXTUREACCESS_STREAMING, width, height, SDL_ScaleModeNearest);
      pictureWidth_ = width;
      pictureHeight_ = height;
      prescaled_.reset();
    }
    if (!picture_) return false;
    if (!canPrescale_) return true;
    const int factor = PrescaleFactor(width, height, target, maxTextureSize_);
    if (!prescaled_ || factor != prescale_) {
      prescaled_ = MakeTexture(SDL_TEXTUREACCESS_TARGET, width * factor, height * factor,
                               SDL_ScaleModeLinear);
      prescale_ = factor;
    }
    return true;
  }

  void FinishPass() {
    TellRestedWindowSize();
    UpdateWindow();
    ++now_;
    SleepToClock();
  }

  // The title note runs out and the picture goes out when its frame is due and it changed.
  void UpdateWindow() {
    const Clock::time_point now = Clock::now();
    if (titleNoteUntil_ && now >= *titleNoteUntil_) {
      SDL_SetWindowTitle(window_.get(), kTitle);
      titleNoteUntil_.reset();
    }
    if (now - lastFrame_ >= frameInterval_ && FramePending()) {
      Present(WindowFrameKey());
      lastFrame_ = now;
    }
  }

  bool FramePending() const { return WindowFrameKey() != shown_ || exposed_; }

  // The real time at which the clock reaches `millis`.
  Clock::time_point TimeOf(uint64_t millis) const {
    return clockStart_ + std::chrono::milliseconds(millis);
  }

  // The clock keeps step with real time; when the passes fall too far behind, the clock gives
  // up the lost time (the game slows) rather than racing to catch up.
  void SleepToClock() {
    const Clock::time_point now = Clock::now();
    if (now - TimeOf(now_) > kMaxLag) clockStart_ = now - std::chrono::milliseconds(now_);
    std::this_thread::sleep_until(TimeOf(now_));
  }

  // Sleeps in the event queue until input comes or the clock could reach `last`; the clock
  // then stands at the input's millisecond, or at `last`. Whatever else wakes the window (a
  // frame to show, the window uncovered) is dealt with on the way, the clock left alone.
  void WaitForInput(uint64_t last) {
    while (true) {
      UpdateWindow();
      const Clock::time_point now = Clock::now();
      if (now >= TimeOf(last)) {
        now_ = last;
        PollEvents();
        return;
      }
      Clock::time_point wake = TimeOf(last);
      if (FramePending()) wake = std::min(wake, lastFrame_ + frameInterval_);
      if (titleNoteUntil_) wake = std::min(wake, *titleNoteUntil_);
      const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
      if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp<long long>(ms, 1, 1000)))) {
        now_ = std::clamp(ClockNow(), now_, last);
        PollEvents();
        if (inputCame_ || quit_) return;
      }
    }
  }

  // The millisecond the clock would stand at now, were it exactly in step.
  uint64_t ClockNow() const {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clockStart_);
    return elapsed.count() < 0 ? 0 : static_cast<uint64_t>(elapsed.count());
  }

  VideoSession video_;
  GameControllers pads_;
  PadPointer padPointer_;
  int padX_ = 0;
  int padY_ = 0;
  uint64_t padMovedAt_ = 0;  // the clock when the stick last moved the pointer
  HostSettings settings_;
  SettingsChanged settingsChanged_;
  bool sizeUntold_ = false;     // the window's size changed since the settings were last told
  uint64_t sizeChangedAt_ = 0;  // the clock at its last change
  SdlAudio audio_;
  WindowHandle window_;
  RendererHandle renderer_;
  TextureHandle picture_;
  TextureHandle prescaled_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  int prescale_ = 0;
  bool canPrescale_ = false;
  int maxTextureSize_ = 0;

  FrameComposer composer_;
  FrameKey shown_;
  bool exposed_ = true;

  Clock::time_point start_ = Clock::now();
  Clock::time_point clockStart_ = start_;  // when the clock stood at 0, as it keeps step
  uint64_t now_ = 0;                       // the clock: moved on by the passes
  bool inputCame_ = false;                 // since the pass began
  Clock::time_point lastFrame_ = start_ - 1s;
  Clock::duration frameInterval_ = 16ms;

  std::filesystem::path screenshotFolder_;
  std::optional<Clock::time_point> titleNoteUntil_;

  std::optional<Point2> pendingWarp_;
  std::optional<int> quit_;
};

}  // namespace

std::unique_ptr<Host> MakeSdlHost(const SdlOptions& options) {
  return std::make_unique<SdlHost>(options);
}

}  // namespace tw

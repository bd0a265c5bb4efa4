// The page host: the picture on the page's canvas at 4:3 (a whole-number prescale with hard
// edges, then a smooth fit, as in the window), the game's own pointer over it, keys and the
// mouse from the browser's events, sound through Web Audio, and passes paced against real time
// in batches between yields to the browser. The page's script (web/page.js) does the drawing,
// the sound's scheduling and the storage; this side decides what and when.
#include "host/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "display/screen.h"
#include "host/dom_keys.h"
#include "host/forwarding_host.h"
#include "host/host.h"
#include "host/host_core.h"
#include "host/local_time.h"
#include "host/page_clock.h"
#include "host/page_feed.h"
#include "host/pc_keys.h"
#include "host/png_writer.h"
#include "host/screenshot.h"
#include "host/window_math.h"

// The page's side, in web/page.js.
EM_JS(void, tw_js_present,
      (const uint8_t* rgba, int width, int height, int x, int y, int w, int h, int factor),
      { Module.tw.present(rgba, width, height, x, y, w, h, factor); });
EM_ASYNC_JS(void, tw_js_wait, (double ms), { await Module.tw.wait(ms); });
EM_JS(void, tw_js_wake, (), { Module.tw.wake(); });
EM_JS(int, tw_js_audio_lead, (), { return Module.tw.audioLead(); });
EM_JS(int, tw_js_audio_burst, (), { return Module.tw.audioBurst(); });
EM_JS(void, tw_js_sound_lead, (int frames), { Module.tw.soundLead(frames); });
EM_JS(void, tw_js_queue_audio, (const int16_t* frames, int count, int restart),
      { Module.tw.queueAudio(frames, count, restart); });
EM_JS(void, tw_js_volume_step, (int step), { Module.tw.volumeStep(step); });
EM_JS(void, tw_js_sound_state, (int on, int resting), { Module.tw.soundState(on, resting); });
EM_JS(void, tw_js_toggle_fullscreen, (), { Module.tw.toggleFullscreen(); });
EM_JS(void, tw_js_screenshot, (const char* name, const uint8_t* bytes, int size),
      { Module.tw.screenshot(UTF8ToString(name), bytes, size); });
EM_JS(void, tw_js_note, (const char* text), { Module.tw.note(UTF8ToString(text)); });
EM_JS(void, tw_js_shot, (const char* name, const uint8_t* indices, int width, int height),
      { Module.tw.shot(UTF8ToString(name), indices, width, height); });
EM_JS(void, tw_js_ended, (int code), { Module.tw.ended(code); });
EM_ASYNC_JS(int, tw_js_mount_storage, (const char* folder),
            { return await Module.tw.mountStorage(UTF8ToString(folder)); });

namespace tw {

namespace {

constexpr const char* kCanvas = "#screen";
constexpr double kFrameIntervalMs = 1000.0 / 60;

double RealNowMs() {
  return emscripten_get_now();
}

class PageHost;
PageHost* gPageHost = nullptr;  // the player's host, which touches go to

// The picture the page last showed, readable by the page's script (and its tests) as colour
// indices, also after the game has ended.
struct ShownPicture {
  std::vector<uint8_t> indices;
  int width = 0;
  int height = 0;
};

ShownPicture& LastPicture() {
  static ShownPicture picture;
  return picture;
}

const Screen* gShownScreen = nullptr;
enum class TouchPhase { Down, Move, Up };
const Host* gRunningHost = nullptr;  // the host whose clock the page's script may read

void KeepPicture(const Picture& picture) {
  ShownPicture& kept = LastPicture();
  const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  kept.indices.assign(picture.pixels, picture.pixels + count);
  kept.width = picture.width;
  kept.height = picture.height;
}

// 0xFFRRGGBB to the canvas's byte order, red first.
uint32_t CanvasOrder(uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

Point2 CanvasSize() {
  int w = 0;
  int h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return {w, h};
}

// The picture with the pointer over it, drawn on the canvas at most once a frame.
class CanvasPresenter {
 public:
  // Draws when a frame is due and the picture changed; returns the milliseconds until the next
  // frame is due when one is waiting, 0 otherwise.
  double PresentIfDue(const Screen* screen, bool pointerShown, Point2 pointer) {
    const FrameKey key = KeyFor(screen, pointerShown, pointer);
    if (key == shown_) return 0;
    const double since = RealNowMs() - lastFrame_;
    if (since < kFrameIntervalMs) return kFrameIntervalMs - since;
    Present(key);
    return 0;
  }

 private:
  static FrameKey KeyFor(const Screen* screen, bool pointerShown, Point2 pointer) {
    const Point2 size = CanvasSize();
    return FrameKeyOf(screen, pointerShown, pointer, size.x, size.y);
  }

  void Present(const FrameKey& key) {
    shown_ = key;
    lastFrame_ = RealNowMs();
    if (!key.screen) return;
    const Picture picture = composer_.Compose(key);
    KeepPicture(picture);
    std::vector<uint32_t>& rgba = composer_.Rgb();
    for (uint32_t& pixel : rgba) pixel = CanvasOrder(pixel);
    const ScreenRect target = LetterboxRect(key.outputWidth, key.outputHeight);
    if (target.w <= 0 || target.h <= 0) return;
    const int factor = PrescaleFactor(picture.width, picture.height, target, 0);
    tw_js_present(reinterpret_cast<const uint8_t*>(rgba.data()), picture.width, picture.height,
                  target.x, target.y, target.w, target.h, factor);
  }

  FrameKey shown_;
  double lastFrame_ = -1e9;
  FrameComposer composer_;
};

// The game's music to the page's sound queue. While the page plays sound, the music is rendered
// as far as the queue needs to keep its lead over what is heard (the browser's sound clock paces
// it, as the sound card's does in the window). Before the page may play sound (the player's
// first key or click), while muted and while the music is silent, the frames are rendered in
// step with the game's clock instead and dropped, so the music keeps its step; the browser's
// sound then rests (its context suspended, costing nothing) and is woken by the first block that
// sounds, which is queued at once.
class PageAudio {
 public:
  explicit PageAudio(bool muted) : muted_(muted) {}

  // Without a source the sound rests as it does on silence; a new one is heard at once.
  void Attach(AudioSource* source) {
    source_ = source;
    resting_ = false;
    restart_ = true;
    silence_.Reset();
    Tell();
  }
  // Whether idle passes must wake to feed the queue.
  bool Feeding() const { return source_ && !muted_ && !resting_ && tw_js_audio_lead() >= 0; }
  void ToggleMute() {
    muted_ = !muted_;
    silence_.Reset();
    resting_ = false;
    restart_ = true;
    Tell();
  }
  void Tell() const { tw_js_sound_state(muted_ ? 0 : 1, resting_ || !source_ ? 1 : 0); }

  void Pump(uint64_t clockMillis) {
    const int lead = tw_js_audio_lead();
    if (lead >= 0 && target_ == 0) SetTarget();
    if (lead >= 0 && source_ && !muted_ && !resting_) {
      Feed(static_cast<uint64_t>(lead));
    } else {
      RunSilently(clockMillis, lead >= 0 && source_ && !muted_);
    }
  }

 private:
  // The lead for the page's sound device, which the page is told (its test reads it).
  void SetTarget() {
    target_ = SoundLeadFrames(static_cast<uint64_t>(std::max(0, tw_js_audio_burst())));
    tw_js_sound_lead(static_cast<int>(target_));
  }

  // What the queue lacks, in one piece (each message to the page's sound costs a wake-up there).
  void Feed(uint64_t lead) {
    const uint64_t count = FramesToFeed(lead, target_);
    if (count == 0) return;
    feed_.clear();
    for (uint64_t done = 0; done < count; done += kSoundBlockFrames) {
      const bool silent = Render(kSoundBlockFrames);
      feed_.insert(feed_.end(), buffer_.begin(), buffer_.end());
      if (silence_.Add(kSoundBlockFrames, silent)) {
        resting_ = true;
        break;
      }
    }
    Queue(feed_);
    if (resting_) Tell();
  }

  // In step with the game's clock; `mayWake`: a block that sounds wakes the page's sound.
  void RunSilently(uint64_t clockMillis, bool mayWake) {
    const uint64_t due = clockMillis * kAudioRate / 1000;
    while (frames_ < due) {
      const bool silent = Render(std::min(due - frames_, kSoundBlockFrames));
      if (mayWake && !silent) {
        resting_ = false;
        restart_ = true;
        silence_.Reset();
        Tell();
        Queue(buffer_);
        return;
      }
    }
  }

  // True when the frames rendered are silence.
  bool Render(uint64_t count) {
    buffer_.resize(static_cast<size_t>(2 * count));
    if (source_) {
      source_->Render(buffer_);
    } else {
      std::fill(buffer_.begin(), buffer_.end(), int16_t{0});
    }
    frames_ += count;
    return IsSilent(buffer_);
  }

  void Queue(const std::vector<int16_t>& samples) {
    tw_js_queue_audio(samples.data(), static_cast<int>(samples.size() / 2), restart_ ? 1 : 0);
    restart_ = false;
  }

  AudioSource* source_ = nullptr;
  bool muted_;
  bool resting_ = false;
  bool restart_ = true;  // the next block starts the queue anew, just ahead of what is heard
  SilenceWatch silence_;
  uint64_t frames_ = 0;
  uint64_t target_ = 0;  // the lead to keep, once the page's sound is there
  std::vector<int16_t> buffer_;
  std::vector<int16_t> feed_;
};

KeyModifiers ModifiersOf(const EmscriptenKeyboardEvent& e) {
  return DomKeyModifiers(e.shiftKey, e.ctrlKey, e.altKey, e.key, e.code);
}

// The player's host: real time, the browser's input. Alt+Enter, F11 (sound off and on) and F12
// (the picture as a PNG file) belong to the page, as they belong to the window.
class PageHost final : public HostCore {
 public:
  explicit PageHost(const PageOptions& options)
      : HostCore({.fullscreen = [] { tw_js_toggle_fullscreen(); },
                  .mute = [this] { audio_.ToggleMute(); },
                  .screenshot = [this] { DownloadScreenshot(); },
                  .volume = [](int step) { tw_js_volume_step(step); }}),
        audio_(options.muted),
        clock_(RealNowMs()) {
    const auto window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, true, &PageHost::OnKeyDown);
    emscripten_set_keyup_callback(window, this, true, &PageHost::OnKeyUp);
    emscripten_set_mousedown_callback(kCanvas, this, true, &PageHost::OnMouse);
    emscripten_set_mouseup_callback(window, this, true, &PageHost::OnMouse);
    emscripten_set_mousemove_callback(window, this, true, &PageHost::OnMouse);
    emscripten_set_blur_callback(window, this, true, &PageHost::OnBlur);
    gRunningHost = this;
    gPageHost = this;
    audio_.Tell();
  }

  ~PageHost() override {
    const auto window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, true, nullptr);
    emscripten_set_keyup_callback(window, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(window, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(window, nullptr, true, nullptr);
    emscripten_set_blur_callback(window, nullptr, true, nullptr);
    if (gShownScreen == AttachedScreen()) gShownScreen = nullptr;
    if (gRunningHost == this) gRunningHost = nullptr;
    if (gPageHost == this) gPageHost = nullptr;
  }

  // A touch, from the page's script.
  static void Touch(TouchPhase phase, double clientX, double clientY) {
    if (gPageHost) gPageHost->OnTouch(phase, clientX, clientY);
  }

  void AttachScreen(const Screen* screen) override {
    HostCore::AttachScreen(screen);
    gShownScreen = screen;
  }

  void Pass() override {
    GameReadInput();
    RunPass();
  }

  // Nothing changes before untilMillis unless input comes: the page sleeps until then (a
  // second at most), waking only to draw a changed canvas or to feed a tune.
  void IdlePass(uint64_t untilMillis) override {
    GameReadInput();
    if (untilMillis > clock_.Millis() + 1) {
      untilMillis = IdleWaitEnd(clock_.Millis(), untilMillis) + 1;
    }
    inputCame_ = false;
    for (;;) {
      double wait = clock_.IdleWait(untilMillis, RealNowMs());
      if (wait <= 0 || inputCame_) break;
      const double frameDue = PresentIfDue();
      if (frameDue > 0) wait = std::min(wait, frameDue);
      audio_.Pump(clock_.InStep(RealNowMs()));
      if (audio_.Feeding()) wait = std::min(wait, kSoundFeedEveryMs);
      WaitForBrowser(wait);
    }
    clock_.EndIdle(untilMillis, RealNowMs());
    RunPass();
  }

  uint64_t Millis() const override { return clock_.Millis(); }

  double TimeOfDay() const override { return LocalTimeOfDay(); }

  // A page cannot move the system pointer: a warp moves the game's pointer, which stays there
  // until the mouse moves (over the canvas the system pointer is hidden).
  bool HasPointer() const override { return true; }

  std::optional<int> QuitRequested() const override { return std::nullopt; }

  // One thread: the sound is rendered between passes, never during one.
  void AttachAudio(AudioSource* source) override { audio_.Attach(source); }
  void LockAudio() override {}
  void UnlockAudio() override {}

 private:
  void RunPass() {
    PresentIfDue();
    const std::optional<double> wait = clock_.AfterPass(RealNowMs());
    audio_.Pump(clock_.Millis());
    if (wait) WaitForBrowser(*wait);
  }

  // The game has read the pointer since the last pass: a release held back for it is let go.
  void GameReadInput() {
    if (left_.PassSawIt()) SetLeftButton(false);
    if (right_.PassSawIt()) SetRightButton(false);
  }

  void SetButton(HeldButton& button, bool down) {
    if (down) {
      button.Press();
    } else {
      button.Release();
    }
    if (&button == &left_) SetLeftButton(button.Down());
    if (&button == &right_) SetRightButton(button.Down());
  }

  double PresentIfDue() {
    return presenter_.PresentIfDue(AttachedScreen(), PointerShown(), {Pointer().x, Pointer().y});
  }

  void WaitForBrowser(double ms) {
    tw_js_wait(ms);
    clock_.Resumed(RealNowMs());
  }

  void InputCame() {
    inputCame_ = true;
    tw_js_wake();
  }

  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<PageHost*>(self)->OnKey(*e) ? EM_TRUE : EM_FALSE;
  }

  // True when the browser is kept from acting on the key; only a key for the game wakes the
  // game from its wait.
  bool OnKey(const EmscriptenKeyboardEvent& e) {
    const std::string_view code = e.code;
    if (!PageKeepsKey(code, e.ctrlKey, e.metaKey)) return false;
    const std::optional<PcKey> key = PcKeyFromDomCode(code);
    if (!key) return true;
    if (TakeKey(PcKeyPress(*key, ModifiersOf(e)), e.repeat != 0) == KeyTaken::ForGame) {
      InputCame();
    }
    return true;
  }

  // The release of a key the game reads is kept from the browser too: a lone Alt's release
  // would open a browser's menu bar, which then takes the keys meant for the game.
  static EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void*) {
    return PageKeepsKey(e->code, e->ctrlKey, e->metaKey) ? EM_TRUE : EM_FALSE;
  }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    static_cast<PageHost*>(self)->OnMouseEvent(type, *e);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
  }

  void OnMouseEvent(int type, const EmscriptenMouseEvent& e) {
    OnPointerAt(e.clientX, e.clientY);
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
      if (e.button == 0) SetButton(left_, down);
      if (e.button == 2) SetButton(right_, down);
    }
    InputCame();
  }

  // A finger is the left button, where it is (the page's script passes on the touch pointer's
  // events and keeps the browser's mouse events for it away).
  void OnTouch(TouchPhase phase, double clientX, double clientY) {
    OnPointerAt(std::lround(clientX), std::lround(clientY));
    if (phase == TouchPhase::Down) SetButton(left_, true);
    if (phase == TouchPhase::Up) SetButton(left_, false);
    InputCame();
  }

  // A point of the page to the mouse driver's units over the picture on the canvas.
  void OnPointerAt(long clientX, long clientY) {
    const Point2 size = CanvasSize();
    double left = 0;
    double top = 0;
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    CanvasOrigin(left, top);
    if (cssWidth <= 0 || cssHeight <= 0) return;
    const Point2 canvas{
        static_cast<int>((static_cast<double>(clientX) - left) * size.x / cssWidth),
        static_cast<int>((static_cast<double>(clientY) - top) * size.y / cssHeight)};
    MovePointer(WindowToDriver(LetterboxRect(size.x, size.y), canvas));
  }

  static void CanvasOrigin(double& left, double& top) {
    left = EM_ASM_DOUBLE({ return Module.tw.canvasLeft(); });
    top = EM_ASM_DOUBLE({ return Module.tw.canvasTop(); });
  }

  // The buttons are let go when the page loses the focus, as their release goes elsewhere.
  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    auto& host = *static_cast<PageHost*>(self);
    host.left_ = HeldButton();
    host.right_ = HeldButton();
    host.SetLeftButton(false);
    host.SetRightButton(false);
    host.InputCame();
    return EM_FALSE;
  }

  void DownloadScreenshot() {
    if (!AttachedScreen()) return;
    const std::string name = ScreenshotStamp() + ".png";
    const std::string path = "/tmp/" + name;
    std::vector<uint8_t> scratch;
    if (!WritePalettedPng(path, PresentedPicture(*AttachedScreen(), scratch))) {
      tw_js_note("cannot make the screenshot");
      return;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::vector<uint8_t> bytes(ec ? 0 : static_cast<size_t>(size));
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
      std::fclose(f);
    }
    std::filesystem::remove(path, ec);
    tw_js_screenshot(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  }

  CanvasPresenter presenter_;
  PageAudio audio_;
  PageClock clock_;
  HeldButton left_;
  HeldButton right_;
  bool inputCame_ = false;
};

// A script run in the page: the headless host runs it, on its virtual clock and exactly as on
// the command line; the page shows it as it goes and yields to the browser once a frame.
class PageScriptHost final : public ForwardingHost {
 public:
  explicit PageScriptHost(std::unique_ptr<Host> inner) : ForwardingHost(std::move(inner)) {
    gRunningHost = this;
  }
  ~PageScriptHost() override {
    if (gShownScreen == screen_) gShownScreen = nullptr;
    if (gRunningHost == this) gRunningHost = nullptr;
  }

  void AttachScreen(const Screen* screen) override {
    screen_ = screen;
    gShownScreen = screen;
    ForwardingHost::AttachScreen(screen);
  }

  void Pass() override {
    Inner().Pass();
    ShowAndYield();
  }

  void IdlePass(uint64_t untilMillis) override {
    Inner().IdlePass(untilMillis);
    ShowAndYield();
  }

  void ShowPointer(bool visible) override {
    pointerShown_ = visible;
    ForwardingHost::ShowPointer(visible);
  }

 private:
  void ShowAndYield() {
    if (RealNowMs() - lastYield_ < kFrameIntervalMs) return;
    const PointerSample p = Inner().Pointer();
    presenter_.PresentIfDue(screen_, pointerShown_ && Inner().HasPointer(), {p.x, p.y});
    tw_js_wait(0);
    lastYield_ = RealNowMs();
  }

  CanvasPresenter presenter_;
  const Screen* screen_ = nullptr;
  bool pointerShown_ = false;
  double lastYield_ = 0;
};

}  // namespace

void TouchTo(int phase, double clientX, double clientY) {
  PageHost::Touch(static_cast<TouchPhase>(phase), clientX, clientY);
}

std::unique_ptr<Host> MakePageHost(const PageOptions& options) {
  if (options.scriptPath.empty()) return std::make_unique<PageHost>(options);
  HeadlessOptions headless;
  headless.scriptPath = options.scriptPath;
  headless.stateJson = options.stateJson;
  headless.pictureShot = [](const std::string& path, const Picture& picture) {
    const std::string name = std::filesystem::path(path).filename().string();
    tw_js_shot(name.c_str(), picture.pixels, picture.width, picture.height);
  };
  return std::make_unique<PageScriptHost>(MakeHeadlessHost(headless));
}

bool MountPageStorage(const std::filesystem::path& folder) {
  return tw_js_mount_storage(folder.string().c_str()) != 0;
}

void PageGameEnded(int code) {
  if (gShownScreen) {
    std::vector<uint8_t> scratch;
    KeepPicture(PresentedPicture(*gShownScreen, scratch));
  }
  tw_js_ended(code);
}

}  // namespace tw

// The picture last shown, as colour indices, for the page's script: its address, with the
// width and height written through the pointers given.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* tw_shown_picture(int* width, int* height) {
  if (tw::gShownScreen) {
    std::vector<uint8_t> scratch;
    tw::KeepPicture(tw::PresentedPicture(*tw::gShownScreen, scratch));
  }
  const tw::ShownPicture& picture = tw::LastPicture();
  *width = picture.width;
  *height = picture.height;
  return picture.indices.data();
}

// A touch on the canvas, for the page's script: phase 0 down, 1 a move, 2 up, at a point of the
// page.
extern "C" EMSCRIPTEN_KEEPALIVE void tw_touch(int phase, double clientX, double clientY) {
  if (phase < 0 || phase > 2) return;
  tw::TouchTo(phase, clientX, clientY);
}

// The game's clock in milliseconds, for the page's script (its test checks that the clock keeps
// step with real time); -1 when no game runs.
extern "C" EMSCRIPTEN_KEEPALIVE double tw_game_millis() {
  return tw::gRunningHost ? static_cast<double>(tw::gRunningHost->Millis()) : -1;
}

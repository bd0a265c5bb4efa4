#include "music/gm_device.h"

#include <algorithm>
#include <cmath>
#include <system_error>

// The page's build (web/) compiles the music without FluidSynth: there no SoundFont opens and
// the music plays on the FM chip.
#if __has_include(<fluidsynth.h>)
#include <fluidsynth.h>
#define TW_HAS_FLUIDSYNTH 1
#else
#define TW_HAS_FLUIDSYNTH 0
#endif

namespace tw {

namespace {

#if TW_HAS_FLUIDSYNTH
// FluidSynth's own gain: the tunes come out a little louder than on the FM chip, far from
// clipping.
constexpr double kGain = 0.2;

// FluidSynth tells its warnings on standard error by itself; the game says what matters once.
void Quiet(int, const char*, void*) {}

void QuietLogs() {
  for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
    fluid_set_log_function(level, &Quiet, nullptr);
  }
}

#endif

}  // namespace

std::optional<std::filesystem::path> FindSoundFont(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_regular_file(folder / "default-GM.sf2", ec)) return folder / "default-GM.sf2";
  std::vector<fs::path> found;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string extension = e.path().extension().string();
    if ((extension == ".sf2" || extension == ".sf3") && e.is_regular_file(ec)) {
      found.push_back(e.path());
    }
  }
  if (found.empty()) return std::nullopt;
  return *std::min_element(found.begin(), found.end());
}

#if TW_HAS_FLUIDSYNTH

struct GmDevice::Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  ~Synth() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

std::unique_ptr<GmDevice> GmDevice::Open(const std::filesystem::path& soundFont, int sampleRate,
                                         std::string& error) {
  QuietLogs();
  auto s = std::make_unique<Synth>();
  s->settings = new_fluid_settings();
  if (!s->settings) {
    error = "FluidSynth could not start";
    return nullptr;
  }
  fluid_settings_setnum(s->settings, "synth.sample-rate",
                        static_cast<double>(sampleRate * kGmOversampling));
  fluid_settings_setnum(s->settings, "synth.gain", kGain);
  // The game locks the sound itself, and one thread renders it.
  fluid_settings_setint(s->settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(s->settings, "synth.cpu-cores", 1);
  s->synth = new_fluid_synth(s->settings);
  if (!s->synth) {
    error = "FluidSynth could not start";
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(soundFont, ec)) {
    error = soundFont.string() + " is not a file";
    return nullptr;
  }
  // Its head first: the loader behind FluidSynth complains on standard error of any file.
  if (!fluid_is_soundfont(soundFont.c_str()) ||
      fluid_synth_sfload(s->synth, soundFont.c_str(), 1) == FLUID_FAILED) {
    error = soundFont.string() + " is not a SoundFont FluidSynth can load";
    return nullptr;
  }
  return std::unique_ptr<GmDevice>(new GmDevice(std::move(s)));
}

GmDevice::GmDevice(std::unique_ptr<Synth> synth) : synth_(std::move(synth)) {
  ResetChannels();
}

GmDevice::~GmDevice() = default;

// A CMF's programs name its own FM instruments, which a SoundFont has not: they play as the
// General MIDI programs of the same numbers.
void GmDevice::Reset(SongFormat, std::span<const FmInstrument>) {
  fluid_synth_system_reset(synth_->synth);
  ResetChannels();
}

void GmDevice::Message(uint8_t status, uint8_t data1, uint8_t data2) {
  fluid_synth_t* s = synth_->synth;
  const int channel = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(s, channel, data1);
      break;
    case 0x90:
      if (data2 == 0) {
        fluid_synth_noteoff(s, channel, data1);
      } else {
        fluid_synth_noteon(s, channel, data1, data2);
      }
      break;
    case 0xA0:
      fluid_synth_key_pressure(s, channel, data1, data2);
      break;
    case 0xB0:
      fluid_synth_cc(s, channel, data1, data2);
      break;
    case 0xC0:
      fluid_synth_program_change(s, channel, data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(s, channel, data1);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(s, channel, data1 | data2 << 7);
      break;
    default:
      break;
  }
}

void GmDevice::ReleaseAll() {
  fluid_synth_all_notes_off(synth_->synth, -1);
}

void GmDevice::NewRound() {
  ReleaseAll();
  ResetChannels();
}

void GmDevice::Silence() {
  fluid_synth_all_sounds_off(synth_->synth, -1);
  ResetChannels();
}

// Every channel as a song finds it: piano (the drum kit on channel 10), controllers and bend at
// rest, volume 100, pan in the middle.
void GmDevice::ResetChannels() {
  fluid_synth_t* s = synth_->synth;
  for (int channel = 0; channel < kMidiChannels; ++channel) {
    fluid_synth_cc(s, channel, 121, 0);
    fluid_synth_program_change(s, channel, 0);
    fluid_synth_cc(s, channel, 7, 100);
    fluid_synth_cc(s, channel, 10, 64);
  }
}

void GmDevice::Generate(std::span<int16_t> frames) {
  const size_t count = frames.size() / 2;
  const size_t synthFrames = count * kGmOversampling;
  rendered_.resize(2 * synthFrames);
  if (synthFrames == 0) return;
  fluid_synth_write_float(synth_->synth, static_cast<int>(synthFrames), rendered_.data(), 0, 2,
                          rendered_.data(), 1, 2);
  for (size_t i = 0; i < count; ++i) {
    for (size_t side = 0; side < 2; ++side) {
      double sum = 0;
      for (size_t k = 0; k < kGmOversampling; ++k) {
        sum += rendered_[2 * (i * kGmOversampling + k) + side];
      }
      const double sample = std::round(sum / kGmOversampling * 32767.0);
      frames[2 * i + side] = static_cast<int16_t>(std::clamp(sample, -32768.0, 32767.0));
    }
  }
}

#else

struct GmDevice::Synth {};

std::unique_ptr<GmDevice> GmDevice::Open(const std::filesystem::path&, int, std::string& error) {
  error = "this build has no FluidSynth";
  return nullptr;
}

GmDevice::GmDevice(std::unique_ptr<Synth> synth) : synth_(std::move(synth)) {}
GmDevice::~GmDevice() = default;
void GmDevice::Reset(SongFormat, std::span<const FmInstrument>) {}
void GmDevice::Message(uint8_t, uint8_t, uint8_t) {}
void GmDevice::ReleaseAll() {}
void GmDevice::NewRound() {}
void GmDevice::Silence() {}
void GmDevice::Generate(std::span<int16_t> frames) {
  std::fill(frames.begin(), frames.end(), int16_t{0});
}
void GmDevice::ResetChannels() {}

#endif

}  // namespace tw

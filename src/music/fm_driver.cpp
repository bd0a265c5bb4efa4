#include "music/fm_driver.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

constexpr std::array<uint16_t, 9> kOperatorOffset = {0x00, 0x01, 0x02, 0x08, 0x09,
                                                     0x0A, 0x10, 0x11, 0x12};
constexpr uint16_t kSecondOperator = 3;
constexpr int kVoicesPerBank = 9;
constexpr double kChipRate = kOplChipRate;  // the OPL3's own rate sets its pitches
constexpr int kMaxLevel = 63;               // the quietest level of an operator (0.75 dB steps)
constexpr double kLevelStepDb = 0.75;
constexpr int kDrumChannel = 9;  // General MIDI's channel 10
constexpr int kBendCentre = 8192;
// An attenuation past any the chip can reach: the note is not heard at all.
constexpr int kUnheard = 1 << 20;
constexpr uint8_t kKeyOnBit = 0x20;
constexpr uint8_t kLeftBit = 0x10, kRightBit = 0x20;
constexpr uint8_t kRhythmOnBit = 0x20;
constexpr uint8_t kAdditive = 0x01;

// The CMF's rhythm mode: MIDI channels 12-16 play the chip's bass drum, snare, tom-tom, top
// cymbal and hi-hat; the rhythm takes the first bank's voices 7-9.
constexpr int kFirstRhythmChannel = 11;
// Counted from 0, so this is the bank's seventh voice.
constexpr int kRhythmVoice = 6;
// The bits of register 0xBD. This table and the next two are indexed by the channel less
// kFirstRhythmChannel.
constexpr std::array<uint8_t, 5> kRhythmBit = {0x10, 0x08, 0x04, 0x02, 0x01};
// Snare and hi-hat are the two operators of voice 7, tom-tom and cymbal those of voice 8, counted
// from 0.
constexpr std::array<uint16_t, 5> kRhythmOperator = {0x13, 0x14, 0x12, 0x15, 0x11};
// Drums that share a voice share its pitch: a snare's note also retunes the hi-hat.
constexpr std::array<int, 5> kRhythmPitchVoice = {6, 7, 8, 8, 7};

// CMF controllers.
constexpr int kCmfMarker = 0x66, kCmfRhythm = 0x67, kCmfTransposeUp = 0x68,
              kCmfTransposeDown = 0x69;

uint16_t BankBase(int voice) {
  return static_cast<uint16_t>((voice / kVoicesPerBank) * 0x100);
}
// Voice 10 is the second voice of the second bank: 0x100 + 0x01 gives 0x101, and its second
// operator is 0x104.
uint16_t FirstOperator(int voice) {
  return static_cast<uint16_t>(BankBase(voice) +
                               kOperatorOffset[static_cast<size_t>(voice % kVoicesPerBank)]);
}
uint16_t ChannelRegister(int voice, uint16_t reg) {
  return static_cast<uint16_t>(BankBase(voice) + reg + voice % kVoicesPerBank);
}

// The registered parameters the driver knows.
constexpr int kBendRange = 0;

// An operator's level after `attenuation`; it runs on past the chip's quietest.
int AttenuatedLevel(uint8_t scalingAndLevel, int attenuation) {
  return (scalingAndLevel & kMaxLevel) + attenuation;
}

// A level past the chip's quietest: a note that needs it is not heard.
bool TooSoftForTheChip(int level) {
  return level > kMaxLevel;
}

uint8_t Level(uint8_t scalingAndLevel, int attenuation) {
  const int level = std::min(kMaxLevel, AttenuatedLevel(scalingAndLevel, attenuation));
  return static_cast<uint8_t>((scalingAndLevel & 0xC0) | level);
}

// An attenuation in chip steps for a share of full loudness, by General MIDI's curve (40 log10
// of the share). It runs on past the chip's 63 steps: a note that needs more is not heard.
int Steps(double share) {
  if (share <= 0) return kUnheard;
  const double db = -40.0 * std::log10(share);
  return std::min(kUnheard, static_cast<int>(std::lround(db / kLevelStepDb)));
}

// The level, after `attenuation`, of the loudest operator heard: the carrier, and the modulator
// too when the connection is additive.
int HeardLevel(const std::array<uint8_t, 11>& b, int attenuation) {
  int level = AttenuatedLevel(b[3], attenuation);
  if (b[10] & kAdditive) level = std::min(level, AttenuatedLevel(b[2], attenuation));
  return level;
}

// The OPL3 has a left and a right output and nothing between.
uint8_t SidesOf(int pan) {
  return static_cast<uint8_t>(pan <= 42   ? kLeftBit
                              : pan >= 86 ? kRightBit
                                          : (kLeftBit | kRightBit));
}

struct ChipPitch {
  uint16_t number = 0;
  uint8_t block = 0;
};

// The chip's highest pitch is block 7's frequency number 1023, about 6208 Hz: a note above it
// sounds whole octaves lower, so its pitch class stays.
ChipPitch ChipPitchOf(double note) {
  constexpr double kTopHz = 1023.5 * kChipRate / (1 << 13);
  double hz = 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
  while (hz >= kTopHz) hz /= 2;
  for (uint8_t block = 0; block < 8; ++block) {
    const double number = std::round(hz * std::ldexp(1.0, 20 - block) / kChipRate);
    if (number < 1024) return ChipPitch{static_cast<uint16_t>(std::max(0.0, number)), block};
  }
  return ChipPitch{1023, 7};
}

}  // namespace

FmDriver::FmDriver(OplChip& chip, const FmBank& bank)
    : chip_(chip),
      bank_(bank),
      bankRhythm_(std::any_of(bank.drums.begin(), bank.drums.end(), [](const FmDrum& d) {
        return d.present && d.rhythm != RhythmSound::None;
      })) {}

void FmDriver::Reset(SongFormat format, std::span<const FmInstrument> songInstruments) {
  format_ = format;
  songInstruments_.assign(songInstruments.begin(), songInstruments.end());
  if (!opl3Mode_) {
    // Once for the chip's life: these registers are never written otherwise.
    chip_.Write(0x105, 0x01);  // OPL3 mode: both banks, stereo, all eight waveforms
    chip_.Write(0x104, 0x00);  // two-operator voices only
    chip_.Write(0x001, 0x20);
    chip_.Write(0x008, 0x00);
    opl3Mode_ = true;
  }
  Silence();
  // The General MIDI drums that are noise play on the chip's own rhythm sounds; a CMF switches
  // the rhythm on itself.
  SetRhythmMode(format_ == SongFormat::StandardMidi && bankRhythm_);
  StartChannels();
}

void FmDriver::NewRound() {
  ReleaseAll();
  if (format_ == SongFormat::CreativeMusic) SetRhythmMode(false);
  StartChannels();
}

void FmDriver::StartChannels() {
  channels_.fill(Channel{});
  if (format_ == SongFormat::CreativeMusic && !songInstruments_.empty()) {
    // A CMF channel starts on the instrument of its own number, at full volume: its
    // instruments' levels are meant as they are.
    for (int c = 0; c < kMidiChannels; ++c) {
      Channel& channel = channels_[static_cast<size_t>(c)];
      channel.program = c % static_cast<int>(songInstruments_.size());
      channel.volume = 127;
    }
  }
}

void FmDriver::Message(uint8_t status, uint8_t data1, uint8_t data2) {
  const int channel = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80:
      NoteOff(channel, data1);
      break;
    case 0x90:
      // MIDI lets a note-on of velocity 0 stand for a note-off.
      if (data2 == 0) {
        NoteOff(channel, data1);
      } else {
        NoteOn(channel, data1, data2);
      }
      break;
    case 0xB0:
      Controller(channel, data1, data2);
      break;
    case 0xC0:
      // A CMF program beyond the song's own instruments is ignored and the channel keeps the one
      // it had. A Standard MIDI program is taken as it comes, which relies on data bytes staying
      // below 128, the size of the bank.
      if (format_ == SongFormat::StandardMidi || size_t{data1} < songInstruments_.size())
        channels_[static_cast<size_t>(channel)].program = data1;
      break;
    case 0xE0:
      // The first data byte holds the low seven bits: 0 and 64 make 8192, the centre.
      PitchBend(channel, data1 | (data2 << 7));
      break;
    default:
      break;  // key and channel pressure: the FM voices have no use for them
  }
}

// In rhythm mode voices 6 to 8 belong to the drums. The second bank has no rhythm section, so
// voices 15 to 17 stay in use.
bool FmDriver::Usable(int voice) const {
  return !(rhythmMode_ && voice >= kRhythmVoice && voice < kVoicesPerBank);
}

// The voice for a new note: the voice of the same key on the same channel when it still rings
// (held by the pedal or fading), else a released voice (the one released longest ago, so fresh
// tails ring on), else the quietest sounding note, the oldest of equals; the lowest sounding note
// but a drum's is the song's bass and is never taken.
int FmDriver::ChooseVoice(int channel, int key) const {
  for (int v = 0; v < kFmVoices; ++v) {
    const Voice& voice = voices_[static_cast<size_t>(v)];
    if (Usable(v) && voice.channel == channel && voice.key == key && !voice.keyOn) return v;
  }
  const int lowest = LowestSoundingVoice();
  int best = -1;
  auto better = [&](const Voice& a, const Voice& b) {
    if (Sounding(a) != Sounding(b)) return !Sounding(a);
    if (Sounding(a) && a.loudness != b.loudness) return a.loudness > b.loudness;
    return a.stamp < b.stamp;
  };
  for (int v = 0; v < kFmVoices; ++v) {
    if (!Usable(v) || v == lowest) continue;
    if (best < 0 || better(voices_[static_cast<size_t>(v)], voices_[static_cast<size_t>(best)]))
      best = v;
  }
  return best < 0 ? lowest : best;
}

int FmDriver::LowestSoundingVoice() const {
  int lowest = -1;
  for (int v = 0; v < kFmVoices; ++v) {
    const Voice& voice = voices_[static_cast<size_t>(v)];
    if (Usable(v) && Sounding(voice) && !voice.drum &&
        (lowest < 0 || voice.pitch < voices_[static_cast<size_t>(lowest)].pitch))
      lowest = v;
  }
  return lowest;
}

// Sets pitch and drum as well as returning the instrument. Null means a percussion note for which
// the bank has no drum. In a CMF channel 9 is a channel like the others, and each key sounds at
// its own pitch.
const FmInstrument* FmDriver::InstrumentFor(int channel, int key, double& pitch, bool& drum) const {
  drum = false;
  pitch = key;
  const int program = channels_[static_cast<size_t>(channel)].program;
  if (format_ == SongFormat::CreativeMusic) {
    return &songInstruments_[static_cast<size_t>(program)];
  }
  if (channel == kDrumChannel) {
    const FmDrum& d = bank_.drums[static_cast<size_t>(key)];
    if (!d.present) return nullptr;
    drum = true;
    pitch = d.pitch;
    return &d.instrument;
  }
  return &bank_.programs[static_cast<size_t>(program)];
}

void FmDriver::NoteOn(int channel, int key, int velocity) {
  if (rhythmMode_ && format_ == SongFormat::CreativeMusic && channel >= kFirstRhythmChannel) {
    PercussionOn(channel, key, velocity);
    return;
  }
  if (format_ == SongFormat::StandardMidi && rhythmMode_ && channel == kDrumChannel) {
    const FmDrum& d = bank_.drums[static_cast<size_t>(key)];
    if (d.present && d.rhythm != RhythmSound::None) {
      StrikeBankRhythm(d, velocity);
      return;
    }
  }
  NoteOff(channel, key);  // the same key again starts afresh
  double pitch = 0;
  bool drum = false;
  const FmInstrument* instrument = InstrumentFor(channel, key, pitch, drum);
  if (!instrument) return;
  // A note too soft for the chip's levels is not played at all.
  if (TooSoftForTheChip(HeardLevel(instrument->bytes, Steps(velocity / 127.0)))) return;
  const int v = ChooseVoice(channel, key);
  Voice& voice = voices_[static_cast<size_t>(v)];
  if (Sounding(voice)) WriteFrequency(v, false);
  voice = Voice{channel, key, velocity, true, false, ++clock_, voice.instrument, pitch, drum};
  if (voice.instrument != instrument) {
    voice.instrument = instrument;
    LoadInstrument(v, *instrument);
  }
  WriteLevels(v);
  WritePan(v);
  WriteFrequency(v, true);
}

// With the pedal down the voice is only marked as held. Nothing is written to the chip, so the
// note sounds on until the pedal's release finds it.
void FmDriver::NoteOff(int channel, int key) {
  if (rhythmMode_ && format_ == SongFormat::CreativeMusic && channel >= kFirstRhythmChannel) {
    PercussionOff(channel);
    return;
  }
  const bool sustain = channels_[static_cast<size_t>(channel)].sustain;
  for (Voice& voice : voices_) {
    if (!voice.keyOn || voice.channel != channel || voice.key != key) continue;
    if (sustain) {
      voice.held = true;
      voice.keyOn = false;
    } else {
      Release(voice);
    }
  }
}

// The voice must be an element of voices_, as its number is worked out from its address, and must
// have a channel, as PitchOf looks that up. The new stamp puts it last among the free voices. The
// frequency is written again with the key bit clear, so the tail keeps a pitch.
void FmDriver::Release(Voice& voice) {
  const int v = static_cast<int>(&voice - voices_.data());
  voice.keyOn = false;
  voice.held = false;
  voice.stamp = ++clock_;
  WriteFrequency(v, false);
}

void FmDriver::Controller(int channel, int number, int value) {
  Channel& c = channels_[static_cast<size_t>(channel)];
  auto eachVoice = [&](auto&& act) {
    for (int v = 0; v < kFmVoices; ++v) {
      const Voice& voice = voices_[static_cast<size_t>(v)];
      if (voice.channel == channel && (voice.keyOn || voice.held)) act(v);
    }
  };
  if (format_ == SongFormat::CreativeMusic) {
    switch (number) {
      case kCmfMarker:
        return;
      case kCmfRhythm:
        SetRhythmMode(value != 0);
        return;
      case kCmfTransposeUp:
        c.transpose = value;
        return;
      case kCmfTransposeDown:
        c.transpose = -value;
        return;
      default:
        break;
    }
  }
  switch (number) {
    case 6:
    case 38:
      DataEntry(channel, number, value);
      break;
    case 98:  // a non-registered parameter: none of them means anything here
    case 99:
      c.parameterHigh = c.parameterLow = kNoParameter;
      break;
    case 100:
      c.parameterLow = value;
      break;
    case 101:
      c.parameterHigh = value;
      break;
    case 7:
    case 11:
      (number == 7 ? c.volume : c.expression) = value;
      eachVoice([&](int v) { WriteLevels(v); });
      break;
    case 10:
      c.pan = value;
      eachVoice([&](int v) { WritePan(v); });
      break;
    case 64:
      c.sustain = value >= 64;
      if (!c.sustain) {
        for (Voice& voice : voices_) {
          if (voice.channel == channel && voice.held) Release(voice);
        }
      }
      break;
    case 120:  // all sound off
      for (Voice& voice : voices_) {
        if (voice.channel == channel && (voice.keyOn || voice.held)) Release(voice);
      }
      break;
    case 121:  // reset all controllers: volume and pan stay, as General MIDI asks
      c.expression = 127;
      c.bend = 0;
      c.parameterHigh = c.parameterLow = kNoParameter;
      Controller(channel, 64, 0);
      eachVoice([&](int v) {
        WriteLevels(v);
        WriteFrequency(v, voices_[static_cast<size_t>(v)].keyOn);
      });
      break;
    case 123:  // all notes off, and the mode messages that imply it
    case 124:
    case 125:
    case 126:
    case 127:
      for (Voice& voice : voices_) {
        if (voice.channel == channel && voice.keyOn) NoteOff(channel, voice.key);
      }
      break;
    default:
      break;
  }
}

// Data entry sets the registered parameter chosen: the bend range, its coarse part in semitones,
// its fine part in cents.
void FmDriver::DataEntry(int channel, int number, int value) {
  Channel& c = channels_[static_cast<size_t>(channel)];
  if (c.parameterHigh != 0 || c.parameterLow != kBendRange) return;
  (number == 6 ? c.bendSemitones : c.bendCents) = value;
  for (int v = 0; v < kFmVoices; ++v) {
    const Voice& voice = voices_[static_cast<size_t>(v)];
    if (voice.channel == channel && !voice.drum && Sounding(voice)) WriteFrequency(v, true);
  }
}

void FmDriver::PitchBend(int channel, int value) {
  channels_[static_cast<size_t>(channel)].bend = value - kBendCentre;
  for (int v = 0; v < kFmVoices; ++v) {
    const Voice& voice = voices_[static_cast<size_t>(v)];
    // A held voice has keyOn false while its key bit is still set on the chip; writing the bit as
    // 0 here would start its release. Drums have a fixed pitch and need no write.
    if (voice.channel == channel && !voice.drum && (voice.keyOn || voice.held))
      WriteFrequency(v, voice.keyOn || voice.held);
  }
}

void FmDriver::ReleaseAll() {
  for (Voice& voice : voices_) {
    if (voice.keyOn || voice.held) Release(voice);
  }
  for (Channel& c : channels_) c.sustain = false;
  // Keys off the drums but leaves the rhythm mode as it is.
  if (rhythmBits_) {
    rhythmBits_ = 0;
    chip_.Write(0xBD, rhythmMode_ ? kRhythmOnBit : 0);
  }
}

// Writes only to the voices that played since the chip was last silent: a start writes nothing
// before its first note. Those voices are then let fade out unheard, so that the notes after
// start from silence, as on a fresh chip, and at their own sample.
void FmDriver::Silence() {
  bool quietened = false;
  for (int v = 0; v < kFmVoices; ++v) {
    const bool rhythmVoice = v >= kRhythmVoice && v < kVoicesPerBank;
    if (voices_[static_cast<size_t>(v)].channel < 0 && !(rhythmUsed_ && rhythmVoice)) continue;
    quietened = true;
    const uint16_t op = FirstOperator(v);
    chip_.Write(ChannelRegister(v, 0xB0), 0);
    for (uint16_t o : {op, static_cast<uint16_t>(op + kSecondOperator)}) {
      chip_.Write(static_cast<uint16_t>(0x40 + o), kMaxLevel);
      chip_.Write(static_cast<uint16_t>(0x80 + o), 0xFF);  // fastest release
    }
    voices_[static_cast<size_t>(v)] = Voice{};
  }
  for (Channel& c : channels_) c.sustain = false;
  // The rhythm mode stays as it is: only the sounds struck need ending.
  if (rhythmUsed_) chip_.Write(0xBD, rhythmMode_ ? kRhythmOnBit : 0);
  rhythmUsed_ = false;
  rhythmBits_ = 0;
  if (quietened) chip_.Settle();
}

// Counts keys that are down: notes held by the pedal, fading tails and rhythm drums aren't
// included.
int FmDriver::SoundingVoices() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.keyOn; }));
}

// Writes only what doesn't depend on the note. Bytes 2 and 3 are levels and wait for WriteLevels;
// byte 10 shares its register with the output sides and waits for WritePan. A change of instrument
// therefore needs all three.
void FmDriver::LoadInstrument(int voice, const FmInstrument& instrument) {
  const auto& b = instrument.bytes;
  const uint16_t op = FirstOperator(voice);
  const uint16_t op2 = static_cast<uint16_t>(op + kSecondOperator);
  chip_.Write(static_cast<uint16_t>(0x20 + op), b[0]);
  chip_.Write(static_cast<uint16_t>(0x20 + op2), b[1]);
  chip_.Write(static_cast<uint16_t>(0x60 + op), b[4]);
  chip_.Write(static_cast<uint16_t>(0x60 + op2), b[5]);
  chip_.Write(static_cast<uint16_t>(0x80 + op), b[6]);
  chip_.Write(static_cast<uint16_t>(0x80 + op2), b[7]);
  chip_.Write(static_cast<uint16_t>(0xE0 + op), b[8] & 0x07);
  chip_.Write(static_cast<uint16_t>(0xE0 + op2), b[9] & 0x07);
}

int FmDriver::Attenuation(int channel, int velocity) const {
  const Channel& c = channels_[static_cast<size_t>(channel)];
  return Steps((velocity / 127.0) * (c.volume / 127.0) * (c.expression / 127.0));
}

// A voice turned down further than the chip's levels go is muted (its outputs off), so the
// loudness curve runs on to silence; turned up again it is heard again.
void FmDriver::WriteLevels(int voice) {
  Voice& v = voices_[static_cast<size_t>(voice)];
  const auto& b = v.instrument->bytes;
  const int attenuation = Attenuation(v.channel, v.velocity);
  const uint16_t op = FirstOperator(voice);
  const bool additive = (b[10] & kAdditive) != 0;
  chip_.Write(static_cast<uint16_t>(0x40 + op), additive ? Level(b[2], attenuation) : b[2]);
  chip_.Write(static_cast<uint16_t>(0x40 + op + kSecondOperator), Level(b[3], attenuation));
  v.loudness = HeardLevel(b, attenuation);
  const bool muted = TooSoftForTheChip(v.loudness);
  if (muted != v.muted) {
    v.muted = muted;
    WritePan(voice);
  }
}

void FmDriver::WritePan(int voice) {
  const Voice& v = voices_[static_cast<size_t>(voice)];
  const int pan = channels_[static_cast<size_t>(v.channel)].pan;
  const uint8_t sides = v.muted ? 0 : SidesOf(pan);
  chip_.Write(ChannelRegister(voice, 0xC0),
              static_cast<uint8_t>((v.instrument->bytes[10] & 0x0F) | sides));
}

double FmDriver::PitchOf(const Voice& v) const {
  if (v.drum) return v.pitch;
  const Channel& c = channels_[static_cast<size_t>(v.channel)];
  const double range = c.bendSemitones + c.bendCents / 100.0;
  return v.pitch + range * c.bend / kBendCentre + c.transpose / 128.0;
}

// The key bit shares a register with the block and the number's top two bits, so each retuning
// must also say whether the key is down. Note 69 has block 4 and number 580 (0x244): 0xA0 gets
// 0x44 and 0xB0 gets 0x12, or 0x32 with the key on.
void FmDriver::WriteFrequency(int voice, bool keyOn) {
  const ChipPitch p = ChipPitchOf(PitchOf(voices_[static_cast<size_t>(voice)]));
  chip_.Write(ChannelRegister(voice, 0xA0), static_cast<uint8_t>(p.number & 0xFF));
  chip_.Write(ChannelRegister(voice, 0xB0),
              static_cast<uint8_t>((keyOn ? kKeyOnBit : 0) | (p.block << 2) | (p.number >> 8)));
}

void FmDriver::SetRhythmMode(bool on) {
  // Asking for the mode already set must not cut off drums that are sounding.
  if (on == rhythmMode_) return;
  for (int v = kRhythmVoice; v < kVoicesPerBank; ++v) {
    Voice& voice = voices_[static_cast<size_t>(v)];
    if (voice.keyOn || voice.held) Release(voice);
    voice.instrument = nullptr;  // the rhythm rewrites these voices' registers
  }
  rhythmMode_ = on;
  rhythmBits_ = 0;
  chip_.Write(0xBD, on ? kRhythmOnBit : 0);
}

void FmDriver::PercussionOn(int channel, int key, int velocity) {
  const size_t drum = static_cast<size_t>(channel - kFirstRhythmChannel);
  const Channel& c = channels_[static_cast<size_t>(channel)];
  const auto& b = songInstruments_[static_cast<size_t>(c.program)].bytes;
  const int attenuation = Attenuation(channel, velocity);
  // The bass drum is a whole voice, the others are one operator set from the first.
  const int heard = drum == 0 ? HeardLevel(b, attenuation) : AttenuatedLevel(b[2], attenuation);
  if (TooSoftForTheChip(heard)) return;
  if (drum == 0) {
    // The bass drum is a whole two-operator voice.
    const uint16_t op = FirstOperator(kRhythmVoice);
    const uint16_t op2 = static_cast<uint16_t>(op + kSecondOperator);
    chip_.Write(static_cast<uint16_t>(0x20 + op), b[0]);
    chip_.Write(static_cast<uint16_t>(0x20 + op2), b[1]);
    chip_.Write(static_cast<uint16_t>(0x40 + op),
                (b[10] & kAdditive) ? Level(b[2], attenuation) : b[2]);
    chip_.Write(static_cast<uint16_t>(0x40 + op2), Level(b[3], attenuation));
    chip_.Write(static_cast<uint16_t>(0x60 + op), b[4]);
    chip_.Write(static_cast<uint16_t>(0x60 + op2), b[5]);
    chip_.Write(static_cast<uint16_t>(0x80 + op), b[6]);
    chip_.Write(static_cast<uint16_t>(0x80 + op2), b[7]);
    chip_.Write(static_cast<uint16_t>(0xE0 + op), b[8] & 0x07);
    chip_.Write(static_cast<uint16_t>(0xE0 + op2), b[9] & 0x07);
    chip_.Write(ChannelRegister(kRhythmVoice, 0xC0), static_cast<uint8_t>((b[10] & 0x0F) | 0x30));
    StrikeRhythm(0, key + c.transpose / 128.0);
  } else {
    // The other four drums are one operator each, set from the instrument's first operator.
    WriteRhythmOperator(drum, {b[0], b[2], b[4], b[6], b[8]}, attenuation);
    if (drum == 2 || drum == 4) {
      const int voice = kRhythmPitchVoice[drum];
      chip_.Write(ChannelRegister(voice, 0xC0), static_cast<uint8_t>((b[10] & 0x0F) | 0x30));
    }
    StrikeRhythm(drum, key + c.transpose / 128.0);
  }
}

// A drum of the bank on one of the chip's rhythm sounds, from the carrier's settings, on the
// sides channel 10's pan asks.
void FmDriver::StrikeBankRhythm(const FmDrum& d, int velocity) {
  const auto& b = d.instrument.bytes;
  const int attenuation = Attenuation(kDrumChannel, velocity);
  if (TooSoftForTheChip(AttenuatedLevel(b[3], attenuation))) return;
  const size_t drum = static_cast<size_t>(d.rhythm);
  WriteRhythmOperator(drum, {b[1], b[3], b[5], b[7], b[9]}, attenuation);
  chip_.Write(ChannelRegister(kRhythmPitchVoice[drum], 0xC0), SidesOf(channels_[kDrumChannel].pan));
  StrikeRhythm(drum, d.pitch);
}

// The operator of a one-operator rhythm sound: its 0x20, 0x40, 0x60, 0x80 and 0xE0 settings.
void FmDriver::WriteRhythmOperator(size_t drum, const std::array<uint8_t, 5>& op, int attenuation) {
  const uint16_t at = kRhythmOperator[drum];
  chip_.Write(static_cast<uint16_t>(0x20 + at), op[0]);
  chip_.Write(static_cast<uint16_t>(0x40 + at), Level(op[1], attenuation));
  chip_.Write(static_cast<uint16_t>(0x60 + at), op[2]);
  chip_.Write(static_cast<uint16_t>(0x80 + at), op[3]);
  chip_.Write(static_cast<uint16_t>(0xE0 + at), op[4] & 0x07);
}

// Sets the rhythm sound's pitch and strikes it; struck again while it sounds, it starts afresh.
void FmDriver::StrikeRhythm(size_t drum, double note) {
  rhythmUsed_ = true;
  const int pitchVoice = kRhythmPitchVoice[drum];
  const ChipPitch p = ChipPitchOf(note);
  chip_.Write(ChannelRegister(pitchVoice, 0xA0), static_cast<uint8_t>(p.number & 0xFF));
  chip_.Write(ChannelRegister(pitchVoice, 0xB0),
              static_cast<uint8_t>((p.block << 2) | (p.number >> 8)));
  rhythmBits_ = static_cast<uint8_t>(rhythmBits_ & ~kRhythmBit[drum]);
  chip_.Write(0xBD, static_cast<uint8_t>(kRhythmOnBit | rhythmBits_));
  rhythmBits_ = static_cast<uint8_t>(rhythmBits_ | kRhythmBit[drum]);
  chip_.Write(0xBD, static_cast<uint8_t>(kRhythmOnBit | rhythmBits_));
}

// The key isn't looked at: any note-off on the channel ends its drum.
void FmDriver::PercussionOff(int channel) {
  const size_t drum = static_cast<size_t>(channel - kFirstRhythmChannel);
  rhythmBits_ = static_cast<uint8_t>(rhythmBits_ & ~kRhythmBit[drum]);
  chip_.Write(0xBD, static_cast<uint8_t>(kRhythmOnBit | rhythmBits_));
}

}  // namespace tw

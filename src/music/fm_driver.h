// The FM driver: MIDI channel messages to OPL3 register writes. Sixteen MIDI channels share the
// chip's 18 two-operator voices; a CMF brings its own instruments and may switch on the chip's
// rhythm mode, a Standard MIDI File plays the General MIDI bank with its noisy drums on the
// chip's rhythm sounds.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "music/fm_bank.h"
#include "music/opl_chip.h"
#include "music/song.h"

namespace tw {

inline constexpr int kFmVoices = 18;

class FmDriver {
 public:
  FmDriver(OplChip& chip, const FmBank& bank);

  // The chip in OPL3 mode, quiet, and every channel as at power-on, for a song of this format
  // (a CMF's instruments are copied).
  void Reset(SongFormat format, std::span<const FmInstrument> songInstruments);

  void Message(uint8_t status, uint8_t data1, uint8_t data2);

  // Every note of every channel released, as its instrument's release lets it fade.
  void ReleaseAll();
  // A song's next round: every note released and every channel back as the song found it.
  void NewRound();
  // Every voice quiet at once and every note of all sixteen channels ended.
  void Silence();

  int SoundingVoices() const;

 private:
  // The registered parameter that data entry sets: 127/127 is none.
  static constexpr int kNoParameter = 127;
  struct Channel {
    int program = 0;
    int volume = 100;
    int expression = 127;
    int pan = 64;
    int bend = 0;           // -8192..8191
    int bendSemitones = 2;  // the range of a full bend, RPN 0's coarse part
    int bendCents = 0;      // and its fine part
    int parameterHigh = kNoParameter, parameterLow = kNoParameter;
    int transpose = 0;  // CMF, in 1/128 semitones
    bool sustain = false;
  };
  struct Voice {
    int channel = -1;  // -1: never used since the reset
    int key = 0;
    int velocity = 0;
    bool keyOn = false;
    bool held = false;   // released while the sustain pedal is down
    uint64_t stamp = 0;  // when the note began or was released
    const FmInstrument* instrument = nullptr;
    double pitch = 0;  // the note sounded, in semitones
    bool drum = false;
    int loudness = 0;    // the attenuation of its quietest heard operator, in chip steps
    bool muted = false;  // turned down past what the chip's levels reach: its outputs are off
  };

  void NoteOn(int channel, int key, int velocity);
  void NoteOff(int channel, int key);
  void Controller(int channel, int number, int value);
  void PitchBend(int channel, int value);
  void DataEntry(int channel, int number, int value);
  void StartChannels();
  void Release(Voice& voice);
  void SetRhythmMode(bool on);
  void PercussionOn(int channel, int key, int velocity);
  void PercussionOff(int channel);
  void StrikeBankRhythm(const FmDrum& drum, int velocity);
  void WriteRhythmOperator(size_t drum, const std::array<uint8_t, 5>& op, int attenuation);
  void StrikeRhythm(size_t drum, double note);

  const FmInstrument* InstrumentFor(int channel, int key, double& pitch, bool& drum) const;
  int ChooseVoice(int channel, int key) const;
  int LowestSoundingVoice() const;
  bool Usable(int voice) const;
  void LoadInstrument(int voice, const FmInstrument& instrument);
  void WriteLevels(int voice);
  void WriteFrequency(int voice, bool keyOn);
  void WritePan(int voice);
  double PitchOf(const Voice& v) const;
  int Attenuation(int channel, int velocity) const;
  bool Sounding(const Voice& voice) const { return voice.keyOn || voice.held; }

  OplChip& chip_;
  const FmBank& bank_;
  bool bankRhythm_;  // the bank plays some drums on the chip's rhythm sounds
  SongFormat format_ = SongFormat::StandardMidi;
  std::vector<FmInstrument> songInstruments_;
  std::array<Channel, kMidiChannels> channels_{};
  std::array<Voice, kFmVoices> voices_{};
  uint64_t clock_ = 0;
  bool rhythmMode_ = false;
  bool rhythmUsed_ = false;  // a rhythm sound was struck since the chip was last silent
  uint8_t rhythmBits_ = 0;
  bool opl3Mode_ = false;  // the chip's mode registers are written
};

}  // namespace tw

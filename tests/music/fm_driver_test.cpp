/*
 * Sends MIDI messages to the FM driver and checks what it makes of them by reading OPL3 registers
 * back from a chip that records writes. The register helpers turn a voice number into an address,
 * and from those the tests read which voices are keyed, their pitch, level and output sides. Most
 * cases drive the driver directly. The CMF case goes through song reader, sequencer and device,
 * and one case renders sound from the emulated chip and measures it.
 */
#include "music/fm_driver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "music/fm_bank.h"
#include "music/fm_device.h"
#include "music/sequencer.h"
#include "music/song_bytes.h"

namespace tw {
namespace {

using namespace tw::test;

// A plain sine: the modulator silent, the carrier held at full level.
constexpr FmInstrument kSine = {{0x20, 0x21, 0x3F, 0x00, 0xF0, 0xF0, 0x00, 0x08, 0, 0, 0x00}};
// The bytes are pairs, modulator then carrier, for registers 0x20, 0x40, 0x60, 0x80 and 0xE0, with
// the 0xC0 byte last. The two halves of each pair differ, so a mix-up of operators shows in the
// register checks.
constexpr FmInstrument kPluck = {{0x01, 0x02, 0x15, 0x05, 0xF3, 0xF4, 0x55, 0x66, 1, 2, 0x0B}};

// Every program but 24 is the sine, whose carrier level byte is 0: a test that sends no program
// change reads the driver's attenuation straight from the level register.
FmBank TestBank() {
  FmBank bank;
  bank.programs.fill(kSine);
  bank.programs[24] = kPluck;
  bank.drums[36] = FmDrum{kPluck, 30, true};
  return bank;
}

// Offset of each voice's modulator within a bank; its carrier lies 3 higher, so voice 3 has its
// operators at 0x08 and 0x0B.
constexpr std::array<uint16_t, 9> kOperator = {0x00, 0x01, 0x02, 0x08, 0x09,
                                               0x0A, 0x10, 0x11, 0x12};

// Voices 9 to 17 live in the second bank, 0x100 higher: voice 10 with 0xB0 gives 0x1B1.
uint16_t Reg(int voice, uint16_t reg) {
  return static_cast<uint16_t>((voice / 9) * 0x100 + reg + voice % 9);
}
// Registers held per operator; `second` is 0 for the modulator and 1 for the carrier. Voice 6 with
// 0x40 and 1 gives 0x40 + 0x10 + 3 = 0x53.
uint16_t OpReg(int voice, uint16_t reg, int second) {
  return static_cast<uint16_t>((voice / 9) * 0x100 + reg +
                               kOperator[static_cast<size_t>(voice % 9)] + 3 * second);
}
// Tells whether the key bit is set, not whether the voice is audible: a released note reads as off
// while it still fades, and so does a rhythm drum, which is keyed through 0xBD.
bool KeyOn(const RecordingChip& chip, int voice) {
  return chip.regs[Reg(voice, 0xB0)] & 0x20;
}
// The pitch is a 10-bit number scaled by a 3-bit block, against the chip's own rate of 49716 Hz:
// number 580 in block 4 gives 580 * 49716 / 65536, about 440 Hz.
double Hertz(const RecordingChip& chip, int voice) {
  const int number = chip.regs[Reg(voice, 0xA0)] | ((chip.regs[Reg(voice, 0xB0)] & 3) << 8);
  const int block = (chip.regs[Reg(voice, 0xB0)] >> 2) & 7;
  return number * 49716.0 / std::ldexp(1.0, 20 - block);
}
// Lists voices by number, not by the order they were struck, so taking element 0 as a given note
// is sound only while one voice is on.
std::vector<int> VoicesOn(const RecordingChip& chip) {
  std::vector<int> on;
  for (int v = 0; v < kFmVoices; ++v)
    if (KeyOn(chip, v)) on.push_back(v);
  return on;
}

class FmDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { driver.Reset(SongFormat::StandardMidi, {}); }
  FmBank bank = TestBank();
  RecordingChip chip;
  // Declared last because members are initialised in order and the driver is built from the chip
  // and the bank.
  FmDriver driver{chip, bank};
};

TEST_F(FmDriverTest, NotesSoundAtTheirPitchAndBendTwoSemitones) {
  const struct {
    uint8_t key;
    double hertz;
  } notes[] = {{69, 440.0}, {60, 261.63}, {33, 55.0}, {93, 1760.0}, {21, 27.5}, {108, 4186.0}};
  for (const auto& n : notes) {
    driver.Message(0x90, n.key, 100);
    ASSERT_EQ(VoicesOn(chip).size(), 1u);
    EXPECT_NEAR(Hertz(chip, VoicesOn(chip)[0]), n.hertz, n.hertz * 0.003) << int{n.key};
    driver.Message(0x80, n.key, 0);
    EXPECT_TRUE(VoicesOn(chip).empty());
  }
  driver.Message(0x90, 69, 100);
  const int v = VoicesOn(chip)[0];
  // The bend is 14 bits, low seven first: 0x7F, 0x7F is 16383, which is 8191 above the centre of
  // 8192 and so just short of two semitones.
  driver.Message(0xE0, 0x7F, 0x7F);  // full bend up
  EXPECT_NEAR(Hertz(chip, v), 440.0 * std::pow(2.0, 2.0 * 8191 / 8192 / 12), 1.0);
  driver.Message(0xE0, 0x00, 0x00);
  EXPECT_NEAR(Hertz(chip, v), 440.0 * std::pow(2.0, -2.0 / 12), 1.0);
  driver.Message(0xB0, 121, 0);  // reset all controllers centres the bend
  EXPECT_NEAR(Hertz(chip, v), 440.0, 1.0);
}

TEST_F(FmDriverTest, ProgramsLoadTheirInstrumentAndDrumsPlayAtTheirOwnPitch) {
  driver.Message(0xC2, 24, 0);
  driver.Message(0x92, 60, 127);
  // Full volume on top of full velocity leaves no attenuation, so the carrier level below must
  // equal the instrument's own byte.
  driver.Message(0xB2, 7, 127);
  const int v = VoicesOn(chip)[0];
  const auto& b = kPluck.bytes;
  EXPECT_EQ(chip.regs[OpReg(v, 0x20, 0)], b[0]);
  EXPECT_EQ(chip.regs[OpReg(v, 0x20, 1)], b[1]);
  EXPECT_EQ(chip.regs[OpReg(v, 0x40, 0)], b[2]);
  EXPECT_EQ(chip.regs[OpReg(v, 0x40, 1)], b[3]);
  EXPECT_EQ(chip.regs[OpReg(v, 0x60, 1)], b[5]);
  EXPECT_EQ(chip.regs[OpReg(v, 0x80, 1)], b[7]);
  EXPECT_EQ(chip.regs[OpReg(v, 0xE0, 1)], b[9]);
  EXPECT_EQ(chip.regs[Reg(v, 0xC0)], b[10] | 0x30);

  driver.Message(0x99, 36, 100);  // channel 10: the bass drum, at its own note
  driver.Message(0x99, 20, 100);  // a percussion note without a sound
  ASSERT_EQ(VoicesOn(chip).size(), 2u);
  const int drum = VoicesOn(chip)[0] == v ? VoicesOn(chip)[1] : VoicesOn(chip)[0];
  // The drum sounds at the bank's note 30, about 46 Hz, not at the key 36 that struck it.
  EXPECT_NEAR(Hertz(chip, drum), 440.0 * std::pow(2.0, (30 - 69) / 12.0), 0.3);
  EXPECT_EQ(chip.regs[OpReg(drum, 0x20, 1)], b[1]);
}

TEST_F(FmDriverTest, VelocityVolumeAndExpressionAttenuateTheCarrier) {
  // Looks the voice up at each call, since a key struck again may land on another voice.
  auto carrierLevel = [&] { return chip.regs[OpReg(VoicesOn(chip)[0], 0x40, 1)] & 0x3F; };
  driver.Message(0xB0, 7, 127);
  driver.Message(0x90, 60, 127);
  EXPECT_EQ(carrierLevel(), 0);
  driver.Message(0xB0, 7, 64);  // 40 log10(64/127) = -11.9 dB: 16 steps of 0.75 dB
  EXPECT_EQ(carrierLevel(), 16);
  // Attenuations add in decibels: 16 steps for the volume and 16 for the expression.
  driver.Message(0xB0, 11, 64);
  EXPECT_EQ(carrierLevel(), 32);
  // Zero has no finite level in decibels, so the result stops at the register's maximum of 63.
  driver.Message(0xB0, 11, 0);
  EXPECT_EQ(carrierLevel(), 63);
  driver.Message(0xB0, 121, 0);  // expression back to full, volume kept
  EXPECT_EQ(carrierLevel(), 16);
  // Velocity 32 gives 40 log10(32/127) = -23.9 dB, or 32 steps, on top of the 16 the volume still
  // costs.
  driver.Message(0x90, 60, 32);  // the same key again: a new note at its velocity
  EXPECT_EQ(carrierLevel(), 16 + 32);
  EXPECT_EQ(chip.regs[OpReg(VoicesOn(chip)[0], 0x40, 0)], 0x3F);  // the modulator untouched
}

TEST_F(FmDriverTest, PanChoosesTheOutputs) {
  driver.Message(0x90, 60, 100);
  const int v = VoicesOn(chip)[0];
  // Bit 0x10 is the left output and 0x20 the right. 85 and 86 stand either side of the change from
  // both outputs to the right alone.
  const struct {
    uint8_t pan;
    uint8_t sides;
  } cases[] = {{0, 0x10}, {42, 0x10}, {64, 0x30}, {85, 0x30}, {86, 0x20}, {127, 0x20}};
  for (const auto& c : cases) {
    driver.Message(0xB0, 10, c.pan);
    EXPECT_EQ(chip.regs[Reg(v, 0xC0)] & 0x30, c.sides) << int{c.pan};
  }
}

TEST_F(FmDriverTest, TheSustainPedalHoldsReleasedNotesAndAllNotesOffEndsThem) {
  driver.Message(0x90, 60, 100);
  driver.Message(0xB0, 64, 127);
  driver.Message(0x80, 60, 0);
  EXPECT_EQ(VoicesOn(chip).size(), 1u);
  driver.Message(0xB0, 64, 0);
  EXPECT_TRUE(VoicesOn(chip).empty());

  for (uint8_t key = 60; key < 64; ++key) driver.Message(0x93, key, 100);
  driver.Message(0x94, 70, 100);
  driver.Message(0xB3, 123, 0);
  EXPECT_EQ(VoicesOn(chip).size(), 1u);  // only channel 4's note is left
  driver.Silence();
  EXPECT_TRUE(VoicesOn(chip).empty());
  // Every voice that played is at its quietest; the others were never written, so stay silent.
  int quietened = 0;
  for (int v = 0; v < kFmVoices; ++v) {
    // The log of writes, not the register's value, tells whether a voice was ever used.
    const bool written = std::any_of(chip.writes.begin(), chip.writes.end(),
                                     [&](const auto& w) { return w.first == OpReg(v, 0x40, 1); });
    if (!written) continue;
    EXPECT_EQ(chip.regs[OpReg(v, 0x40, 1)] & 0x3F, 63) << v;
    ++quietened;
  }
  // Six voices for six notes also shows that a voice never used is preferred to the one the first
  // note released.
  EXPECT_EQ(quietened, 6);  // the first note's voice and the five after it
}

TEST_F(FmDriverTest, EighteenVoicesAReleasedVoiceFirstThenTheOldestButNeverTheLowestNote) {
  for (uint8_t key = 40; key < 40 + kFmVoices; ++key) driver.Message(0x90, key, 100);
  EXPECT_EQ(VoicesOn(chip).size(), 18u);
  // A released voice is taken before any sounding note.
  driver.Message(0x80, 45, 0);
  const std::vector<int> before = VoicesOn(chip);
  driver.Message(0x90, 80, 100);
  std::vector<int> after = VoicesOn(chip);
  EXPECT_EQ(after.size(), 18u);
  int taken = -1;
  for (int v : after)
    if (std::find(before.begin(), before.end(), v) == before.end()) taken = v;
  EXPECT_NE(taken, -1);
  EXPECT_NEAR(Hertz(chip, taken), 440.0 * std::pow(2.0, 11 / 12.0), 2.0);
  // With every voice sounding, the oldest note but the lowest (key 40, the bass) gives way.
  const double oldest = 440.0 * std::pow(2.0, (41 - 69) / 12.0);
  int oldestVoice = -1;
  // Keys 40 and 42 lie about 5 Hz either side of key 41's 87.3 Hz, so a margin of 0.2 picks out
  // one voice.
  for (int v = 0; v < kFmVoices; ++v)
    if (std::abs(Hertz(chip, v) - oldest) < 0.2) oldestVoice = v;
  ASSERT_NE(oldestVoice, -1);
  driver.Message(0x90, 81, 100);
  EXPECT_NEAR(Hertz(chip, oldestVoice), 440.0 * std::pow(2.0, 12 / 12.0), 2.0);
  EXPECT_TRUE(KeyOn(chip, oldestVoice));
}

TEST(FmDriverCmfTest, ACmfPlaysItsOwnInstrumentsAndItsRhythm) {
  const std::array<uint8_t, 11> lead = {0x31, 0x22, 0x1D, 0x04, 0xD3, 0xC4, 0x28, 0x39, 1, 0, 0x06};
  const std::array<uint8_t, 11> kick = {0x00, 0x01, 0x0A, 0x00, 0xF8, 0xF6, 0xF9, 0xF7, 0, 0, 0x08};
  // The second program change wins, so the melody plays instrument 0, the lead. Controller 0x67
  // turns the rhythm on before channel 12 strikes its drum.
  const Bytes music = Cat({Ev(0, {0xC0, 1}), Ev(0, {0xC0, 0}), Ev(0, {0x90, 64, 127}),
                           Ev(0, {0xBB, 0x67, 1}), Ev(0, {0xCB, 1}), Ev(0, {0x9B, 36, 127}),
                           Ev(10, {0x80, 64, 0}), Ev(0, {0x8B, 36, 0}), End(10)});
  std::optional<Song> song = ReadSong(Cmf({lead, kick}, music, 100));
  ASSERT_TRUE(song.has_value());
  RecordingChip chip;
  FmDevice device(chip, GeneralMidiBank());
  Sequencer sequencer(device);
  ASSERT_TRUE(sequencer.Play(std::make_shared<const Song>(*song), 1));
  // Ten frames take in the events at time 0 and end before the notes are released at tick 10.
  std::vector<int16_t> frames(2 * 10);
  sequencer.Render(frames);

  // The lead's eleven bytes, exactly as the CMF holds them, on the voice that plays it.
  const std::vector<int> on = VoicesOn(chip);
  ASSERT_EQ(on.size(), 1u);
  const int v = on[0];
  const uint16_t regs[] = {0x20, 0x40, 0x60, 0x80, 0xE0};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(chip.regs[OpReg(v, regs[i], 0)], lead[2 * i]) << i;
    EXPECT_EQ(chip.regs[OpReg(v, regs[i], 1)], lead[2 * i + 1]) << i;
  }
  EXPECT_EQ(chip.regs[Reg(v, 0xC0)] & 0x0F, lead[10]);
  // Channel 12 in rhythm mode: the bass drum, on the first bank's seventh voice.
  EXPECT_EQ(chip.regs[0xBD], 0x20 | 0x10);
  EXPECT_EQ(chip.regs[OpReg(6, 0x20, 0)], kick[0]);
  EXPECT_EQ(chip.regs[OpReg(6, 0x60, 1)], kick[5]);
  EXPECT_EQ(chip.regs[OpReg(6, 0x40, 1)], kick[3]);
  EXPECT_FALSE(KeyOn(chip, 6));
  // While the rhythm plays, melodic notes keep off its three voices.
  for (uint8_t key = 40; key < 60; ++key) device.Driver().Message(0x92, key, 100);
  for (int rhythm : {6, 7, 8}) EXPECT_FALSE(KeyOn(chip, rhythm));
  // Twenty more notes can fill just the 18 - 3 = 15 voices the rhythm leaves.
  EXPECT_EQ(device.Driver().SoundingVoices(), 15);
}

// Through the real emulator: A above middle C comes out at 440 Hz, on the sides its pan asks.
TEST(FmDriverChipTest, TheEmulatedChipSoundsTheNoteOnTheChosenSide) {
  FmBank bank = TestBank();
  std::unique_ptr<OplChip> chip = MakeEmulatedChip(kMusicSampleRate);
  FmDriver driver(*chip, bank);
  driver.Reset(SongFormat::StandardMidi, {});
  driver.Message(0xB0, 10, 0);  // hard left
  driver.Message(0x90, 69, 127);
  std::vector<int16_t> frames(2 * kMusicSampleRate);
  chip->Generate(frames);
  int crossings = 0;
  int64_t right = 0;
  // Samples alternate left and right. A cycle changes sign twice, so half the crossings in this
  // one second is the frequency.
  for (size_t i = 2; i < frames.size(); i += 2) {
    if ((frames[i - 2] < 0) != (frames[i] < 0)) ++crossings;
    right += std::abs(frames[i + 1]);
  }
  EXPECT_NEAR(crossings / 2.0, 440.0, 3.0);
  EXPECT_EQ(right, 0);
}

TEST(FmBankTest, EveryProgramSoundsAndTheDrumKitIsThere) {
  const FmBank& bank = GeneralMidiBank();
  // A level step is 0.75 dB, so below 40 means less than 30 dB under full.
  for (size_t p = 0; p < bank.programs.size(); ++p)
    EXPECT_LT(bank.programs[p].bytes[3] & 0x3F, 40) << "program " << p + 1;  // a carrier heard
  for (int note :
       {35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 53, 54, 56, 57, 59})
    EXPECT_TRUE(bank.drums[static_cast<size_t>(note)].present) << note;
}

}  // namespace
}  // namespace tw

/*
 * Writes the WAV head twice: the constructor puts down 44 bytes that claim no data, Append adds
 * samples behind them and counts their bytes, and Finish goes back to write the head again with
 * the real sizes. The destructor calls Finish too, which does its work only once.
 */
#include "host/wav_writer.h"

#include <array>
#include <limits>
#include <vector>

namespace tw {
namespace {

constexpr uint16_t kChannels = 2;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint32_t kHeadBytes = 44;
constexpr uint64_t kMostDataBytes = std::numeric_limits<uint32_t>::max() - kHeadBytes;

void Put16(std::array<char, kHeadBytes>& head, size_t at, uint32_t value) {
  head[at] = static_cast<char>(value & 0xFF);
  head[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::array<char, kHeadBytes>& head, size_t at, uint32_t value) {
  Put16(head, at, value & 0xFFFF);
  Put16(head, at + 2, value >> 16);
}
void PutTag(std::array<char, kHeadBytes>& head, size_t at, const char* tag) {
  for (size_t i = 0; i < 4; ++i) head[at + i] = tag[i];
}

}  // namespace

WavWriter::WavWriter(const std::string& path, int sampleRate)
    : file_(path, std::ios::binary | std::ios::trunc), sampleRate_(sampleRate) {
  if (file_) WriteHead();
}

WavWriter::~WavWriter() {
  Finish();
}

void WavWriter::WriteHead() {
  std::array<char, kHeadBytes> head{};
  const uint32_t data = static_cast<uint32_t>(dataBytes_);
  const uint32_t blockAlign = kChannels * kBitsPerSample / 8;
  PutTag(head, 0, "RIFF");
  // This size leaves out the RIFF tag and the size field itself, 8 bytes: 1000 data bytes give
  // 1036.
  Put32(head, 4, data + kHeadBytes - 8);
  PutTag(head, 8, "WAVE");
  PutTag(head, 12, "fmt ");
  Put32(head, 16, 16);
  Put16(head, 20, 1);  // integer samples
  Put16(head, 22, kChannels);
  Put32(head, 24, static_cast<uint32_t>(sampleRate_));
  Put32(head, 28, static_cast<uint32_t>(sampleRate_) * blockAlign);
  Put16(head, 32, blockAlign);
  Put16(head, 34, kBitsPerSample);
  PutTag(head, 36, "data");
  Put32(head, 40, data);
  // The head is overwritten in place; on the first call this leaves the position at byte 44, where
  // the samples begin.
  file_.seekp(0);
  file_.write(head.data(), head.size());
}

void WavWriter::Append(std::span<const int16_t> frames) {
  if (finished_ || !file_) return;
  const uint64_t bytes = frames.size() * sizeof(int16_t);
  if (dataBytes_ + bytes > kMostDataBytes) return;  // a WAV file ends at 4 GB
  std::vector<char> bytesOut;
  bytesOut.reserve(frames.size() * 2);
  for (int16_t sample : frames) {
    // Unsigned, so the shift brings in no sign bits: -2 becomes 0xFFFE and is stored as FE, FF on
    // any machine.
    const auto value = static_cast<uint16_t>(sample);
    bytesOut.push_back(static_cast<char>(value & 0xFF));
    bytesOut.push_back(static_cast<char>(value >> 8));
  }
  file_.write(bytesOut.data(), static_cast<std::streamsize>(bytesOut.size()));
  dataBytes_ += bytes;
}

bool WavWriter::Finish() {
  if (finished_) return Good();
  finished_ = true;
  if (!file_) return false;
  WriteHead();
  file_.close();
  return !file_.fail();
}

}  // namespace tw

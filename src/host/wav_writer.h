// A 16-bit stereo WAV file written as samples come: the head is put right when the file closes.
#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>

namespace tw {

class WavWriter {
 public:
  WavWriter(const std::string& path, int sampleRate);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Good() const { return static_cast<bool>(file_); }
  // Interleaved left, right samples.
  void Append(std::span<const int16_t> frames);
  // Writes the final head and closes the file; false when anything failed to write.
  bool Finish();

 private:
  void WriteHead();

  std::ofstream file_;
  int sampleRate_;
  uint64_t dataBytes_ = 0;
  bool finished_ = false;
};

}  // namespace tw

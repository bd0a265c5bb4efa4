// The picture file "sub-all.v#q": a run of drawing records from any start, for any count, in the
// game's own file or in any bytes. Each record decodes within the bytes and encodes back to
// them; DrawPicture plays the same run in a game.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "assets/picture_records.h"
#include "assets/pictures.h"
#include "base/rounding.h"
#include "fuzz_support.h"

namespace {

const std::vector<uint8_t>& GamePictureFile() {
  static const std::vector<uint8_t> file = [] {
    std::ifstream in(std::string(TW_FUZZ_DATA_DIR) + "/" + tw::kPictureFileName, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return file;
}

// The records DrawPicture would play, checked one by one.
void CheckRun(std::span<const uint8_t> file, size_t at, int64_t count) {
  std::vector<uint8_t> encoded;
  encoded.reserve(tw::kLargestRecordBytes);
  for (int64_t n = 0; n < count; ++n) {
    const std::optional<tw::DecodedRecord> record = tw::DecodePictureRecord(file, at);
    if (!record) return;
    tw::fuzz::Require(record->size >= 4 && record->size <= tw::kLargestRecordBytes,
                      "a record takes 4 to 24 bytes");
    tw::fuzz::Require(at + record->size <= file.size(), "a record lies within the file");
    encoded.clear();
    tw::EncodePictureRecord(record->record, encoded);
    tw::fuzz::Require(encoded.size() == record->size &&
                          std::equal(encoded.begin(), encoded.end(),
                                     file.begin() + static_cast<std::ptrdiff_t>(at)),
                      "a record encodes back to its bytes");
    at += record->size;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tw;
  FuzzedDataProvider in(data, size);
  const bool gameFile = in.ConsumeBool();
  const auto start = in.ConsumeBool()
                         ? fuzz::AnyFloat(in)
                         : static_cast<float>(in.ConsumeIntegralInRange<int>(-4, 8192));
  const double count =
      in.ConsumeBool() ? fuzz::AnyDouble(in) : in.ConsumeIntegralInRange<int>(-2, 2000);
  const std::vector<uint8_t> bytes =
      gameFile ? GamePictureFile() : in.ConsumeRemainingBytes<uint8_t>();
  if (start >= 1 && start <= static_cast<float>(bytes.size()) && count >= 1) {
    const auto first = static_cast<size_t>(RoundHalfEven(start)) - 1;
    CheckRun(bytes, first, count > 4096 ? 4096 : static_cast<int64_t>(count));
  }
  Game& g = fuzz::FuzzGame::Fresh();
  fuzz::Folder().Write(kPictureFileName, bytes);
  DrawPicture(g, start, count);
  return 0;
}

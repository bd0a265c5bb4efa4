// The title picture "sub.v~q": a block image and its own palette, loaded whole and shown.
#include <algorithm>

#include "assets/pictures.h"
#include "base/file_bytes.h"
#include "input/machine.h"

namespace tw {

namespace {

constexpr char kTitleFileName[] = "sub.v~q";

// A marker byte, two ignored words, then the length of the data that follow.
constexpr size_t kHeaderSize = 7;
constexpr size_t kLengthAt = 5;
// The buffer the data are loaded into: longer data are cut to it.
constexpr size_t kBufferBytes = 65220;
// The palette's first word, and three words (red, green, blue) an entry after it.
constexpr size_t kPaletteWord = 31841;
constexpr int kPaletteEntries = 256;

// The data bytes as the buffer holds them: as many as the header says, cut to the buffer and
// to what the file really has.
std::span<const uint8_t> TitleData(std::span<const uint8_t> file) {
  if (file.size() < kHeaderSize) return {};
  const size_t length =
      std::min<size_t>({LoadU16(file, kLengthAt), kBufferBytes, file.size() - kHeaderSize});
  return file.subspan(kHeaderSize, length);
}

// Only the low byte of each word counts. Entries whose words the data do not reach are left
// as they are, so a cut file shows in the colours already set rather than in black.
void SetTitlePalette(Screen& s, std::span<const uint8_t> data) {
  for (int i = 0; i < kPaletteEntries; ++i) {
    const size_t red = (kPaletteWord + 3 * static_cast<size_t>(i)) * 2;
    if (!HasBytes(data, red, 6)) return;
    const long green = data[red + 2];
    const long blue = data[red + 4];
    SetPalette(s, i, blue * 65536 + green * 256 + data[red]);
  }
}

}  // namespace

void ShowTitlePicture(Machine& g) {
  const std::optional<std::vector<uint8_t>> file = ReadWholeFile(kTitleFileName);
  if (!file) return;
  const std::span<const uint8_t> data = TitleData(*file);
  SetTitlePalette(g.screen, data);
  PutBlock(g.screen, 0, 0, data, PutAction::Xor);
}

}  // namespace tw

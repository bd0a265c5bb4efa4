// The title picture "sub.v~q": the data the header gives, cut to the buffer and the file, its
// palette entries, and the picture shown in a game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "assets/pictures.h"
#include "assets/title_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tw;
  const std::span<const uint8_t> file(data, size);
  const std::span<const uint8_t> titleData = TitleData(file);
  fuzz::Require(titleData.size() <= kTitleBufferBytes, "the data fit the buffer");
  fuzz::Require(titleData.empty() || titleData.data() == file.data() + kTitleHeaderBytes,
                "the data follow the header");
  fuzz::Require(titleData.size() + kTitleHeaderBytes <= size || titleData.empty(),
                "the data lie within the file");
  for (size_t i = 0; i < kTitlePaletteEntries; ++i) {
    const std::optional<Rgb6> entry = TitlePaletteEntry(titleData, i);
    if (!entry) break;
  }
  Game& g = fuzz::FuzzGame::Fresh();
  fuzz::Folder().Write(kTitleFileName, file);
  ClearScreen(g.screen);
  ShowTitlePicture(g);
  return 0;
}

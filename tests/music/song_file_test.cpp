/*
 * Checks the song file format from both sides: SongFileData takes the data out from behind the
 * head, and MakeSongFile puts a head in front of it. Head and File build their bytes by hand, so
 * the reading cases do not lean on MakeSongFile. The last test then joins the two.
 */
#include "music/song_file.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using Bytes = std::vector<uint8_t>;

// The length goes low byte first: 3000 is 0x0BB8, so the head ends in 0xB8, 0x0B.
Bytes Head(uint16_t length) {
  return {0xFD,
          0x12,
          0x34,
          0x56,
          0x78,
          static_cast<uint8_t>(length & 0xFF),
          static_cast<uint8_t>(length >> 8)};
}

Bytes File(uint16_t length, size_t dataBytes) {
  Bytes file = Head(length);
  for (size_t i = 0; i < dataBytes; ++i) file.push_back(static_cast<uint8_t>(i * 7));
  return file;
}

TEST(SongFileTest, TheHeadSaysHowManyDataBytesFollow) {
  const struct {
    const char* name;
    Bytes file;
    std::optional<size_t> dataBytes;
  } cases[] = {
      {"no bytes", {}, std::nullopt},
      {"a head cut off", Bytes{0xFD, 0, 0, 0, 0, 4}, std::nullopt},
      {"an empty song", Head(0), 0},
      {"a song filling the buffer", File(2996, 2996), 2996},
      {"bytes beyond L are not the song's", File(10, 50), 10},
      {"a song longer than the buffer is read whole", File(3000, 3000), 3000},
      {"the longest L", File(65535, 65535), 65535},
      {"a file shorter than its L", File(3000, 2999), std::nullopt},
      {"a file far shorter than its L", File(65535, 12), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Bytes> data = SongFileData(c.file);
    ASSERT_EQ(data.has_value(), c.dataBytes.has_value());
    if (!data) continue;
    ASSERT_EQ(data->size(), *c.dataBytes);
    // The size check above also keeps std::equal inside the file, as it is given only the start of
    // the second range.
    EXPECT_TRUE(std::equal(data->begin(), data->end(), c.file.begin() + kSongHeadBytes));
  }
}

TEST(SongFileTest, AWrittenSongFileReadsBack) {
  const Bytes data = {'M', 'T', 'h', 'd', 1, 2, 3};
  const Bytes file = MakeSongFile(data);
  ASSERT_EQ(file.size(), kSongHeadBytes + data.size());
  EXPECT_EQ(file[0], 0xFD);
  EXPECT_EQ(SongFileData(file), data);
}

}  // namespace
}  // namespace tw

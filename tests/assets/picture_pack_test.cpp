// The picture packer: layout at the start bytes, padding, shared runs, its errors, what it
// packs read back through DrawPicture, and the game's own picture file as built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "assets/picture_records.h"
#include "assets/pictures.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "picture_files.h"

namespace tw {
namespace {

using test::Bytes;

// The packer is built beside the game.
std::filesystem::path Packer() {
  return std::filesystem::path(TW_PROGRAM).parent_path() / "picpack";
}

Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes Encode(std::initializer_list<PictureRecord> records) {
  Bytes bytes;
  for (const PictureRecord& r : records) EncodePictureRecord(r, bytes);
  return bytes;
}

Bytes Zeros(size_t n) {
  return Bytes(n, 0);
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class PicturePackTest : public ::testing::Test {
 protected:
  struct Result {
    int status;
    std::string errors;
    bool written;
    Bytes bytes;
  };

  // Packs `source` into "sub-all.v#q" in the temporary data folder.
  Result Pack(const std::string& source) {
    folder_.WriteText("pictures.txt", source);
    const std::filesystem::path dir = folder_.path();
    const std::string command = "cd '" + dir.string() + "' && '" + Packer().string() +
                                "' pictures.txt 'sub-all.v#q' 2> errors.txt";
    const int status = std::system(command.c_str());
    const std::filesystem::path out = folder_.path() / kPictureFileName;
    return {status, ReadText(folder_.path() / "errors.txt"), std::filesystem::exists(out),
            ReadBytes(out)};
  }

  test::TempDataFolder folder_;
  FakeHost host_;
  Game g_{host_, folder_.Data()};
};

TEST_F(PicturePackTest, PlacesPicturesAtTheirStartsAndPadsWithBlanks) {
  const Result r = Pack(
      "# two pictures\n"
      "picture 1 3\n"
      "point 5 6 7\n"
      "line 1 2 3 -4 5.5   # a comment\n"
      "\n"
      "picture 41 2\n"
      "box 1 1 9 9 3\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  const Bytes expected = Join({
      Encode({PointRecord{5, 6, 7}, LineRecord{1, 2, 3, -4, 5.5f, kBoxNone}, BlankRecord{}}),
      Zeros(4),  // up to byte 41
      Encode({LineRecord{1, 1, 9, 9, 3, kBoxOutline}, BlankRecord{}}),
      Zeros(4),  // the kind read after the last record
  });
  EXPECT_EQ(r.bytes, expected);
}

// A record of every kind, packed and played back, draws what the display operations draw.
TEST_F(PicturePackTest, PackedRecordsDrawThroughDrawPicture) {
  const Result r = Pack(
      "picture 9 9\n"
      "box 40 40 120 90 9\n"
      "paint 60 60 12 9\n"
      "line 10 20 150 60 14.5\n"
      "fill 200 5 260 30 31\n"
      "circle 230 120 45 2 -0.7444\n"
      "point 33 44 3.5\n"
      "blank\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  DrawPicture(g_, 9, 9);
  Screen expected;
  DrawBox(expected, 40, 40, 120, 90, 9);
  PaintArea(expected, 60, 60, 12, 9);
  DrawLine(expected, 10, 20, 150, 60, 14);
  FillBox(expected, 200, 5, 260, 30, 31);
  DrawCircle(expected, 230, 120, 45, 2, {std::nullopt, std::nullopt, double(-0.7444f)});
  SetPixel(expected, 33, 44, 4);
  EXPECT_TRUE(test::SamePixels(g_.screen, expected));
}

// A run written once and read from two starts: the earlier picture reads the blank before the
// later start and one record less of what follows.
TEST_F(PicturePackTest, SharedRunsAreReadFromBothStarts) {
  const Result r = Pack(
      "picture 1 3\n"
      "blank\n"
      "also 5 3\n"
      "point 1 1 20\n"
      "point 2 2 20\n"
      "point 3 3 20\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.bytes, Join({Encode({BlankRecord{}, PointRecord{1, 1, 20}, PointRecord{2, 2, 20},
                                   PointRecord{3, 3, 20}}),
                           Zeros(4)}));
  DrawPicture(g_, 1, 3);
  EXPECT_EQ(test::CountColour(g_.screen, 20), 2);
  EXPECT_EQ(test::At(g_.screen, 3, 3), 0);
  DrawPicture(g_, 5, 3);
  EXPECT_EQ(test::At(g_.screen, 3, 3), 20);
}

// A later start inside a paint record reads its paint and border as two kinds that draw
// nothing and meets the earlier picture at the next record: the paint is the earlier
// picture's alone, and the later one reads one record further on.
TEST_F(PicturePackTest, ALaterStartInsideAPaintReadsItsColoursAsBlanks) {
  const Result r = Pack(
      "picture 1 2\n"
      "paint 5 5 20 22\n"
      "also 9 3\n"
      "point 1 1 20\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.bytes, Join({Encode({FillRecord{5, 5, 20, 22}, PointRecord{1, 1, 20}}), Zeros(4)}));
  DrawPicture(g_, 9, 3);
  EXPECT_EQ(test::CountColour(g_.screen, 20), 1);
  DrawPicture(g_, 1, 2);
  EXPECT_EQ(test::CountColour(g_.screen, 20), 320 * 200);

  // A paint colour of 1 to 4 would be read as the kind of a record that draws.
  const Result drawing = Pack("picture 1 2\npaint 5 5 3 22\nalso 9 1\npoint 1 1 20\n");
  EXPECT_NE(drawing.status, 0);
  EXPECT_NE(drawing.errors.find("pictures.txt:3: picture 9 overlaps"), std::string::npos)
      << drawing.errors;
}

// An "also" start further on than the records listed is reached with blanks, which the earlier
// picture reads; both are completed to their counts.
TEST_F(PicturePackTest, BlanksReachALaterStart) {
  const Result r = Pack(
      "picture 1 2\n"
      "also 9 2\n"
      "point 1 1 20\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.bytes,
            Join({Encode({BlankRecord{}, BlankRecord{}, PointRecord{1, 1, 20}, BlankRecord{}}),
                  Zeros(4)}));
}

TEST_F(PicturePackTest, ReportsTheLineOfEachError) {
  struct Case {
    std::string source;
    int line;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"picture 1 2\nline 0 0 1 1 1\nline 0 0 1 1 1\npicture 30 1\n", 1, "does not fit"},
      {"picture 1 3\npicture 9 1\n", 1, "does not fit"},  // three blanks need 12 bytes
      {"picture 1 1\npoint 1 1 1\npoint 2 2 2\n", 3, "no picture reads this record"},
      {"picture 1 2\nline 0 0 1 1 1\nalso 5 1\n", 3, "overlaps"},
      {"picture 1 2\nalso 7 1\n", 2, "cannot be reached"},
      {"picture 50 1\npicture 10 1\n", 2, "must start after"},
      {"picture 1 1\nlien 0 0 1 1 1\n", 2, "unknown record \"lien\""},
      {"picture 1 1\npoint 1 1\n", 2, "takes 3 numbers"},
      {"picture 1 1\n\npoint 40000 1 1\n", 3, "outside -32768..32767"},
      {"picture 1 1\npoint 1 1 red\n", 2, "is not a number"},
      {"point 1 1 1\n", 1, "before any picture"},
      {"also 1 1\n", 1, "needs a picture"},
      {"picture 0 1\n", 1, "outside 1.."},
      {"", 1, "no pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const Result r = Pack(c.source);
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(r.written);
    EXPECT_NE(r.errors.find("pictures.txt:" + std::to_string(c.line) + ": "), std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
  }
}

// With --slots, as the build packs the game's file, the source must lay out exactly the
// pictures the game draws: a start or count changed on one side only fails the build.
TEST_F(PicturePackTest, TheGamesPicturesMustBeTheSlotsTheGameDraws) {
  const std::string source =
      ReadText(std::filesystem::path(TW_SOURCE_DIR) / "content/pictures.txt");
  const auto packSlots = [this](const std::string& text) {
    folder_.WriteText("slots.txt", text);
    const std::filesystem::path dir = folder_.path();
    // Appended to a first quote, as "'" + a temporary string makes GCC 12 warn (-Wrestrict).
    std::string command = "'";
    command += Packer().string() + "' --slots '" + (dir / "slots.txt").string() + "' '" +
               (dir / "out").string() + "' 2> '" + (dir / "errors.txt").string() + "'";
    const int status = std::system(command.c_str());
    return std::make_pair(status, ReadText(dir / "errors.txt"));
  };
  const auto replaced = [&source](const std::string& from, const std::string& to) {
    std::string text = source;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  EXPECT_EQ(packSlots(source).first, 0) << packSlots(source).second;
  struct Case {
    std::string from;
    std::string to;
    std::string says;
  };
  const Case cases[] = {
      {"picture 4089 22", "picture 4089 21", "the game draws 22 (the periscope frame picture)"},
      {"picture 4501 32", "picture 4505 32", "picture 4505 (line"},
      {"also 5093 64", "# also 5093 64", "the final score second picture (5093, 64) is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const auto [status, errors] = packSlots(replaced(c.from, c.to));
    EXPECT_NE(status, 0);
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
  }
}

// Every picture the game draws, read from the built file as DrawPicture reads it: whole
// records within its run, and the shared pictures really sharing their runs.
TEST(BuiltPictureFile, HoldsEveryPictureTheGameDraws) {
  const Bytes file = ReadBytes(std::filesystem::path(TW_DATA_DIR) / kPictureFileName);
  ASSERT_FALSE(file.empty());
  struct Slot {
    size_t start;
    long count;
    size_t runEnd;    // 1-based start of the next run, or past the file
    size_t sharesAt;  // a later start whose records this reading meets, or 0
  };
  const size_t end = file.size() + 1;
  const std::vector<Slot> slots = {
      {1, 112, 2181, 0},   {2181, 64, 3413, 2185}, {2185, 64, 3413, 0},   {3413, 36, 4089, 0},
      {4089, 22, 4501, 0}, {4501, 32, 5085, 0},    {5085, 64, end, 5093}, {5093, 64, end, 0},
  };
  // The byte offsets at which a reading finds its records' kinds.
  const auto kindsRead = [&file](size_t start, long count) {
    std::set<size_t> kinds;
    size_t at = start - 1;
    for (long n = 0; n < count; ++n) {
      const std::optional<DecodedRecord> record = DecodePictureRecord(file, at);
      if (!record) break;
      kinds.insert(at);
      at += record->size;
    }
    return std::make_pair(kinds, at);
  };
  for (const Slot& slot : slots) {
    SCOPED_TRACE("picture " + std::to_string(slot.start));
    // Named, not bound: the lambda below captures it.
    const auto read = kindsRead(slot.start, slot.count);
    const std::set<size_t>& kinds = read.first;
    const size_t at = read.second;
    ASSERT_EQ(kinds.size(), static_cast<size_t>(slot.count));
    EXPECT_LE(at, slot.runEnd - 1);
    EXPECT_LE(at + 4, file.size());  // the kind read after the last record
    if (slot.sharesAt == 0) continue;
    // The two readings fall in step within the later one's first three records.
    const std::set<size_t> later = kindsRead(slot.sharesAt, 3).first;
    EXPECT_TRUE(std::any_of(later.begin(), later.end(),
                            [&kinds](size_t k) { return kinds.count(k) == 1; }));
  }
}

}  // namespace
}  // namespace tw

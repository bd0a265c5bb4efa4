// DrawPicture: each record kind against the display operation it stands for, and runs of
// records that are counted, cut short or addressed past the end of the file.
#include "assets/picture_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "assets/pictures.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "picture_files.h"

namespace tw {
namespace {

using test::Bytes;

Bytes Encode(std::initializer_list<PictureRecord> records) {
  Bytes bytes;
  for (const PictureRecord& r : records) EncodePictureRecord(r, bytes);
  return bytes;
}

class DrawPictureTest : public ::testing::Test {
 protected:
  void WritePictures(const Bytes& bytes) { folder_.Write(kPictureFileName, bytes); }

  test::TempDataFolder folder_;
  FakeHost host_;
  Game g_{host_, folder_.Data()};
};

// The screen both drawings start from: an outline for the fill record to stop at, and a
// viewport with a world window in the second setting.
void Prepare(Screen& s, bool windowed) {
  DrawBox(s, 40, 40, 120, 90, 9);
  if (windowed) {
    SetView(s, 30, 20, 229, 179);
    SetWindow(s, -20, -10, 180, 150);
  }
}

struct KindCase {
  std::string name;
  PictureRecord record;
  std::function<void(Screen&)> expected;  // nothing for a record that draws nothing
};

TEST_F(DrawPictureTest, EachKindDrawsWhatItStandsFor) {
  const std::vector<KindCase> cases = {
      {"line, colour 14.5 rounds to 14", LineRecord{10, 20, 150, 60, 14.5f, kBoxNone},
       [](Screen& s) { DrawLine(s, 10, 20, 150, 60, 14); }},
      {"box outline", LineRecord{150, 10, 20, 100, 40, kBoxOutline},
       [](Screen& s) { DrawBox(s, 150, 10, 20, 100, 40); }},
      {"filled box", LineRecord{5, 5, 60, 30, 31, kBoxFilled},
       [](Screen& s) { FillBox(s, 5, 5, 60, 30, 31); }},
      {"box value 3 draws nothing", LineRecord{5, 5, 60, 30, 31, 3}, nullptr},
      {"box value 0.5 draws nothing", LineRecord{5, 5, 60, 30, 31, 0.5f}, nullptr},
      {"circle, colour 2.5 rounds to 2", CircleRecord{80, 70, 45, 2.5f, -0.7444},
       [](Screen& s) {
         DrawCircle(s, 80, 70, 45, 2, {std::nullopt, std::nullopt, double(-0.7444f)});
       }},
      {"point, colour 3.5 rounds to 4", PointRecord{33, 44, 3.5f},
       [](Screen& s) { SetPixel(s, 33, 44, 4); }},
      {"fill inside the outline", FillRecord{60, 60, 12, 9},
       [](Screen& s) { PaintArea(s, 60, 60, 12, 9); }},
      {"blank", BlankRecord{0}, nullptr},
  };
  for (bool windowed : {false, true}) {
    for (const KindCase& c : cases) {
      SCOPED_TRACE(c.name + (windowed ? ", through a window" : ""));
      SetMode(g_.screen, 13);
      Screen expected;
      Prepare(g_.screen, windowed);
      Prepare(expected, windowed);
      const Screen before = g_.screen;
      if (c.expected) c.expected(expected);
      WritePictures(Encode({c.record}));
      DrawPicture(g_, 1, 1);
      EXPECT_TRUE(test::SamePixels(g_.screen, expected));
      if (!c.expected) {
        EXPECT_TRUE(test::SamePixels(g_.screen, before));
      }
    }
  }
}

// 128.5 / 256 + a little: as a double the aspect's ratio rounds up to 129/256, as the single
// the game uses it is exactly 128.5 / 256 and rounds to the even 128/256.
TEST_F(DrawPictureTest, TheAspectIsUsedAsASingle) {
  const double aspect = 128.5 / 256 + 1e-12;
  WritePictures(Encode({CircleRecord{160, 100, 180, 15, aspect}}));
  DrawPicture(g_, 1, 1);
  Screen asSingle;
  DrawCircle(asSingle, 160, 100, 180, 15, {std::nullopt, std::nullopt, 128.5 / 256});
  Screen asDouble;
  DrawCircle(asDouble, 160, 100, 180, 15, {std::nullopt, std::nullopt, aspect});
  ASSERT_FALSE(test::SamePixels(asSingle, asDouble));
  EXPECT_TRUE(test::SamePixels(g_.screen, asSingle));
}

// Three points after a prefix of other bytes; `start` addresses the first point.
struct CountCase {
  std::string name;
  double count;
  int pointsDrawn;
};

TEST_F(DrawPictureTest, CountsRecordsFromTheStartByte) {
  Bytes bytes = Encode({LineRecord{0, 0, 319, 199, 40, kBoxNone}});  // before the start: unread
  const float start = static_cast<float>(bytes.size() + 1);
  for (int i = 0; i < 3; ++i) EncodePictureRecord(PointRecord{int16_t(10 * i), 5, 20}, bytes);
  WritePictures(bytes);
  const std::vector<CountCase> cases = {
      {"count 0", 0, 0},
      {"count -3", -3, 0},
      {"count 0.99", 0.99, 0},
      {"not a number", std::nan(""), 0},
      {"count 2.7", 2.7, 2},
      {"count 3", 3, 3},
      {"count far past the file", 1e12, 3},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetMode(g_.screen, 13);
    DrawPicture(g_, start, c.count);
    EXPECT_EQ(test::CountColour(g_.screen, 20), c.pointsDrawn);
    EXPECT_EQ(test::CountColour(g_.screen, 40), 0);
  }
}

// Kind 0, an unknown kind and a kind that is not a whole number each take four bytes and
// count as a record.
TEST_F(DrawPictureTest, OtherKindsAreFourBytesAndCount) {
  Bytes bytes =
      Encode({BlankRecord{0}, PointRecord{1, 1, 20}, BlankRecord{7}, PointRecord{2, 2, 20},
              BlankRecord{1.5f}, PointRecord{3, 3, 20}, PointRecord{4, 4, 20}});
  WritePictures(bytes);
  DrawPicture(g_, 1, 6);
  EXPECT_EQ(test::At(g_.screen, 1, 1), 20);
  EXPECT_EQ(test::At(g_.screen, 2, 2), 20);
  EXPECT_EQ(test::At(g_.screen, 3, 3), 20);
  EXPECT_EQ(test::At(g_.screen, 4, 4), 0);  // the seventh record is past the count
}

// A record cut short ends the drawing; what came before it stays drawn.
TEST_F(DrawPictureTest, AFileEndingInsideARecordDrawsUpToIt) {
  const Bytes whole = Encode({PointRecord{1, 1, 20}, LineRecord{0, 10, 100, 10, 20, kBoxNone}});
  for (size_t cut : {size_t{12 + 19}, size_t{12 + 4}, size_t{12 + 2}}) {
    SCOPED_TRACE("file of " + std::to_string(cut) + " bytes");
    SetMode(g_.screen, 13);
    WritePictures(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
    DrawPicture(g_, 1, 2);
    EXPECT_EQ(test::At(g_.screen, 1, 1), 20);
    EXPECT_EQ(test::CountColour(g_.screen, 20), 1);
  }
}

TEST_F(DrawPictureTest, AStartOutsideTheFileDrawsNothing) {
  const Bytes bytes = Encode({PointRecord{1, 1, 20}, PointRecord{2, 2, 20}});
  WritePictures(bytes);
  const float size = static_cast<float>(bytes.size());
  for (float start : {size + 1, size + 1000, size - 2, 0.0f, -12.0f,
                      std::numeric_limits<float>::infinity(), std::nanf("")}) {
    SCOPED_TRACE("start " + std::to_string(start));
    DrawPicture(g_, start, 2);
    EXPECT_EQ(test::CountColour(g_.screen, 20), 0);
  }
  DrawPicture(g_, 13.4f, 1);  // a start byte rounds to the nearest: 13, the second point
  EXPECT_EQ(test::At(g_.screen, 2, 2), 20);
  EXPECT_EQ(test::At(g_.screen, 1, 1), 0);
}

TEST_F(DrawPictureTest, AMissingFileDrawsNothing) {
  DrawPicture(g_, 1, 112);
  EXPECT_EQ(test::CountColour(g_.screen, 0), 320 * 200);
}

// Values no drawing uses are still drawn safely: colours far out of range, a radius beyond
// the screen, an aspect that is not a number.
TEST_F(DrawPictureTest, WildValuesDrawWithinTheScreen) {
  WritePictures(Encode({LineRecord{-32768, -32768, 32767, 32767, 1e30f, kBoxFilled},
                        CircleRecord{160, 100, 3e38f, std::nanf(""), std::nan("")},
                        FillRecord{5, 5, -1e20f, 1e20f}, PointRecord{7, 7, 256 + 21}}));
  DrawPicture(g_, 1, 4);
  EXPECT_EQ(test::At(g_.screen, 7, 7), 21);  // colours wrap at the screen's 256
}

// The picture holds the timer: a tick that falls due while it draws runs at the next pass.
TEST_F(DrawPictureTest, ATickDueDuringThePictureRunsAfterIt) {
  static int ticks = 0;
  ticks = 0;
  BindTimer(g_, 1, [](Game&) { ++ticks; });
  SetTimer(g_, EventState::On);
  Bytes bytes;
  for (int i = 0; i < 50; ++i) EncodePictureRecord(PointRecord{int16_t(i), 0, 20}, bytes);
  WritePictures(bytes);
  host_.AdvanceTo(5000);
  DrawPicture(g_, 1, 50);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(test::CountColour(g_.screen, 20), 50);
  HostPass(g_);
  EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace tw

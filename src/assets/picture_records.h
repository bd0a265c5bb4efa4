// The drawing records of the picture file "sub-all.v#q": their byte layout, decoded for the
// player and encoded for the packer that builds the file, so both agree on every byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace tw {

inline constexpr char kPictureFileName[] = "sub-all.v#q";

// The largest record (a circle), and the most of the file any picture is read from: the packer
// places no picture beyond it.
inline constexpr size_t kLargestRecordBytes = 24;
inline constexpr size_t kPictureFileMaxBytes = 1 << 20;

// The box field of a line record.
inline constexpr float kBoxNone = 0;     // a line between the two points
inline constexpr float kBoxOutline = 1;  // the rectangle's outline
inline constexpr float kBoxFilled = 2;   // the filled rectangle

struct LineRecord {  // kind 1
  int16_t x1 = 0;
  int16_t y1 = 0;
  int16_t x2 = 0;
  int16_t y2 = 0;
  float colour = 0;
  float box = kBoxNone;
};

struct CircleRecord {  // kind 2
  int16_t x = 0;
  int16_t y = 0;
  float radius = 0;
  float colour = 0;
  double aspect = 1;
};

struct PointRecord {  // kind 3
  int16_t x = 0;
  int16_t y = 0;
  float colour = 0;
};

struct FillRecord {  // kind 4
  int16_t x = 0;
  int16_t y = 0;
  float paint = 0;
  float border = 0;
};

struct BlankRecord {  // any other kind: the kind alone, drawing nothing
  float kind = 0;
};

using PictureRecord = std::variant<LineRecord, CircleRecord, PointRecord, FillRecord, BlankRecord>;

struct DecodedRecord {
  PictureRecord record;
  size_t size;  // bytes taken, the kind included
};

// The record whose kind starts at byte offset `at` (0-based); nullopt when the bytes end
// before the record does.
std::optional<DecodedRecord> DecodePictureRecord(std::span<const uint8_t> bytes, size_t at);

// Appends the record, kind first. A blank record whose kind is 1 to 4 is written as kind 0, so
// that it reads back as a blank.
void EncodePictureRecord(const PictureRecord& record, std::vector<uint8_t>& out);

size_t PictureRecordSize(const PictureRecord& record);

// A picture file the game can draw from: each of the pictures it draws lies whole in the file
// and holds a record that draws something. A file cut short loses the later pictures; a file of
// another kind reads as records of no kind, which draw nothing.
bool PictureFileUsable(std::span<const uint8_t> file);

}  // namespace tw

// Decoding and encoding the picture file's drawing records.
#include "assets/picture_records.h"

#include "assets/picture_slots.h"
#include "base/file_bytes.h"

namespace tw {

namespace {

// Also the whole size of a record with an unknown kind, so decoding always moves on by at least
// four bytes.
constexpr size_t kKindSize = 4;

// The record sizes, the kind included.
constexpr size_t kLineSize = 20;
// 4 for the kind, 2 + 2 for the centre, 4 + 4 for radius and colour, 8 for the aspect. This must
// stay equal to kLargestRecordBytes, from which DrawPicture works out how much of the file to
// read.
constexpr size_t kCircleSize = 24;
constexpr size_t kPointSize = 12;
constexpr size_t kFillSize = 16;

// Like the other field decoders, this takes the offset just past the kind and checks no bounds
// itself; DecodePictureRecord has done so for the whole record. The values fill the struct in
// declaration order, so reordering its members would change the layout read.
LineRecord DecodeLine(std::span<const uint8_t> b, size_t at) {
  return {LoadI16(b, at),     LoadI16(b, at + 2),    LoadI16(b, at + 4),
          LoadI16(b, at + 6), LoadSingle(b, at + 8), LoadSingle(b, at + 12)};
}

CircleRecord DecodeCircle(std::span<const uint8_t> b, size_t at) {
  return {LoadI16(b, at), LoadI16(b, at + 2), LoadSingle(b, at + 4), LoadSingle(b, at + 8),
          LoadDouble(b, at + 12)};
}

PointRecord DecodePoint(std::span<const uint8_t> b, size_t at) {
  return {LoadI16(b, at), LoadI16(b, at + 2), LoadSingle(b, at + 4)};
}

FillRecord DecodeFill(std::span<const uint8_t> b, size_t at) {
  return {LoadI16(b, at), LoadI16(b, at + 2), LoadSingle(b, at + 4), LoadSingle(b, at + 8)};
}

// The kind is compared exactly: 1.5 or a NaN is "any other value".
size_t SizeOfKind(float kind) {
  if (kind == 1) return kLineSize;
  if (kind == 2) return kCircleSize;
  if (kind == 3) return kPointSize;
  if (kind == 4) return kFillSize;
  return kKindSize;
}

void StoreI16(std::vector<uint8_t>& out, int16_t v) {
  StoreU16(out, static_cast<uint16_t>(v));
}

// The visitor behind EncodePictureRecord. Each overload must write its fields in the order and
// widths the matching decoder reads, and std::visit compiles only while every alternative of
// PictureRecord has one.
struct Encoder {
  std::vector<uint8_t>& out;

  void operator()(const LineRecord& r) const {
    StoreSingle(out, 1);
    for (int16_t v : {r.x1, r.y1, r.x2, r.y2}) StoreI16(out, v);
    StoreSingle(out, r.colour);
    StoreSingle(out, r.box);
  }
  void operator()(const CircleRecord& r) const {
    StoreSingle(out, 2);
    StoreI16(out, r.x);
    StoreI16(out, r.y);
    StoreSingle(out, r.radius);
    StoreSingle(out, r.colour);
    StoreDouble(out, r.aspect);
  }
  void operator()(const PointRecord& r) const {
    StoreSingle(out, 3);
    StoreI16(out, r.x);
    StoreI16(out, r.y);
    StoreSingle(out, r.colour);
  }
  void operator()(const FillRecord& r) const {
    StoreSingle(out, 4);
    StoreI16(out, r.x);
    StoreI16(out, r.y);
    StoreSingle(out, r.paint);
    StoreSingle(out, r.border);
  }
  void operator()(const BlankRecord& r) const {
    // A blank of kind 3 written as it is would be read as a 12-byte point, swallowing the 8 bytes
    // after it; 2.5 or a NaN is kept.
    StoreSingle(out, SizeOfKind(r.kind) == kKindSize ? r.kind : 0.0f);
  }
};

}  // namespace

std::optional<DecodedRecord> DecodePictureRecord(std::span<const uint8_t> bytes, size_t at) {
  if (!HasBytes(bytes, at, kKindSize)) return std::nullopt;
  const float kind = LoadSingle(bytes, at);
  const size_t size = SizeOfKind(kind);
  // The size is known only once the kind is read, hence a second check: a point at offset 100 of a
  // 110-byte file needs 12 bytes and is refused.
  if (!HasBytes(bytes, at, size)) return std::nullopt;
  const size_t fields = at + kKindSize;
  if (kind == 1) return DecodedRecord{DecodeLine(bytes, fields), size};
  if (kind == 2) return DecodedRecord{DecodeCircle(bytes, fields), size};
  if (kind == 3) return DecodedRecord{DecodePoint(bytes, fields), size};
  if (kind == 4) return DecodedRecord{DecodeFill(bytes, fields), size};
  return DecodedRecord{BlankRecord{kind}, size};
}

void EncodePictureRecord(const PictureRecord& record, std::vector<uint8_t>& out) {
  std::visit(Encoder{out}, record);
}

size_t PictureRecordSize(const PictureRecord& record) {
  // Measured by encoding, so it agrees with the encoder even for a blank of kind 2, which takes 4
  // bytes and not 24.
  std::vector<uint8_t> bytes;
  EncodePictureRecord(record, bytes);
  return bytes.size();
}

bool PictureFileUsable(std::span<const uint8_t> file) {
  for (const PictureSlot& slot : kPictureSlots) {
    // Slots count bytes from 1 and the decoder from 0: start 2181 becomes offset 2180.
    size_t at = static_cast<size_t>(slot.start - 1);
    bool draws = false;
    for (long i = 0; i < slot.count; ++i) {
      const std::optional<DecodedRecord> next = DecodePictureRecord(file, at);
      if (!next) return false;
      draws = draws || !std::holds_alternative<BlankRecord>(next->record);
      at += next->size;
    }
    if (!draws) return false;
  }
  return true;
}

}  // namespace tw

// DrawPicture: playing back a run of drawing records from the picture file.
#include "assets/pictures.h"

#include <algorithm>
#include <cmath>

#include "assets/picture_records.h"
#include "base/rounding.h"
#include "input/events.h"
#include "input/machine.h"

namespace tw {

namespace {

// Colours are stored as singles; a value past any colour number is held at the 16-bit range
// before the screen masks it to its colours.
int ColourOf(float value) {
  return static_cast<int>(std::clamp(RoundHalfEven(value), int64_t{-32768}, int64_t{32767}));
}

struct RecordPainter {
  Screen& s;

  void operator()(const LineRecord& r) const {
    const int colour = ColourOf(r.colour);
    if (r.box == kBoxNone) {
      DrawLine(s, r.x1, r.y1, r.x2, r.y2, colour);
    } else if (r.box == kBoxOutline) {
      DrawBox(s, r.x1, r.y1, r.x2, r.y2, colour);
    } else if (r.box == kBoxFilled) {
      FillBox(s, r.x1, r.y1, r.x2, r.y2, colour);
    }
  }
  void operator()(const CircleRecord& r) const {
    // The aspect is stored as a double but used as a single.
    const double aspect = static_cast<float>(r.aspect);
    DrawCircle(s, r.x, r.y, r.radius, ColourOf(r.colour),
               CircleOptions{std::nullopt, std::nullopt, aspect});
  }
  void operator()(const PointRecord& r) const { SetPixel(s, r.x, r.y, ColourOf(r.colour)); }
  void operator()(const FillRecord& r) const {
    PaintArea(s, r.x, r.y, ColourOf(r.paint), ColourOf(r.border));
  }
  void operator()(const BlankRecord&) const {}
};

}  // namespace

void DrawPicture(Machine& g, float start, double count) {
  NoDelivery guard(g);
  // A count below one, or not a number, draws nothing (and would make no file size).
  if (!(start >= 1) || !(count >= 1)) return;
  const double first = static_cast<double>(RoundHalfEven(start));
  // Enough for `count` of the largest records and the kind read after them, and no more.
  const double reach = first - 1 + (count + 1) * kLargestRecordBytes;
  const size_t bound =
      static_cast<size_t>(std::min(reach, static_cast<double>(kPictureFileMaxBytes)));
  const std::optional<std::vector<uint8_t>> file = g.data.Read(kPictureFileName, bound);
  if (!file || first > static_cast<double>(file->size())) return;
  size_t at = static_cast<size_t>(first) - 1;
  // Every record takes at least four bytes, so the file's end bounds any count.
  for (double drawn = 1; drawn <= count; ++drawn) {
    const std::optional<DecodedRecord> next = DecodePictureRecord(*file, at);
    if (!next) return;
    std::visit(RecordPainter{g.screen}, next->record);
    at += next->size;
  }
}

void DrawPicture(Machine& g, const PictureSlot& slot) {
  DrawPicture(g, static_cast<float>(slot.start), static_cast<double>(slot.count));
}

}  // namespace tw

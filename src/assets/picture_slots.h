// The pictures the game draws from "sub-all.v#q", each a 1-based start byte and a count of
// records. The packer checks that the picture source lays out exactly these, so a picture moved
// in the source and not here (or the other way round) fails the build.
#pragma once

#include <array>

namespace tw {

struct PictureSlot {
  const char* name;  // for the packer's messages
  long start;
  long count;
};

inline constexpr PictureSlot kControlRoomPicture{"control room", 1, 112};
inline constexpr PictureSlot kControlRoomFrontPicture{"control room front", 3413, 36};
inline constexpr PictureSlot kGameOverPicture{"game over", 4501, 32};
// The statistics and arsenal screens; the purchase screen reads the same records one further on.
inline constexpr PictureSlot kWeaponsPicture{"weapons", 2181, 64};
inline constexpr PictureSlot kPurchasePicture{"weapons purchase", 2185, 64};
inline constexpr PictureSlot kPeriscopeFramePicture{"periscope frame", 4089, 22};
// The final score's two pictures share their records: the second is read from inside the first
// one's first record (the sky, a paint it reads as two kinds that draw nothing) and so ends one
// record before the first.
inline constexpr PictureSlot kFinalScorePicture{"final score", 5085, 64};
inline constexpr PictureSlot kFinalScoreSecondPicture{"final score second", 5093, 64};

inline constexpr std::array kPictureSlots = {
    kControlRoomPicture,    kWeaponsPicture,  kPurchasePicture,   kControlRoomFrontPicture,
    kPeriscopeFramePicture, kGameOverPicture, kFinalScorePicture, kFinalScoreSecondPicture};

}  // namespace tw

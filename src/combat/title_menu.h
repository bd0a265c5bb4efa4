// The title menu's three items: their boxes and codes.
#pragma once

#include <array>

#include "combat/buttons.h"

namespace tw {

inline constexpr int kButtonNewQuest = 22;
inline constexpr int kButtonContinueQuest = 23;
inline constexpr int kButtonHowToPlay = 28;

// "Begin new quest", "Continue old quest", "How to play", offered while the left button is
// down; each sets panelChoice to its item.
inline constexpr std::array<Box, 3> kTitleMenuBoxes = {{{96, 114, 229, 134, kButtonNewQuest},
                                                        {96, 135, 229, 163, kButtonContinueQuest},
                                                        {96, 164, 229, 185, kButtonHowToPlay}}};

// What codes 22, 23 and 28 do; false for any other code (HandleButton's dispatch).
bool TitleMenuAction(Game& g, int code);

}  // namespace tw

// The values of `panel` (the screen being shown) and of `panelChoice` (the control hovered or
// chosen). The state holds both as reals; these are the whole numbers they take.
#pragma once

namespace tw {

// panel
inline constexpr int kPanelGameScreen = 0;
inline constexpr int kPanelEngineControls = 1;  // the three chart screens
inline constexpr int kPanelAttackSystem = 2;
inline constexpr int kPanelNavigations = 3;
inline constexpr int kPanelPeriscope = 4;
inline constexpr int kPanelArsenal = 5;      // the arsenal was shown over the chart screen
inline constexpr int kPanelWeaponFired = 6;  // a weapon was just fired: the chart screen ends

// panelChoice on the game screen: the control under the pointer, opened by a click.
inline constexpr int kChoiceNone = 0;
inline constexpr int kChoicePeriscope = 1;
inline constexpr int kChoiceNavigations = 4;
inline constexpr int kChoiceAttackSystem = 5;
inline constexpr int kChoiceEngineControls = 6;
inline constexpr int kChoiceStatistics = 7;
inline constexpr int kChoiceArsenal = 8;

// panelChoice on the title menu: its three items.
inline constexpr int kChoiceNewQuest = 1;
inline constexpr int kChoiceContinueQuest = 2;
inline constexpr int kChoiceHowToPlay = 3;

// The choice a stored panelChoice names, cut toward zero. A value that names no choice at all
// (below 0, above the last, not a number) gives kChoiceNone, so the conversion is defined for
// every real the state may hold.
inline int ChoiceCode(float panelChoice) {
  if (!(panelChoice > -1 && panelChoice < kChoiceArsenal + 1)) return kChoiceNone;
  return static_cast<int>(panelChoice);
}

}  // namespace tw

// The one list of the game state's members, one line each: its type, its name, its initial
// value and why it is there. game_state.h includes this file twice: once to declare the members
// of GameState, once to build kStateFields. So it has no include guard, and every line is a
// TW_STATE_FIELD (in the table, under its own name, in this order: the state JSON follows it) or
// a TW_STATE_OFF_TABLE (a member the table and so the JSON leave out). Adding a variable is
// adding its line here.
//
// Every numeric game variable is a single-precision real holding a whole number (flags,
// counters and indices too); only the raw mouse values are 16-bit, a button -1 down, 0 up.
// Everything is 0 or empty at construction, as at program start.

// Submarine.
TW_STATE_FIELD(float, subX, {})
TW_STATE_FIELD(float, subY, {})
TW_STATE_FIELD(float, subDepth, {})  // never reset: kept across legs and quests
TW_STATE_FIELD(float, subSpeed, {})
TW_STATE_FIELD(float, moveEvery, {})
TW_STATE_FIELD(float, subHeading, {})
TW_STATE_FIELD(float, lookDir, {})
TW_STATE_FIELD(float, diveCtl, {})
// 1 left rudder (the heading turns counter-clockwise), -1 right, 0 amidships.
TW_STATE_FIELD(float, rudder, {})
TW_STATE_FIELD(float, subDamage, {})
TW_STATE_FIELD(float, invulnerable, {})
TW_STATE_FIELD(float, streaks, {})
TW_STATE_FIELD(float, moveTick, {})
TW_STATE_FIELD(float, shipTick, {})

// Quest and money.
TW_STATE_FIELD(float, cash, {})
TW_STATE_FIELD(float, score, {})
TW_STATE_FIELD(float, sunkCount, {})
// Grows past its kLastSunk + 1 entries: AddSunkShip.
TW_STATE_FIELD(std::vector<float>, sunkList, = std::vector<float>(kLastSunk + 1, 0.0f))
TW_STATE_FIELD(float, mapCol, {})
TW_STATE_FIELD(float, mapRow, {})
TW_STATE_FIELD(float, markerX, {})
TW_STATE_FIELD(float, markerY, {})
TW_STATE_FIELD(float, timeOfDay, {})
TW_STATE_FIELD(float, greyRampSet, {})
TW_STATE_FIELD(float, voyageEnd, {})

// Weapons.
TW_STATE_FIELD(std::string, weaponName, {})
TW_STATE_FIELD(float, warheads, {})
TW_STATE_FIELD(float, mines, {})
TW_STATE_FIELD(float, torpedoes, {})
TW_STATE_FIELD(float, missiles, {})
TW_STATE_FIELD(float, homingDevices, {})
TW_STATE_FIELD(float, torpedoX, {})
TW_STATE_FIELD(float, torpedoY, {})
TW_STATE_FIELD(float, warheadX, {})
TW_STATE_FIELD(float, warheadY, {})
TW_STATE_FIELD(float, missileX, {})
TW_STATE_FIELD(float, missileY, {})
TW_STATE_FIELD(float, homingX, {})
TW_STATE_FIELD(float, homingY, {})
TW_STATE_FIELD(float, torpedoDX, {})  // straight-run steps, set at launch
TW_STATE_FIELD(float, torpedoDY, {})
TW_STATE_FIELD(float, warheadDX, {})
TW_STATE_FIELD(float, warheadDY, {})
TW_STATE_FIELD(float, warheadTicks, {})
// Steering steps, kept from one update to the next (a level axis repeats its last step).
// The homing device and the missile share one pair.
TW_STATE_FIELD(float, homingStepX, {})
TW_STATE_FIELD(float, homingStepY, {})
TW_STATE_FIELD(float, torpedoStepX, {})
TW_STATE_FIELD(float, torpedoStepY, {})
TW_STATE_FIELD(float, warheadStepX, {})
TW_STATE_FIELD(float, warheadStepY, {})
TW_STATE_FIELD(float, lockedShip, {})
TW_STATE_FIELD(float, mineCount, {})
TW_STATE_FIELD(MineTable, mineX, {})
TW_STATE_FIELD(MineTable, mineY, {})
// Whether each weapon is in the water, apart from its position: a weapon passes through a
// coordinate of 0 like through any other. One out of the water still has its position at
// (0, 0), so the positions read as they always did, and these flags stay out of kStateFields:
// the state's dump keeps its members (no quest is saved with weapons in the water).
TW_STATE_OFF_TABLE(bool, homingInFlight, {})
TW_STATE_OFF_TABLE(bool, missileInFlight, {})
TW_STATE_OFF_TABLE(bool, torpedoInFlight, {})
TW_STATE_OFF_TABLE(bool, warheadInFlight, {})
TW_STATE_OFF_TABLE(MineFlags, mineLaid, {})
TW_STATE_FIELD(float, weaponPrice, {})

// Enemy fleet, ships 1..shipCount.
TW_STATE_FIELD(float, shipCount, {})
TW_STATE_FIELD(ShipTable, shipX, {})
TW_STATE_FIELD(ShipTable, shipY, {})
TW_STATE_FIELD(ShipTable, shipHeading, {})
TW_STATE_FIELD(ShipTable, shipSpeed, {})
TW_STATE_FIELD(ShipTable, shipType, {})
TW_STATE_FIELD(ShipTable, shipStatus, {})  // accumulated damage, -1 sunk
TW_STATE_FIELD(ShipTable, shipAlert, {})
TW_STATE_FIELD(ShipTable, shipRange, {})
TW_STATE_FIELD(ShipTable, scopeX, {})
TW_STATE_FIELD(ShipTable, scopeY, {})

// Screen and input.
TW_STATE_FIELD(float, panelChoice, {})
TW_STATE_FIELD(float, panel, {})
TW_STATE_FIELD(float, chartShown, {})
TW_STATE_FIELD(float, targetIdx, {})
TW_STATE_FIELD(float, newTarget, {})
TW_STATE_FIELD(float, mouseX, {})
TW_STATE_FIELD(float, mouseY, {})
TW_STATE_FIELD(int16_t, mouseRawX, {})
TW_STATE_FIELD(int16_t, mouseRawY, {})
TW_STATE_FIELD(int16_t, leftBtn, {})
TW_STATE_FIELD(int16_t, rightBtn, {})
TW_STATE_FIELD(float, typeOut, {})      // one-shot: the next DrawFontText types its text out
TW_STATE_FIELD(float, keepPalette, {})  // one-shot: the next DrawMapBitmap leaves the palette alone

// Port screens: the highlighted option and the current port's prices outlive a port call.
TW_STATE_FIELD(float, portOption, {})
TW_STATE_FIELD(float, portPrice1, {})
TW_STATE_FIELD(float, portPrice2, {})
TW_STATE_FIELD(float, portPrice3, {})
TW_STATE_FIELD(float, portPrice4, {})

// Help viewer: both outlive a showing of the help pages.
TW_STATE_FIELD(float, pageShown, {})
TW_STATE_FIELD(float, lineY, {})

// Top-level flow.
TW_STATE_FIELD(RequiredFileTable, requiredFiles, {})
TW_STATE_FIELD(ProgramState, programState, {})

// Long-lived buffers, left out of the table.
TW_STATE_OFF_TABLE(std::vector<uint8_t>, messageSave, {})  // screen block under the message box
TW_STATE_OFF_TABLE(std::vector<uint8_t>, markerSave, {})  // screen block under the world-map marker
TW_STATE_OFF_TABLE(FadeLevels, fadeLevel, {})
TW_STATE_OFF_TABLE(FontGlyphs, fontGlyphs, {})

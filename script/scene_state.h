#pragma once
// SceneState: what the scene layers show, so that a restored game can rebuild the
// screen. One program-wide record of 48 bytes, written whole into the save file.
//
// Layout (byte offsets, little-endian):
//    0  Background  int32  background picture number; 0 = none
//    4  Slot1       int32  character picture of slot 1; 0xFFFF = none
//    8  Slot2       int32
//   12  Slot3       int32
//   16  (8 bytes, zero)
//   24  Slot1X, Slot1Y, Slot2X, Slot2Y, Slot3X, Slot3Y   int16 each
//   36  (8 bytes, zero)
//   44  Music       int32  music number last started by a scene; 0 = none

#include <cstddef>
#include <cstdint>

constexpr int32_t kNoPicture = 0xFFFF;

struct TSceneState {
    int32_t Background = 0;
    int32_t Slot1 = kNoPicture;
    int32_t Slot2 = kNoPicture;
    int32_t Slot3 = kNoPicture;
    uint8_t Unused16[8] = {};
    int16_t Slot1X = 0, Slot1Y = 0;
    int16_t Slot2X = 0, Slot2Y = 0;
    int16_t Slot3X = 0, Slot3Y = 0;
    uint8_t Unused36[8] = {};
    int32_t Music = 0;

    // Slot 1..3: its picture number and place.
    int32_t& Slot(int slot) { return slot == 1 ? Slot1 : slot == 2 ? Slot2 : Slot3; }
    int16_t& SlotX(int slot) { return slot == 1 ? Slot1X : slot == 2 ? Slot2X : Slot3X; }
    int16_t& SlotY(int slot) { return slot == 1 ? Slot1Y : slot == 2 ? Slot2Y : Slot3Y; }
};
static_assert(sizeof(TSceneState) == 48, "saved whole");
static_assert(offsetof(TSceneState, Background) == 0);
static_assert(offsetof(TSceneState, Slot3) == 12);
static_assert(offsetof(TSceneState, Slot1X) == 24);
static_assert(offsetof(TSceneState, Slot3Y) == 34);
static_assert(offsetof(TSceneState, Music) == 44);

extern TSceneState SceneState;

// What a new game and every new pass of the main script start from: no background,
// slots 1 and 2 empty, no music (slot 3 keeps its value).
void ResetSceneStateForPass(TSceneState& state);

// The per-line interpreter state a save file holds (two arrays of 13000 entries):
// filled from the line table when a game is saved, and copied back into it after a
// restored script has been prepared.
struct TSavedLineState {
    uint8_t CondResult[13000] = {};
    int32_t IfLine[13000] = {};
};
extern TSavedLineState SavedLineState;

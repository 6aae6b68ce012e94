#pragma once
// GameStateRec: the interpreter's position and the other saved globals of a game,
// one program-wide record written whole into the save file (1280 bytes at file
// offset 136). All integers are 32-bit little-endian.
//
// Layout (byte offsets inside the record):
//     0  ProgramCounter    index of the next script line to run
//     4  AddedScripts[9]   17 bytes each: a length byte and up to 16 bytes of name;
//                          [0..7] the files appended by ADD (empty = free slot),
//                          [8] the message line list loaded by LOADSERIF
//   157  (3 bytes, zero)
//   160  SwitchValue       the value of the last SWITCH
//   164  ListCursor        index of the message line being shown
//   168  NextButaiId       the id the next new unit gets
//   172  GosubReturn       line index of the last GOSUB plus one; 0 = no GOSUB pending
//   176  (64 bytes, zero)  free for later saved globals
//   240  SavedUnitCount    number of unit blocks in the save file
//   244  SavedInstCount    number of installation blocks in the save file
//   248  (1032 bytes)      the save's extras: the values a game plays on with that
//                          no other block holds (written by the save code)

#include <cstddef>
#include <cstdint>
#include <string_view>

// A Pascal-style short string of up to 16 bytes, as it lies in the save file.
struct TShortString16 {
    uint8_t Length = 0;
    char Text[16] = {};

    // The stored name; a length byte above 16 (a damaged save) reads as 16 bytes.
    std::string_view View() const { return {Text, Length <= 16 ? Length : size_t{16}}; }
    // Stores the first 16 bytes of Name.
    void Assign(std::string_view name);
    bool Empty() const { return Length == 0; }
};
static_assert(sizeof(TShortString16) == 17);

constexpr int kAddedScriptSlots = 8;  // entries 0..7: files appended by ADD
constexpr int kAddedListSlot = 8;     // entry 8: the LOADSERIF line list
constexpr size_t kAddedScriptNameBytes = 16;

struct TGameStateRec {
    int32_t ProgramCounter = 0;
    TShortString16 AddedScripts[9];
    uint8_t Unused157[3] = {};
    int32_t SwitchValue = 0;
    int32_t ListCursor = 0;
    int32_t NextButaiId = 0;
    int32_t GosubReturn = 0;
    uint8_t Unused176[64] = {};
    int32_t SavedUnitCount = 0;
    int32_t SavedInstCount = 0;
    uint8_t Unused248[1032] = {};
};
static_assert(sizeof(TGameStateRec) == 1280, "saved whole");
static_assert(offsetof(TGameStateRec, ProgramCounter) == 0);
static_assert(offsetof(TGameStateRec, AddedScripts) == 4);
static_assert(offsetof(TGameStateRec, SwitchValue) == 160);
static_assert(offsetof(TGameStateRec, ListCursor) == 164);
static_assert(offsetof(TGameStateRec, NextButaiId) == 168);
static_assert(offsetof(TGameStateRec, GosubReturn) == 172);
static_assert(offsetof(TGameStateRec, SavedUnitCount) == 240);
static_assert(offsetof(TGameStateRec, SavedInstCount) == 244);

extern TGameStateRec GameStateRec;

// The scene mode's approval of ADD: refuses a name longer than 16 bytes (its stored
// form would name another file after a restore), a name already among
// AddedScripts[0..7] (compared without regard to Latin letter case, as file names
// are), and any name when all eight slots are taken; otherwise stores it in the
// first free slot and approves.
bool ClaimAddedScriptSlot(TGameStateRec& state, std::string_view name);

// Empties AddedScripts[0..7] (at the start of every pass of the main script).
void ClearAddedScripts(TGameStateRec& state);

// The shared state a new game starts with (not a restored one): ScriptVars #0..#1279
// := 0 (later variables keep their values), #1004 := 194201, #1009 := 0, #1029 :=
// hard_mode; in GameStateRec the program counter, ListCursor, NextButaiId and the
// pending GOSUB := 0.
void ResetScriptStateForNewGame(int32_t hard_mode);

#pragma once
// Values a game plays on with that the file's blocks have no place for: the random
// generator, the cold wave, how camps fight each other (CampAffinity) and the last
// computed garrison power of every area (the computer camps read last turn's). They
// are kept in the free bytes of GameStateRec from offset 248 on, behind a mark with
// the layout's version:
//
//   248  mark "TvX1"
//   252  uint32  random generator state
//   256  int32   cold wave
//   260  uint16  G, the number of garrison powers (one per area, from area 0)
//   262  uint16  A, the number of affinity entries
//   264  G × int32  garrison powers
//   then A × 3 bytes  (firer camp, target camp, value): only entries other than 10
//
// The computer camps' planning values that the production planning leaves for the
// operations planning of the same turn (and the next production) are kept in the
// camp records' free working bytes (from 0x15c8 on):
//
//   0  mark "TvC1"   1 front count   2 development target   3 power
//   4  ally balance  5 plan sum      6 threatened (0 or 1)
//
// A save without the marks (another build) has none of them: the game then goes on
// from the values of a new game.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/game_state.h"
#include "world/records.h"

class TWorld;

struct TAffinityEntry {
    uint8_t Firer = 0;
    uint8_t Target = 0;
    uint8_t Value = 10;
};

struct TSaveExtras {
    uint32_t RandomState = 0;
    int32_t ColdWave = 0;
    std::vector<int32_t> GarrisonPower;
    std::vector<TAffinityEntry> Affinities;
};

// The extras of the running game (the areas of `world`).
TSaveExtras CaptureSaveExtras(const TWorld& world);
// Puts them back: the generator, the cold wave, every area's garrison power (areas the
// save has none for get 0) and the affinity table (10 where the save lists nothing).
void ApplySaveExtras(const TSaveExtras& extras, TWorld& world);

// The camp planning values into (and out of) the camp records of a save.
void PackCampPlanning(const TWorld& world, std::array<TCampRec, kMaxCamps>& camps);
void UnpackCampPlanning(const std::array<TCampRec, kMaxCamps>& camps, TWorld& world);
// The first camp whose planning values cannot be right, or nullopt.
std::optional<std::string> CheckCampPlanning(const std::array<TCampRec, kMaxCamps>& camps,
                                             int camp_count, int arms_count);

// Writes the extras into the free bytes; the reason when they do not fit.
std::optional<std::string> PackSaveExtras(const TSaveExtras& extras, TGameStateRec& state);

struct TUnpackedExtras {
    std::optional<TSaveExtras> Extras;  // nullopt: the save carries none
    std::optional<std::string> Error;   // the mark is there but the contents are damaged
};
// `area_count` and `camp_count` bound what the entries may name.
TUnpackedExtras UnpackSaveExtras(const TGameStateRec& state, int area_count, int camp_count);

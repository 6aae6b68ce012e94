#pragma once
// Who holds what: the figures of every camp at the end of a turn, a digest of the
// world, and the blocs the camps form with the theatre areas each holds.
//
// A bloc is an alliance bit that camps share (their AllianceMask); a camp in no
// alliance is a bloc of its own. The reserved camps 0–2 (nobody, the neutral seas and
// lands, the non-belligerents) belong to none. A bloc is named after its major camps
// (the camps kFirstMajorCamp … kLastMajorCamp, as the campaign's data places the
// great powers), or after its first camp when it has none.

#include <string>
#include <utility>
#include <vector>

#include "sim/game_record.h"
#include "world/objects.h"

constexpr int kFirstPlayingCamp = 3;
constexpr int kFirstMajorCamp = 3;
constexpr int kLastMajorCamp = 8;

// Every camp from kFirstPlayingCamp on: stocks, areas owned and units.
std::vector<TCampFigures> CampFigures(const TWorld& world);

// A 64-bit FNV-1a digest (16 hex digits) of the used rows of the area, camp and arms
// tables and of every unit's saved block, in list order.
std::string WorldDigest(const TWorld& world);

struct TStanding {
    std::vector<std::pair<std::string, int>> BlocAreas;   // theatre areas, most first
    std::vector<std::pair<std::string, int>> MajorAreas;  // theatre areas, camp order
    std::vector<int> MajorCamps;                          // their indexes
    std::string Leader;                                   // the first bloc (empty: none)
};
TStanding Standing(const TWorld& world);

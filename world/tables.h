#pragma once
// The program-wide world tables, filled when a strategy game starts (data files)
// or replaced whole when a game is restored, and the lookups by name.

#include <string_view>

#include "world/records.h"

struct TWorldTables {
    std::array<TAreaRec, kMaxAreas> Areas;
    std::array<TCampRec, kMaxCamps> Camps;
    std::array<TInstRec, kMaxInstTypes> InstTypes;
    std::array<TArmsRec, kMaxArms> Arms;
    int32_t AreaCount;
    int32_t CampCount;
    int32_t InstTypeCount;
    int32_t ArmsCount;
    TDistanceMatrix LandDistance;
    TDistanceMatrix AirDistance;
    std::array<int32_t, kMaxAreas> MarkerX;
    std::array<int32_t, kMaxAreas> MarkerY;
    int32_t TransportArmsIndex;  // first arms row of kind 21 (transport ship); -1 if none
};

// The one set of tables the game plays on.
extern TWorldTables WorldTables;
extern std::array<TAreaRec, kMaxAreas>& AreaTable;
extern std::array<TCampRec, kMaxCamps>& CampTable;
extern std::array<TInstRec, kMaxInstTypes>& InstTypeTable;
extern std::array<TArmsRec, kMaxArms>& ArmsTable;
extern int32_t& AreaCount;
extern int32_t& CampCount;
extern int32_t& InstTypeCount;
extern int32_t& ArmsCount;
extern TDistanceMatrix& LandDistance;
extern TDistanceMatrix& AirDistance;
extern int32_t& TransportArmsIndex;

// Fixed numbers of the scenario: the areas in play for the victory test and the
// production bonus (not AreaCount), the first area of the theatre, the start date
// and the cold-season month.
constexpr int kAreasInPlay = 113;
constexpr int kTheatreFirstArea = 79;
constexpr int kScenarioStartYear = 1940;
constexpr int kScenarioStartMonth = 9;
constexpr int kScenarioStartDay = 22;
constexpr int kColdSeasonMonth = 11;

// Running unit id, kept in the save data; the cold-wave strength (0 none, 1 or 2).
extern int32_t NextButaiId;
extern int32_t ColdWave;

// Lookups by exact, case-sensitive name: the first index below the count whose key
// equals `name`, or -1. They go through name indexes that are rebuilt when the
// tables are replaced and repair themselves when a lookup meets a changed name.
// Code that renames a record (or fills a table wholesale) calls
// NoteWorldNamesChanged(), so that a rename that creates an earlier duplicate is
// seen too.
int FindArea(std::string_view name);
int FindCamp(std::string_view name);
int FindInstType(std::string_view name);
int FindArms(std::string_view name);
void NoteWorldNamesChanged();

// Safe access by index: nullptr outside 0..count-1.
TAreaRec* AreaRecAt(int index);
TCampRec* CampRecAt(int index);
TInstRec* InstTypeRecAt(int index);
TArmsRec* ArmsRecAt(int index);

// Neighbour lookups of an area record (counts are clamped to the 13 entries).
int NeighbourValue(const TAreaRec& area, int otherIndex);
int NeighbourSlot(const TAreaRec& area, std::string_view name);
bool IsNeighbour(const TAreaRec& area, std::string_view name);
// The used neighbour count, clamped to 0..13.
int UsedNeighbourCount(const TAreaRec& area);

#pragma once
// The world data files: AreaInfo.dat and AreaData.csv written from the laid-out map,
// and the hand-written camp, installation, arms and unit tables checked against it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/campaign/campaign_map.h"

namespace campaign {

extern const char* const kClimateCodes[21];

// AreaInfo.dat: 200 area records (the areas of the map, then zeroed records).
std::vector<uint8_t> BuildAreaInfo(const WorldMap& map);
// AreaData.csv in UTF-8 with LF line ends (converted when written).
std::string BuildAreaData(const WorldMap& map);

// The four hand-written tables, UTF-8, keyed by file name ("CampData.csv" …).
using TableTexts = std::map<std::string, std::string>;

// Checks the tables against each other and against the map, as the world loader
// will read them; every fault found is appended to `problems`.
void CheckTables(const WorldMap& map, const TableTexts& tables, std::vector<std::string>& problems);

// Camp name -> colour value (0xBBGGRR), from #CAMPINFO.
std::map<std::string, uint32_t> CampColours(const std::string& camp_data);

}  // namespace campaign

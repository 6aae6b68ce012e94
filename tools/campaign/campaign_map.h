#pragma once
// The campaign world laid out on the map: every area becomes a region of pixels grown
// from its seeds over the land mask, and everything the data files and the map
// pictures need is derived from those regions (neighbours, ports, paint points,
// markers, arrows, distances), so that data and pictures cannot disagree.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/campaign/campaign_sources.h"
#include "world/records.h"
#include "world/tables.h"

namespace campaign {

constexpr int kMapWidth = 1840;
constexpr int kMapHeight = 1130;
constexpr int kMiniWidth = 768;
constexpr int kMiniHeight = 535;
// The land connections an area may list: the record's list less its closing "-1".
constexpr int kMaxLandConnect = kLandConnectCount - 1;
constexpr int kUnreachable = 9999;

// Points where the map colouring fills a second region of a fixed area; the index map
// keeps them on a border so that they fill nothing.
struct FixedFillPoint {
    int area;
    int x;
    int y;
};
inline constexpr FixedFillPoint kFixedFillPoints[] = {
    {86, 1627, 42}, {138, 735, 422}, {124, 442, 594}, {169, 1578, 595}};

struct MapPoint {
    int x = -1;
    int y = -1;
};

struct Arrow {
    int x = 0;  // top-left of the 32 × 32 arrow picture
    int y = 0;
    int picture = 6;  // 1..9 as on a numeric keypad
};

struct AreaLayout {
    int index = 0;
    AreaKind kind = AreaKind::Land;
    std::string name;
    std::string owner;
    std::string climate;
    bool cold = false;
    std::vector<std::string> slots;  // five "type:own name" entries, "-1" when empty

    std::vector<int> neighbours;  // ordered as the record lists them
    int island_links = 0;         // leading sea entries of an island
    int sea_last = -1;            // last entry the sea rules consider
    int port_sea = -1;            // the sea zone in front of the port, or -1
    std::vector<Arrow> arrows;    // one per neighbour
    std::vector<int> land_connect;

    MapPoint paint;                                        // index map paint point
    MapPoint mini;                                         // mini map paint point
    MapPoint port_mark;                                    // top-left of the port mark, or -1
    int box_x0 = 0, box_y0 = 0, box_x1 = -1, box_y1 = -1;  // bounding box of the region
    int pixels = 0;
};

struct WorldMap {
    std::vector<uint8_t> land;    // kMapWidth × kMapHeight, 1 = land
    std::vector<int16_t> label;   // area index of every pixel, -1 = none
    std::vector<uint8_t> border;  // 1 = border pixel between regions
    std::vector<int16_t> mini_label;
    std::vector<uint8_t> mini_border;
    std::vector<AreaLayout> areas;
    std::vector<std::vector<int>> distance;  // hop counts over the neighbour graph

    int Label(int x, int y) const {
        if (x < 0 || y < 0 || x >= kMapWidth || y >= kMapHeight) return -1;
        return label[static_cast<size_t>(y) * kMapWidth + x];
    }
    bool Interior(int x, int y) const {
        if (x < 0 || y < 0 || x >= kMapWidth || y >= kMapHeight) return false;
        const size_t i = static_cast<size_t>(y) * kMapWidth + x;
        return label[i] >= 0 && !border[i];
    }
    bool MiniInterior(int x, int y) const {
        if (x < 0 || y < 0 || x >= kMiniWidth || y >= kMiniHeight) return false;
        const size_t i = static_cast<size_t>(y) * kMiniWidth + x;
        return mini_label[i] >= 0 && !mini_border[i];
    }
};

// Builds the world map. `problems` receives every inconsistency found (a seed in the
// sea, a region that falls apart, a sea zone without coast, too many ports on one
// sea zone …); the build is usable only when it stays empty.
void BuildWorldMap(const WorldSources& sources, WorldMap& map, std::vector<std::string>& problems);

}  // namespace campaign

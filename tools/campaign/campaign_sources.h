#pragma once
// The readable sources of the campaign world: the coarse land mask (coast.txt) and the
// table of areas with their seeds, owners and installations (areas.txt). All text here
// is UTF-8; conversion to Shift-JIS happens when files are written.

#include <string>
#include <vector>

namespace campaign {

struct GeoPoint {
    double lon = 0;
    double lat = 0;
};

struct LandShape {
    enum class Kind { Land, Water, Isle };
    Kind kind = Kind::Land;
    std::string name;
    std::vector<GeoPoint> points;  // polygon, or the isle's centre
    int isle_radius = 0;           // pixels, isles only
};

enum class AreaKind { Reserve, Sea, Land, Island };

struct AreaSource {
    AreaKind kind = AreaKind::Land;
    std::string name;
    std::string owner;  // camp name; sea zones and the reserve belong to the neutral camp
    std::string climate;
    std::vector<std::string> installations;  // types of slots 1..4 (islands: port added)
    std::vector<GeoPoint> seeds;
    bool cold = false;
    double weight = 1.0;  // growth speed of the region
    int line = 0;         // source line, for messages
};

struct WorldSources {
    std::vector<LandShape> shapes;
    std::vector<AreaSource> areas;
};

// Reads coast.txt and areas.txt from `dir`. Returns false with a message naming the
// file and line of the first fault.
bool LoadWorldSources(const std::string& dir, WorldSources& out, std::string& error);

// Reads a whole file; false when it cannot be read.
bool ReadFile(const std::string& path, std::string& out);

// Splits at runs of blanks (spaces and tabs).
std::vector<std::string> SplitBlanks(const std::string& line);
std::vector<std::string> SplitChar(const std::string& text, char sep);

}  // namespace campaign

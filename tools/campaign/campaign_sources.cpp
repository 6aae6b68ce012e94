/*
 * Reads the coast table and then the area table into one WorldSources, line by line, and stops at
 * the first fault. Both loaders split the text into lines, skip blank lines and lines that start
 * with '#', and cut the rest at blanks. After a failure the result holds whatever was read up to
 * that point, so it should be used only when the load returned true.
 */
#include "tools/campaign/campaign_sources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace campaign {

bool ReadFile(const std::string& path, std::string& out) {
    // Binary mode keeps line ends as they are in the file, so the callers have to deal with a CR
    // themselves.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// Never returns an empty field, and counts a CR as a blank: "a  b\r" gives "a" and "b".
std::vector<std::string> SplitBlanks(const std::string& line) {
    std::vector<std::string> fields;
    std::string current;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!current.empty()) fields.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) fields.push_back(current);
    return fields;
}

// Unlike SplitBlanks this keeps empty parts: "a,,b" gives "a", "" and "b". Even an empty text
// gives one empty part, so the result always has a first element.
std::vector<std::string> SplitChar(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

namespace {

// A final line end leaves one empty last line, which the loaders skip. Blank lines are kept, so
// index plus one is the line number.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines = SplitChar(text, '\n');
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    return lines;
}

bool ParseNumber(const std::string& text, double& value) {
    // Without this test an empty text would pass, because strtod would stop at the start, which is
    // also the end.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "12x" is refused rather than read as 12.
    return end == text.c_str() + text.size();
}

// "139.5,35" gives lon 139.5 and lat 35. When the second number is bad, lon has already been
// overwritten, so use the point only after a true result.
bool ParsePoint(const std::string& text, GeoPoint& point) {
    std::vector<std::string> parts = SplitChar(text, ',');
    return parts.size() == 2 && ParseNumber(parts[0], point.lon) &&
           ParseNumber(parts[1], point.lat);
}

std::string Where(const std::string& file, int line) {
    return file + ":" + std::to_string(line) + ": ";
}

bool LoadCoast(const std::string& path, WorldSources& out, std::string& error) {
    std::string text;
    if (!ReadFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<std::string> lines = Lines(text);
    // The land or water shape that indented point lines are added to; null before the first shape
    // and after an isle.
    LandShape* open = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = SplitBlanks(line);
        if (fields.empty()) continue;
        const int number = static_cast<int>(i) + 1;
        // Indentation decides the meaning of a line: an indented one continues the open shape, any
        // other starts a new shape.
        bool continuation = line[0] == ' ' || line[0] == '\t';
        if (continuation) {
            if (open == nullptr) {
                error = Where(path, number) + "points outside a shape";
                return false;
            }
            for (const std::string& field : fields) {
                GeoPoint p;
                if (!ParsePoint(field, p)) {
                    error = Where(path, number) + "bad point \"" + field + "\"";
                    return false;
                }
                open->points.push_back(p);
            }
            continue;
        }
        LandShape shape;
        if (fields[0] == "land" || fields[0] == "water") {
            if (fields.size() != 2) {
                error = Where(path, number) + "expected: land|water NAME";
                return false;
            }
            shape.kind = fields[0] == "land" ? LandShape::Kind::Land : LandShape::Kind::Water;
            shape.name = fields[1];
            out.shapes.push_back(shape);
            // Points into the vector, whose elements may move on the next push_back; it is
            // therefore set anew or cleared after each one.
            open = &out.shapes.back();
        } else if (fields[0] == "isle") {
            GeoPoint p;
            double radius = 0;
            // The field count is tested first, since the later tests index fields 2 and 3. The
            // radius must be at least 2, and its fraction is cut off when it is stored: 2.9
            // becomes 2.
            if (fields.size() != 4 || !ParsePoint(fields[2], p) ||
                !ParseNumber(fields[3], radius) || radius < 2) {
                error = Where(path, number) + "expected: isle NAME LON,LAT RADIUS";
                return false;
            }
            shape.kind = LandShape::Kind::Isle;
            shape.name = fields[1];
            shape.points.push_back(p);
            shape.isle_radius = static_cast<int>(radius);
            out.shapes.push_back(shape);
            // An isle is complete on its own line, so indented points after it are a fault.
            open = nullptr;
        } else {
            error = Where(path, number) + "unknown shape \"" + fields[0] + "\"";
            return false;
        }
    }
    // The points of a polygon may span several lines, so their number can be checked only once the
    // whole file has been read.
    for (const LandShape& shape : out.shapes) {
        if (shape.kind != LandShape::Kind::Isle && shape.points.size() < 3) {
            error = path + ": shape " + shape.name + " has fewer than three points";
            return false;
        }
    }
    return true;
}

// Takes the fixed columns first, which depend on the kind, and leaves `next` at the first free
// field. The free fields, which are seeds, "cold" and "w=", may then come in any order.
bool LoadAreas(const std::string& path, WorldSources& out, std::string& error) {
    std::string text;
    if (!ReadFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = SplitBlanks(line);
        if (f.empty()) continue;
        const int number = static_cast<int>(i) + 1;
        AreaSource area;
        area.line = number;
        size_t next = 0;
        if (f[0] == "reserve" && f.size() == 3) {
            area.kind = AreaKind::Reserve;
            area.name = f[1];
            area.climate = f[2];
            // Nothing may follow the two columns of a reserve line, so the loop over free fields
            // has nothing to do.
            next = f.size();
        } else if (f[0] == "sea" && f.size() >= 4) {
            area.kind = AreaKind::Sea;
            area.name = f[1];
            area.climate = f[2];
            next = 3;
        } else if ((f[0] == "land" || f[0] == "island") && f.size() >= 6) {
            area.kind = f[0] == "land" ? AreaKind::Land : AreaKind::Island;
            area.name = f[1];
            area.owner = f[2];
            area.climate = f[3];
            // A single "-" stands for no installations and leaves the list empty.
            if (f[4] != "-") area.installations = SplitChar(f[4], ',');
            next = 5;
        } else {
            error = Where(path, number) + "malformed area line";
            return false;
        }
        for (; next < f.size(); ++next) {
            GeoPoint p;
            // A branch with an empty body follows for "w=": ParseNumber has already stored the
            // weight in its condition. A weight of zero or less fails there and is reported as a
            // bad field.
            if (ParsePoint(f[next], p)) {
                area.seeds.push_back(p);
            } else if (f[next] == "cold") {
                area.cold = true;
            } else if (f[next].rfind("w=", 0) == 0 && ParseNumber(f[next].substr(2), area.weight) &&
                       area.weight > 0) {
            } else {
                error = Where(path, number) + "bad field \"" + f[next] + "\"";
                return false;
            }
        }
        // The field counts above do not ensure a seed: a sea line whose fourth field is "cold"
        // gets this far without one.
        if (area.kind != AreaKind::Reserve && area.seeds.empty()) {
            error = Where(path, number) + "area " + area.name + " has no seed";
            return false;
        }
        out.areas.push_back(area);
    }
    return true;
}

}  // namespace

bool LoadWorldSources(const std::string& dir, WorldSources& out, std::string& error) {
    // Cleared first because both loaders append. The areas are not read when the coast has failed,
    // so `error` tells of the first fault.
    out = WorldSources{};
    return LoadCoast(dir + "/coast.txt", out, error) && LoadAreas(dir + "/areas.txt", out, error);
}

}  // namespace campaign

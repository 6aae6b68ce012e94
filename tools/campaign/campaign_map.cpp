/*
 * Builds the complete world map from polygons, isles and area seeds: a land mask is drawn, the
 * areas grow over it from their seeds, and the resulting label picture yields borders, neighbour
 * lists, marks, arrows, distances and the mini map. BuildWorldMap clears the map and lets a
 * Builder run its steps in a fixed order, since each step reads what earlier ones stored in the
 * map or in the shared contact table. Areas are identified by their position in the source list,
 * and indices below kTheatreFirstArea are reserved for sea zones. Faults in the sources are
 * appended to the problem list while the build carries on, so one run can report many of them.
 */
#include "tools/campaign/campaign_map.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <tuple>

#include "media/sjis.h"

namespace campaign {

namespace {

// A piecewise linear projection: Europe is drawn larger than the open Atlantic and
// the far north, where few areas lie.
struct Knot {
    double degree;
    double pixel;
};
constexpr Knot kLonKnots[] = {{-82, 0},   {-55, 230}, {-25, 450}, {-12, 560},
                              {32, 1470}, {48, 1680}, {62, 1840}};
// Degrees fall here because north is at the top of the picture; Interpolate accepts either
// direction as long as the knots stay in order.
constexpr Knot kLatKnots[] = {{78, 0}, {68, 130}, {60, 280}, {35, 960}, {24, 1130}};

// Finds the segment holding the degree and interpolates within it. Longitude 10 lies between -12
// and 32, giving 560 + 22 * 910 / 44 = 1015; latitude 50 gives 280 + 10 * 680 / 25 = 552. Degrees
// outside the table extend the first or last segment, so a result may lie off the picture and
// callers must clip or clamp it.
template <size_t N>
double Interpolate(const Knot (&knots)[N], double degree) {
    const bool rising = knots[N - 1].degree > knots[0].degree;
    for (size_t i = 0; i + 1 < N; ++i) {
        const Knot& a = knots[i];
        const Knot& b = knots[i + 1];
        const bool inside = rising ? degree <= b.degree : degree >= b.degree;
        if (inside || i + 2 == N)
            return a.pixel + (degree - a.degree) * (b.pixel - a.pixel) / (b.degree - a.degree);
    }
    return 0;
}

double ProjectX(double lon) {
    return Interpolate(kLonKnots, lon);
}
double ProjectY(double lat) {
    return Interpolate(kLatKnots, lat);
}

// Row-major index shared by the full-size pixel arrays. It checks no range, so callers test x and
// y first.
size_t At(int x, int y) {
    return static_cast<size_t>(y) * kMapWidth + x;
}

// Reserve areas count as sea throughout: they get the neutral owner and must have an index in the
// sea range.
bool IsSea(AreaKind kind) {
    return kind == AreaKind::Sea || kind == AreaKind::Reserve;
}

// Even-odd scanline fill of one polygon.
void FillPolygon(const std::vector<GeoPoint>& geo, uint8_t value, std::vector<uint8_t>& land) {
    std::vector<std::pair<double, double>> pts;
    for (const GeoPoint& p : geo) pts.emplace_back(ProjectX(p.lon), ProjectY(p.lat));
    std::vector<double> xs;
    for (int y = 0; y < kMapHeight; ++y) {
        // Rows are sampled at the pixel centre, and an edge counts when exactly one of its ends
        // lies at or above that line. A vertex shared by two edges is therefore not counted twice,
        // and horizontal edges drop out before they could cause a division by zero.
        const double cy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            auto [x0, y0] = pts[i];
            auto [x1, y1] = pts[(i + 1) % pts.size()];
            if ((y0 <= cy && y1 > cy) || (y1 <= cy && y0 > cy)) {
                xs.push_back(x0 + (cy - y0) * (x1 - x0) / (y1 - y0));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // A pixel is filled when its centre lies between the two crossings: crossings at 10.2
            // and 14.7 fill pixels 10 to 14. The clamps keep polygons that reach past the map
            // inside the array.
            int from = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5)));
            int to = std::min(kMapWidth - 1, static_cast<int>(std::floor(xs[i + 1] - 0.5)));
            for (int x = from; x <= to; ++x) land[At(x, y)] = value;
        }
    }
}

// The radius is in pixels and applied after projection, so an isle is a round disc wherever it
// lies, not stretched by the uneven scale. Radius 0 still marks one pixel.
void FillIsle(const GeoPoint& centre, int radius, std::vector<uint8_t>& land) {
    const int cx = static_cast<int>(std::lround(ProjectX(centre.lon)));
    const int cy = static_cast<int>(std::lround(ProjectY(centre.lat)));
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (x < 0 || y < 0 || x >= kMapWidth || y >= kMapHeight) continue;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) land[At(x, y)] = 1;
        }
    }
}

// Deterministic value noise in [0.6, 1.4], so that borders wander a little.
double Noise(int x, int y) {
    auto hash = [](int gx, int gy) {
        uint32_t h =
            static_cast<uint32_t>(gx) * 374761393u + static_cast<uint32_t>(gy) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    constexpr int cell = 20;
    const int gx = x / cell, gy = y / cell;
    const double fx = static_cast<double>(x % cell) / cell,
                 fy = static_cast<double>(y % cell) / cell;
    const double top = hash(gx, gy) * (1 - fx) + hash(gx + 1, gy) * fx;
    const double bottom = hash(gx, gy + 1) * (1 - fx) + hash(gx + 1, gy + 1) * fx;
    return 0.6 + 0.8 * (top * (1 - fy) + bottom * fy);
}

struct Contact {
    int count = 0;
    long sum_x = 0;
    long sum_y = 0;
    std::vector<MapPoint> pixels;  // pixels of the first area that touch the second
};

// The order matters: (80, 5) gives 5242885 and holds pixels of area 80, while (5, 80) is a
// separate entry with pixels of area 5. Both indices must be non-negative and fit in 16 bits.
// Sorting by key also groups the contacts by their first area.
uint32_t PairKey(int a, int b) {
    return static_cast<uint32_t>(a) << 16 | static_cast<uint32_t>(b);
}

class Builder {
  public:
    Builder(const WorldSources& sources, WorldMap& map, std::vector<std::string>& problems)
        : sources_(sources), map_(map), problems_(problems) {}

    // The order is binding. Contacts need the finished labels, ports and links need the contacts,
    // arrows need the paint points of both ends, and the strait search skips pairs that are
    // already neighbours. The mini map starts from the paint points, and the last check needs them
    // together with the borders.
    void Run() {
        RasteriseLand();
        SetUpAreas();
        GrowRegions();
        MarkBorders();
        FindContacts();
        ChoosePaintPoints();
        LinkNeighbours();
        ChoosePortMarks();
        PlaceArrows();
        FindLandConnections();
        ComputeDistances();
        BuildMiniMap();
        CheckRegions();
    }

  private:
    void Problem(const std::string& text) { problems_.push_back(text); }

    // Three passes make the result independent of the order in the source list. Water cuts lakes
    // and bays out of finished land, and isles come last so that they survive inside such water.
    void RasteriseLand() {
        map_.land.assign(static_cast<size_t>(kMapWidth) * kMapHeight, 0);
        for (const LandShape& shape : sources_.shapes) {
            if (shape.kind == LandShape::Kind::Land) FillPolygon(shape.points, 1, map_.land);
        }
        for (const LandShape& shape : sources_.shapes) {
            if (shape.kind == LandShape::Kind::Water) FillPolygon(shape.points, 0, map_.land);
        }
        for (const LandShape& shape : sources_.shapes) {
            if (shape.kind == LandShape::Kind::Isle)
                FillIsle(shape.points[0], shape.isle_radius, map_.land);
        }
    }

    void SetUpAreas() {
        std::set<std::string> names;
        for (size_t i = 0; i < sources_.areas.size(); ++i) {
            const AreaSource& src = sources_.areas[i];
            AreaLayout area;
            area.index = static_cast<int>(i);
            area.kind = src.kind;
            area.name = src.name;
            area.owner = IsSea(src.kind) ? "中立" : src.owner;
            area.climate = src.climate;
            area.cold = src.cold;
            if (!names.insert(src.name).second) Problem("area name used twice: " + src.name);
            const bool sea = IsSea(src.kind);
            // Both mistakes are caught by the one comparison: a sea zone at or above the limit,
            // and a land area below it. Later steps tell the two apart by index alone.
            if (sea != (area.index < kTheatreFirstArea)) {
                Problem("area " + src.name + " (" + std::to_string(area.index) +
                        "): sea zones must be the areas below 79 and only those");
            }
            if (src.kind == AreaKind::Reserve) {
                area.slots.push_back("海:" + src.name);
            } else if (src.kind == AreaKind::Sea) {
                area.slots.push_back("海:" + src.name);
            } else if (src.kind == AreaKind::Island) {
                area.slots.push_back("島:" + src.name);
                area.slots.push_back("港:" + src.name + "港");
            } else {
                area.slots.push_back("都市:" + src.name);
            }
            for (const std::string& type : src.installations) {
                // An island already received its port in the second slot above, so listing it
                // again would take up another slot.
                if (src.kind == AreaKind::Island && type == "港") continue;
                // Long area names keep the slot text within its 32 bytes.
                std::string entry = type + ":" + src.name + type;
                // The limit counts Shift-JIS bytes, two per full-width character. A ten-character
                // name with 造船所 needs 6 + 1 + 20 + 6 = 33 bytes, so the repeated type is dropped
                // and 27 remain.
                if (Utf8ToSjis(entry).size() > 32) entry = type + ":" + src.name;
                area.slots.push_back(entry);
            }
            // Too many slots are reported but not cut; shorter lists are padded so that there are
            // at least five entries.
            if (area.slots.size() > 5) Problem("area " + src.name + " has more than five slots");
            while (area.slots.size() < 5) area.slots.push_back("-1");
            map_.areas.push_back(area);
        }
    }

    bool HasInstallation(const AreaLayout& area, const std::string& type) const {
        for (const std::string& slot : area.slots) {
            // The colon is part of the comparison, so a type does not match a longer type that
            // merely begins with the same characters.
            if (slot.rfind(type + ":", 0) == 0) return true;
        }
        return false;
    }

    // Dijkstra from every seed at once (integer step costs, so a bucket queue does);
    // land regions grow over land, sea zones over sea.
    void GrowRegions() {
        const size_t n = static_cast<size_t>(kMapWidth) * kMapHeight;
        map_.label.assign(n, -1);
        std::vector<int> cost(n, INT32_MAX);
        std::vector<int16_t> claim(n, -1);
        std::vector<std::vector<int>> buckets(1);
        // A pixel may be queued several times as cheaper routes turn up; only the entry matching
        // its final cost counts. An equal cost does not replace the earlier claim, so if two seeds
        // land on one pixel, the area listed first keeps it.
        auto push = [&](int c, int p, int area) {
            if (c >= cost[p]) return;
            cost[p] = c;
            claim[p] = static_cast<int16_t>(area);
            if (static_cast<size_t>(c) >= buckets.size()) buckets.resize(c + 1);
            buckets[c].push_back(p);
        };
        for (size_t i = 0; i < sources_.areas.size(); ++i) {
            const AreaSource& src = sources_.areas[i];
            const uint8_t want = IsSea(src.kind) ? 0 : 1;
            for (const GeoPoint& seed : src.seeds) {
                int sx = static_cast<int>(std::lround(ProjectX(seed.lon)));
                int sy = static_cast<int>(std::lround(ProjectY(seed.lat)));
                sx = std::clamp(sx, 0, kMapWidth - 1);
                sy = std::clamp(sy, 0, kMapHeight - 1);
                // SnapSeed moves sx and sy onto suitable ground. When it finds none, only this
                // seed is skipped and the other seeds of the area still grow.
                if (!SnapSeed(sx, sy, want)) {
                    Problem("seed of " + src.name + " lies on the wrong ground (line " +
                            std::to_string(src.line) + ")");
                    continue;
                }
                push(0, static_cast<int>(At(sx, sy)), static_cast<int>(i));
            }
        }
        // Step costs of entering each pixel, straight and diagonal, before the weight.
        std::vector<uint8_t> straight(n), diagonal(n);
        // With noise from 0.6 to 1.4 the straight cost runs from 6 to 14 and the diagonal from 8
        // to 20, so both fit a byte. 14.1 is ten times the length of a diagonal step.
        for (size_t i = 0; i < n; ++i) {
            const double noise =
                Noise(static_cast<int>(i % kMapWidth), static_cast<int>(i / kMapWidth));
            straight[i] = static_cast<uint8_t>(std::lround(10.0 * noise));
            diagonal[i] = static_cast<uint8_t>(std::lround(14.1 * noise));
        }
        const int16_t* labels = map_.label.data();
        const uint8_t* land = map_.land.data();
        static const int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
        static const int dy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
        // The bucket number is the cost, so pixels are settled from cheapest to dearest. The size
        // is read again each round because push adds buckets at the end.
        for (size_t c = 0; c < buckets.size(); ++c) {
            for (size_t k = 0; k < buckets[c].size(); ++k) {
                const int p = buckets[c][k];
                // Skips entries left over from a dearer route, and pixels that are already
                // settled.
                if (labels[p] >= 0 || cost[p] != static_cast<int>(c)) continue;
                const int area = claim[p];
                map_.label[p] = static_cast<int16_t>(area);
                const int x = p % kMapWidth, y = p / kMapWidth;
                const uint8_t ground = land[p];
                const double weight = sources_.areas[area].weight;
                for (int d = 0; d < 8; ++d) {
                    const int nx = x + dx[d], ny = y + dy[d];
                    if (nx < 0 || ny < 0 || nx >= kMapWidth || ny >= kMapHeight) continue;
                    const int q = ny * kMapWidth + nx;
                    // Growth stays on the ground it started from. Only the target is tested, so a
                    // diagonal step can pass between two corner-touching pixels; a region joined
                    // that way is still split for the four-way fill in CheckRegions.
                    if (land[q] != ground || labels[q] >= 0) continue;
                    int step = d < 4 ? straight[q] : diagonal[q];
                    // A weight above 1 makes steps cheaper, so the area reaches farther: a step of
                    // 10 costs 5 at weight 2 and 20 at weight 0.5. The weight must be positive.
                    if (weight != 1.0) step = static_cast<int>(step / weight + 0.5);
                    // A step costs at least 1, so nothing is added to the bucket being read and
                    // the settled costs stay final.
                    push(static_cast<int>(c) + std::max(1, step), q, area);
                }
            }
            // Swapping with an empty vector releases the memory of a finished bucket, which
            // clear() need not do.
            std::vector<int>().swap(buckets[c]);
        }
        // Land stays unclaimed when no seed can reach it, for example an isle that has none. Water
        // without a label is accepted and keeps -1.
        int unclaimed_land = 0;
        for (size_t i = 0; i < n; ++i) {
            if (map_.label[i] < 0 && map_.land[i]) ++unclaimed_land;
        }
        if (unclaimed_land > 0) {
            Problem(std::to_string(unclaimed_land) + " land pixels belong to no area");
        }
    }

    // Searches square rings of growing radius, so the seed's own pixel is tried first and a nearer
    // ring wins over a farther one. The limit of 12 pixels allows for small differences between
    // the seed and the drawn coast. The coordinates change only on success.
    bool SnapSeed(int& x, int& y, uint8_t want) const {
        for (int r = 0; r <= 12; ++r) {
            for (int yy = y - r; yy <= y + r; ++yy) {
                for (int xx = x - r; xx <= x + r; ++xx) {
                    if (xx < 0 || yy < 0 || xx >= kMapWidth || yy >= kMapHeight) continue;
                    if (std::max(std::abs(xx - x), std::abs(yy - y)) != r) continue;
                    if (map_.land[At(xx, yy)] == want) {
                        x = xx;
                        y = yy;
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // A pixel is border when one of its eight neighbours has another label, unlabelled ones
    // included, so both sides of a boundary are marked. The picture's edge does not count as a
    // boundary here.
    void MarkBorders() {
        map_.border.assign(map_.label.size(), 0);
        for (int y = 0; y < kMapHeight; ++y) {
            for (int x = 0; x < kMapWidth; ++x) {
                const int l = map_.Label(x, y);
                if (l < 0) continue;
                bool edge = false;
                for (int yy = y - 1; yy <= y + 1 && !edge; ++yy) {
                    for (int xx = x - 1; xx <= x + 1; ++xx) {
                        if (xx < 0 || yy < 0 || xx >= kMapWidth || yy >= kMapHeight) continue;
                        if (map_.Label(xx, yy) != l) {
                            edge = true;
                            break;
                        }
                    }
                }
                map_.border[At(x, y)] = edge ? 1 : 0;
            }
        }
        // Keep the fixed second-fill points of the colouring on a border.
        for (const FixedFillPoint& f : kFixedFillPoints) {
            // A whole 3 × 3 block is marked around each point. This comes before the paint points
            // are chosen, which keeps them off these pixels.
            for (int y = f.y - 1; y <= f.y + 1; ++y) {
                for (int x = f.x - 1; x <= f.x + 1; ++x) {
                    if (x >= 0 && y >= 0 && x < kMapWidth && y < kMapHeight)
                        map_.border[At(x, y)] = 1;
                }
            }
        }
    }

    // Pixels of one region that touch another region, per ordered pair.
    void FindContacts() {
        for (int y = 0; y < kMapHeight; ++y) {
            for (int x = 0; x < kMapWidth; ++x) {
                const int a = map_.Label(x, y);
                if (a < 0) continue;
                AreaLayout& area = map_.areas[a];
                ++area.pixels;
                // A negative box_x1 means that no pixel of the area has been seen yet, so the
                // first one sets all four sides.
                if (area.box_x1 < 0) {
                    area.box_x0 = area.box_x1 = x;
                    area.box_y0 = area.box_y1 = y;
                } else {
                    area.box_x0 = std::min(area.box_x0, x);
                    area.box_x1 = std::max(area.box_x1, x);
                    area.box_y0 = std::min(area.box_y0, y);
                    area.box_y1 = std::max(area.box_y1, y);
                }
                static const int dx[4] = {1, -1, 0, 0};
                static const int dy[4] = {0, 0, 1, -1};
                int seen[4];
                int seen_count = 0;
                for (int k = 0; k < 4; ++k) {
                    const int b = map_.Label(x + dx[k], y + dy[k]);
                    // A corner pixel can touch the same area on two sides; the list of areas
                    // already seen makes it count once per area. The contact length is thus a
                    // number of pixels, not of edges.
                    if (b < 0 || b == a ||
                        std::find(seen, seen + seen_count, b) != seen + seen_count)
                        continue;
                    seen[seen_count++] = b;
                    Contact& c = contacts_[PairKey(a, b)];
                    ++c.count;
                    c.sum_x += x;
                    c.sum_y += y;
                    c.pixels.push_back({x, y});
                }
            }
        }
    }

    // Counts the pixels on a's side only, so swapping the arguments can give a slightly different
    // length. Areas that do not touch give 0.
    int ContactCount(int a, int b) const {
        auto it = contacts_.find(PairKey(a, b));
        return it == contacts_.end() ? 0 : it->second.count;
    }

    // The interior pixel farthest from the region's edge (chamfer distance).
    void ChoosePaintPoints() {
        const size_t n = map_.label.size();
        std::vector<int> dist(n, 0);
        constexpr int kFar = 1 << 20;
        // Border and unlabelled pixels are the zero points from which distance is measured; the
        // others start far away and are lowered by the two sweeps.
        for (size_t i = 0; i < n; ++i) dist[i] = (map_.label[i] >= 0 && !map_.border[i]) ? kFar : 0;
        auto relax = [&](int x, int y, int nx, int ny, int step) {
            if (nx < 0 || ny < 0 || nx >= kMapWidth || ny >= kMapHeight) return;
            int& d = dist[At(x, y)];
            d = std::min(d, dist[At(nx, ny)] + step);
        };
        // The first sweep carries distances from above and the left, the second from below and the
        // right; both are needed to see the edges on all sides. A straight step counts 3 and a
        // diagonal one 4, so three straight steps and one diagonal make 13. The scan direction
        // matters because each pixel relies on neighbours already updated in the same sweep.
        for (int y = 0; y < kMapHeight; ++y) {
            for (int x = 0; x < kMapWidth; ++x) {
                if (dist[At(x, y)] == 0) continue;
                relax(x, y, x - 1, y, 3);
                relax(x, y, x, y - 1, 3);
                relax(x, y, x - 1, y - 1, 4);
                relax(x, y, x + 1, y - 1, 4);
            }
        }
        for (int y = kMapHeight - 1; y >= 0; --y) {
            for (int x = kMapWidth - 1; x >= 0; --x) {
                if (dist[At(x, y)] == 0) continue;
                relax(x, y, x + 1, y, 3);
                relax(x, y, x, y + 1, 3);
                relax(x, y, x + 1, y + 1, 4);
                relax(x, y, x - 1, y + 1, 4);
            }
        }
        std::vector<int> best(map_.areas.size(), 0);
        for (int y = 0; y < kMapHeight; ++y) {
            for (int x = 0; x < kMapWidth; ++x) {
                const int a = map_.Label(x, y);
                if (a < 0) continue;
                // Images edges count as edges too, so that names stay on the map.
                const int d = std::min({dist[At(x, y)], 3 * (x + 1), 3 * (y + 1),
                                        3 * (kMapWidth - x), 3 * (kMapHeight - y)});
                // The strict comparison keeps the first of several equal pixels in reading order.
                // An area made only of border pixels never exceeds 0, so its paint point stays
                // unset and is reported below.
                if (d > best[a]) {
                    best[a] = d;
                    map_.areas[a].paint = {x, y};
                }
            }
        }
        for (AreaLayout& area : map_.areas) {
            if (area.kind == AreaKind::Reserve) continue;
            if (area.paint.x < 0) Problem("area " + area.name + " has no interior on the map");
        }
    }

    void LinkNeighbours() {
        const int count = static_cast<int>(map_.areas.size());
        // Candidate links with their contact length.
        std::vector<std::vector<std::pair<int, int>>> same(count);   // land-land or sea-sea
        // Filled from the land side only. The sea's side is built later in sea_links, because a
        // sea zone lists just the coasts whose port or island was assigned to it.
        std::vector<std::vector<std::pair<int, int>>> coast(count);  // land/island -> sea
        for (const auto& [key, contact] : contacts_) {
            const int a = static_cast<int>(key >> 16), b = static_cast<int>(key & 0xFFFF);
            // Contacts of one or two pixels are treated as accidental touches and give no link.
            if (contact.count < 3) continue;
            const bool sea_a = IsSea(map_.areas[a].kind), sea_b = IsSea(map_.areas[b].kind);
            if (sea_a == sea_b) {
                same[a].emplace_back(contact.count, b);
            } else if (!sea_a) {
                coast[a].emplace_back(contact.count, b);
            }
        }
        // The longest contact comes first and equal lengths are ordered by index, so the choices
        // below do not depend on chance.
        auto by_length = [](std::vector<std::pair<int, int>>& list) {
            std::sort(list.begin(), list.end(), [](const auto& l, const auto& r) {
                return l.first != r.first ? l.first > r.first : l.second < r.second;
            });
        };
        for (auto& list : same) by_length(list);
        for (auto& list : coast) by_length(list);

        // Ports and island links fill the free slots 1..4 of their sea zone.
        std::vector<int> shares(count, 0);
        std::vector<std::vector<int>> sea_links(count);  // non-sea areas listed by a sea zone
        // Islands are served before land ports and so have first claim on the four shares of a
        // zone. An island is linked to each sea it touches, but uses up a share only in the zone
        // placed last in its list.
        for (AreaLayout& area : map_.areas) {
            if (area.kind != AreaKind::Island) continue;
            if (coast[area.index].empty()) {
                Problem("island " + area.name + " touches no sea zone");
                continue;
            }
            int last = -1;
            for (auto& [length, sea] : coast[area.index]) {
                if (shares[sea] < 4) {
                    last = sea;
                    break;
                }
            }
            if (last < 0) {
                Problem("island " + area.name + ": every sea zone around it is full");
                last = coast[area.index][0].second;
            }
            ++shares[last];
            // The sharing zone is held back and added at the end, where ChoosePortMarks looks for
            // it. With coasts 12, 7 and 9 in order of length and zone 12 full, the list becomes
            // 12, 9, 7.
            for (auto& [length, sea] : coast[area.index]) {
                if (sea != last) area.neighbours.push_back(sea);
            }
            area.neighbours.push_back(last);
            area.island_links = static_cast<int>(area.neighbours.size());
            for (int sea : area.neighbours) sea_links[sea].push_back(area.index);
        }
        // Land ports: areas with the fewest choices pick first.
        std::vector<int> ports;
        for (AreaLayout& area : map_.areas) {
            if (area.kind != AreaKind::Land) continue;
            const bool shared_port = HasInstallation(area, "港");
            const bool any_port = shared_port || HasInstallation(area, "造船所");
            if (!any_port) continue;
            // アメリカ is the one area allowed a shipyard without a port; further down it also takes a
            // port sea without using a share.
            if (!shared_port && area.name != "アメリカ") {
                Problem("area " + area.name + " has a shipyard but no port to share");
            }
            if (coast[area.index].empty()) {
                Problem("area " + area.name + " has a port but no coast");
                continue;
            }
            ports.push_back(area.index);
        }
        // An area with a single coast would be left without a port if areas with several coasts
        // had already filled that zone. The stable sort keeps index order among equals.
        std::stable_sort(ports.begin(), ports.end(),
                         [&](int a, int b) { return coast[a].size() < coast[b].size(); });
        for (int a : ports) {
            AreaLayout& area = map_.areas[a];
            const bool shares_slot = area.name != "アメリカ";
            int chosen = -1;
            // Takes the longest coast whose zone still has a share free.
            for (auto& [length, sea] : coast[a]) {
                if (!shares_slot || shares[sea] < 4) {
                    chosen = sea;
                    break;
                }
            }
            if (chosen < 0) {
                Problem("area " + area.name + ": every sea zone at its coast is full");
                continue;
            }
            if (shares_slot) ++shares[chosen];
            area.port_sea = chosen;
            // Each assigned port_sea has a matching entry in sea_links; the transfer below relies
            // on finding it there.
            sea_links[chosen].push_back(a);
        }
        // A sea zone without any coast of its own takes over the port of a neighbouring
        // coast whose sea zone keeps another link: then it lists a coast last, which
        // the port sharing of the world set-up expects of every area.
        for (AreaLayout& sea : map_.areas) {
            if (sea.kind != AreaKind::Sea || !sea_links[sea.index].empty() ||
                shares[sea.index] >= 4)
                continue;
            // Starting at 7 means that a port moves only to a zone it touches with at least eight
            // pixels.
            int best = -1, best_length = 7;
            for (int a : ports) {
                const AreaLayout& area = map_.areas[a];
                // The zone giving up the port must have at least two links, or the move would
                // merely leave that one empty instead. アメリカ is passed over because it holds no
                // share that could be moved.
                if (area.name == "アメリカ" || area.port_sea < 0 ||
                    sea_links[area.port_sea].size() < 2)
                    continue;
                const int length = ContactCount(a, sea.index);
                if (length > best_length) {
                    best_length = length;
                    best = a;
                }
            }
            if (best < 0) continue;
            AreaLayout& area = map_.areas[best];
            auto& old_links = sea_links[area.port_sea];
            // List entry, share count and port_sea change together, so that both zones stay
            // consistent for the next zone examined.
            old_links.erase(std::find(old_links.begin(), old_links.end(), best));
            --shares[area.port_sea];
            area.port_sea = sea.index;
            sea_links[sea.index].push_back(best);
            ++shares[sea.index];
        }
        // Sea-sea and land-land links, thinned to the record's thirteen entries.
        std::vector<std::set<int>> links(count);
        for (int a = 0; a < count; ++a) {
            for (auto& [length, b] : same[a]) links[a].insert(b);
        }
        // Entries for ports and islands are set aside first, as they must not be thinned out: a
        // sea zone with three such links keeps room for ten other seas when the record holds
        // thirteen.
        auto room = [&](int a) {
            const AreaLayout& area = map_.areas[a];
            if (IsSea(area.kind)) return kNeighbourCount - static_cast<int>(sea_links[a].size());
            return kNeighbourCount - (area.port_sea >= 0 ? 1 : 0);
        };
        for (int a = 0; a < count; ++a) {
            // Drops the shortest contact until the list fits; among equals the lowest index goes.
            // The link is removed from both ends, so that no area lists a neighbour that has
            // dropped it.
            while (static_cast<int>(links[a].size()) > room(a)) {
                int weakest = -1, weakest_length = 1 << 30;
                for (int b : links[a]) {
                    const int length = ContactCount(a, b);
                    if (length < weakest_length) {
                        weakest_length = length;
                        weakest = b;
                    }
                }
                links[a].erase(weakest);
                links[weakest].erase(a);
            }
        }
        for (AreaLayout& area : map_.areas) {
            const int a = area.index;
            if (area.kind == AreaKind::Island || area.kind == AreaKind::Reserve) continue;
            // Going through the sorted candidates instead of the set keeps the longest contact
            // first in the final list.
            for (auto& [length, b] : same[a]) {
                if (links[a].count(b)) area.neighbours.push_back(b);
            }
            if (IsSea(area.kind)) {
                // In a sea zone the coasts follow after sea_last: five seas and three coasts give
                // sea_last 4 and eight entries. Without a sea neighbour it is -1.
                area.sea_last = static_cast<int>(area.neighbours.size()) - 1;
                for (int b : sea_links[a]) area.neighbours.push_back(b);
            } else {
                // For land the port's sea is the last entry, and sea_last points at the end of the
                // list: four land neighbours and a port also give 4.
                if (area.port_sea >= 0) area.neighbours.push_back(area.port_sea);
                area.sea_last = static_cast<int>(area.neighbours.size()) - 1;
            }
            if (area.neighbours.empty()) Problem("area " + area.name + " has no neighbour");
        }
        for (AreaLayout& area : map_.areas) {
            if (area.kind == AreaKind::Island)
                area.sea_last = static_cast<int>(area.neighbours.size()) - 1;
            if (static_cast<int>(area.neighbours.size()) > kNeighbourCount) {
                Problem("area " + area.name + " has more than 13 neighbours");
            }
        }
    }

    void ChoosePortMarks() {
        for (AreaLayout& area : map_.areas) {
            if (area.kind == AreaKind::Reserve || IsSea(area.kind)) continue;
            // Both cases name the zone in which the area takes its port: for an island it is the
            // last neighbour, as arranged in LinkNeighbours.
            const int sea = area.kind == AreaKind::Island ? area.neighbours.back() : area.port_sea;
            if (sea < 0) continue;
            auto it = contacts_.find(PairKey(area.index, sea));
            if (it == contacts_.end()) continue;
            MapPoint p = NearestContact(it->second);
            // The stored point lies 8 pixels left of and above the chosen shore pixel.
            area.port_mark = {p.x - 8, p.y - 8};
        }
    }

    // The contact pixel of a with b nearest to the contact's centroid.
    static MapPoint NearestContact(const Contact& c) {
        const double cx = static_cast<double>(c.sum_x) / c.count;
        const double cy = static_cast<double>(c.sum_y) / c.count;
        MapPoint best;
        double best_d = 1e300;
        for (const MapPoint& p : c.pixels) {
            const double d = (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy);
            if (d < best_d) {
                best_d = d;
                best = p;
            }
        }
        return best;
    }

    void PlaceArrows() {
        for (AreaLayout& area : map_.areas) {
            // One arrow is added per neighbour in the same order, so arrows[i] belongs to
            // neighbours[i]; a later change to one list must be made in the other.
            for (int b : area.neighbours) {
                const AreaLayout& other = map_.areas[b];
                MapPoint at = area.paint;
                auto it = contacts_.find(PairKey(area.index, b));
                if (it != contacts_.end()) at = NearestContact(it->second);
                // Step back from the border towards the area's own paint point.
                const double vx = area.paint.x - at.x, vy = area.paint.y - at.y;
                const double len = std::sqrt(vx * vx + vy * vy);
                if (len > 1) {
                    // Moves half the way to the paint point, but at most 14 pixels: a distance of
                    // 10 gives 5 and a distance of 40 gives 14. This keeps the arrow of a small
                    // area from overshooting its middle.
                    const double back = std::min(len * 0.5, 14.0);
                    at.x += static_cast<int>(std::lround(vx / len * back));
                    at.y += static_cast<int>(std::lround(vy / len * back));
                }
                const double dir_x = other.paint.x - area.paint.x;
                const double dir_y = area.paint.y - other.paint.y;  // up is positive
                const double angle = std::atan2(dir_y, dir_x) * 180.0 / 3.14159265358979;
                // The values are the digits of a numeric keypad, listed anticlockwise from east to
                // match the sectors.
                static const int kPad[8] = {6, 9, 8, 7, 4, 1, 2, 3};  // E, NE, N, NW, W, SW, S, SE
                // Adding 22.5 centres each sector on its direction, and 360 keeps the value
                // positive for the cast and the remainder. North is 90 degrees: 472.5 / 45 = 10.5,
                // so 10 % 8 = 2 and the digit is 8.
                int sector = static_cast<int>(std::floor((angle + 22.5 + 360.0) / 45.0)) % 8;
                area.arrows.push_back({at.x - 16, at.y - 16, kPad[sector]});
            }
        }
    }

    // Land areas facing each other across a narrow strait.
    void FindLandConnections() {
        const size_t n = map_.label.size();
        std::vector<int16_t> nearest(n, -1);
        std::vector<int> dist(n, -1);
        std::deque<int> queue;
        for (size_t i = 0; i < n; ++i) {
            const int l = map_.label[i];
            if (l >= kTheatreFirstArea) {
                nearest[i] = static_cast<int16_t>(l);
                dist[i] = 0;
                queue.push_back(static_cast<int>(i));
            }
        }
        constexpr int kStrait = 16;
        while (!queue.empty()) {
            const int p = queue.front();
            queue.pop_front();
            if (dist[p] >= kStrait) continue;
            const int x = p % kMapWidth, y = p / kMapWidth;
            static const int dx[4] = {1, -1, 0, 0};
            static const int dy[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= kMapWidth || ny >= kMapHeight) continue;
                const int q = static_cast<int>(At(nx, ny));
                // Spreads through water only, so another piece of land blocks the way. A pixel
                // keeps the first shore that reached it, which is a nearest one.
                if (dist[q] >= 0 || map_.land[q]) continue;
                dist[q] = dist[p] + 1;
                nearest[q] = nearest[p];
                queue.push_back(q);
            }
        }
        std::map<uint32_t, int> gaps;
        for (int y = 0; y < kMapHeight; ++y) {
            // Looking right and down is enough to meet each pair of adjoining pixels once.
            for (int x = 0; x + 1 < kMapWidth; ++x) {
                for (int k = 0; k < 2; ++k) {
                    const int nx = x + (k == 0 ? 1 : 0), ny = y + (k == 1 ? 1 : 0);
                    if (ny >= kMapHeight) continue;
                    const size_t p = At(x, y), q = At(nx, ny);
                    if (dist[p] < 0 || dist[q] < 0 || nearest[p] == nearest[q]) continue;
                    if (map_.land[p] && map_.land[q]) continue;  // touching on land: neighbours
                    const int a = std::min(nearest[p], nearest[q]),
                              b = std::max(nearest[p], nearest[q]);
                    // Counts the steps from shore to shore: with five water pixels in between, the
                    // fronts meet at distances 3 and 2, and the gap is 3 + 2 + 1 = 6.
                    const int gap = dist[p] + dist[q] + 1;
                    auto [it, fresh] = gaps.emplace(PairKey(a, b), gap);
                    if (!fresh) it->second = std::min(it->second, gap);
                }
            }
        }
        std::vector<std::vector<std::pair<int, int>>> found(map_.areas.size());
        for (const auto& [key, gap] : gaps) {
            const int a = static_cast<int>(key >> 16), b = static_cast<int>(key & 0xFFFF);
            // Each front may run 16 steps on its own, so the sum has to be tested again. A
            // straight strait of up to 15 water pixels passes.
            if (gap > kStrait) continue;
            const auto& na = map_.areas[a].neighbours;
            if (std::find(na.begin(), na.end(), b) != na.end()) continue;
            found[a].emplace_back(gap, b);
            found[b].emplace_back(gap, a);
        }
        for (AreaLayout& area : map_.areas) {
            auto& list = found[area.index];
            // The narrowest straits come first and survive the limit. Each list is cut on its own,
            // so a connection kept by one area may be missing from the other.
            std::sort(list.begin(), list.end());
            for (auto& [gap, b] : list) {
                if (static_cast<int>(area.land_connect.size()) < kMaxLandConnect)
                    area.land_connect.push_back(b);
            }
        }
    }

    // Counts moves between areas with one breadth-first search per start. kUnreachable also marks
    // areas not yet visited. Only the neighbour lists are followed, so strait connections do not
    // shorten a route.
    void ComputeDistances() {
        const int count = static_cast<int>(map_.areas.size());
        map_.distance.assign(count, std::vector<int>(count, kUnreachable));
        for (int s = 0; s < count; ++s) {
            std::deque<int> queue{s};
            map_.distance[s][s] = 0;
            while (!queue.empty()) {
                const int a = queue.front();
                queue.pop_front();
                for (int b : map_.areas[a].neighbours) {
                    if (map_.distance[s][b] != kUnreachable) continue;
                    map_.distance[s][b] = map_.distance[s][a] + 1;
                    queue.push_back(b);
                }
            }
        }
        for (int a = kTheatreFirstArea; a < count; ++a) {
            for (int b = kTheatreFirstArea; b < count; ++b) {
                if (map_.distance[a][b] == kUnreachable) {
                    Problem(map_.areas[a].name + " cannot reach " + map_.areas[b].name);
                    // Stops at the first broken pair, since one cut-off area would otherwise
                    // produce a message for nearly each of the others.
                    return;
                }
            }
        }
    }

    void BuildMiniMap() {
        const double scale = static_cast<double>(kMiniWidth) / kMapWidth;
        // One scale serves both axes to keep the shape, and the picture is centred vertically;
        // rows outside it keep the label -1.
        const int top = (kMiniHeight - static_cast<int>(std::lround(kMapHeight * scale))) / 2;
        const size_t n = static_cast<size_t>(kMiniWidth) * kMiniHeight;
        map_.mini_label.assign(n, -1);
        for (int my = 0; my < kMiniHeight; ++my) {
            for (int mx = 0; mx < kMiniWidth; ++mx) {
                const int sx = static_cast<int>((mx + 0.5) / scale);
                const int sy = static_cast<int>((my - top + 0.5) / scale);
                if (sy < 0 || sy >= kMapHeight) continue;
                const int l = map_.Label(sx, sy);
                // Only theatre areas are filled on the mini map.
                map_.mini_label[static_cast<size_t>(my) * kMiniWidth + mx] =
                    static_cast<int16_t>(l >= kTheatreFirstArea ? l : (l >= 0 ? 0 : -1));
            }
        }
        // Every theatre area needs a 2 × 2 interior at its mini map point; small
        // regions get one by force.
        for (AreaLayout& area : map_.areas) {
            if (area.index < kTheatreFirstArea) continue;
            area.mini = {static_cast<int>(std::lround(area.paint.x * scale)),
                         static_cast<int>(std::lround(area.paint.y * scale)) + top};
        }
        // Painting a block for one area can destroy the room of another, so the check is repeated,
        // at most three times. Borders are marked anew at the start of each pass because the
        // labels may have changed.
        for (int pass = 0; pass < 3; ++pass) {
            MarkMiniBorders();
            bool changed = false;
            for (AreaLayout& area : map_.areas) {
                if (area.index < kTheatreFirstArea) continue;
                if (MiniCoreAt(area.mini.x, area.mini.y, area.index)) continue;
                MapPoint found;
                // First looks for existing room within four pixels, which moves the point without
                // altering the picture. A negative found.x means that nothing has been found yet.
                for (int r = 1; r <= 4 && found.x < 0; ++r) {
                    for (int y = area.mini.y - r; y <= area.mini.y + r && found.x < 0; ++y) {
                        for (int x = area.mini.x - r; x <= area.mini.x + r; ++x) {
                            if (MiniCoreAt(x, y, area.index)) {
                                found = {x, y};
                                break;
                            }
                        }
                    }
                }
                if (found.x >= 0) {
                    area.mini = found;
                    continue;
                }
                // Paints 4 × 4 pixels from one before the point to two after it. The 2 × 2 core at
                // the point is then ringed by its own label, so MarkMiniBorders leaves it free of
                // border.
                for (int y = area.mini.y - 1; y <= area.mini.y + 2; ++y) {
                    for (int x = area.mini.x - 1; x <= area.mini.x + 2; ++x) {
                        if (x >= 0 && y >= 0 && x < kMiniWidth && y < kMiniHeight) {
                            map_.mini_label[static_cast<size_t>(y) * kMiniWidth + x] =
                                static_cast<int16_t>(area.index);
                        }
                    }
                }
                changed = true;
            }
            if (!changed) break;
        }
        // The last pass may have painted after its borders were marked, so they are renewed before
        // the final check.
        MarkMiniBorders();
        for (const AreaLayout& area : map_.areas) {
            if (area.index < kTheatreFirstArea) continue;
            if (!MiniCoreAt(area.mini.x, area.mini.y, area.index)) {
                Problem("area " + area.name + " has no room on the mini map");
            }
        }
    }

    // (x, y) is the upper left pixel of the 2 × 2 square; all four must be interior and carry the
    // label.
    bool MiniCoreAt(int x, int y, int label) const {
        for (int yy = y; yy <= y + 1; ++yy) {
            for (int xx = x; xx <= x + 1; ++xx) {
                if (!map_.MiniInterior(xx, yy)) return false;
                if (map_.mini_label[static_cast<size_t>(yy) * kMiniWidth + xx] != label)
                    return false;
            }
        }
        return true;
    }

    void MarkMiniBorders() {
        map_.mini_border.assign(map_.mini_label.size(), 0);
        for (int y = 0; y < kMiniHeight; ++y) {
            for (int x = 0; x < kMiniWidth; ++x) {
                const int l = map_.mini_label[static_cast<size_t>(y) * kMiniWidth + x];
                // Only theatre areas get a border here; the sea side of a coast stays unmarked,
                // unlike on the large map.
                if (l < kTheatreFirstArea) continue;
                bool edge = false;
                for (int yy = y - 1; yy <= y + 1; ++yy) {
                    for (int xx = x - 1; xx <= x + 1; ++xx) {
                        if (xx < 0 || yy < 0 || xx >= kMiniWidth || yy >= kMiniHeight) continue;
                        if (map_.mini_label[static_cast<size_t>(yy) * kMiniWidth + xx] != l)
                            edge = true;
                    }
                }
                map_.mini_border[static_cast<size_t>(y) * kMiniWidth + x] = edge ? 1 : 0;
            }
        }
    }

    // A theatre region whose interior falls apart would be coloured only in part.
    void CheckRegions() {
        std::vector<uint8_t> seen(map_.label.size(), 0);
        std::vector<int> interior(map_.areas.size(), 0);
        for (size_t i = 0; i < map_.label.size(); ++i) {
            if (map_.label[i] >= 0 && !map_.border[i]) ++interior[map_.label[i]];
        }
        for (const AreaLayout& area : map_.areas) {
            if (area.index < kTheatreFirstArea || area.paint.x < 0) continue;
            int reached = 0;
            std::deque<int> queue{static_cast<int>(At(area.paint.x, area.paint.y))};
            seen[queue.front()] = 1;
            while (!queue.empty()) {
                const int p = queue.front();
                queue.pop_front();
                ++reached;
                const int x = p % kMapWidth, y = p / kMapWidth;
                static const int dx[4] = {1, -1, 0, 0};
                static const int dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    if (!map_.Interior(nx, ny)) continue;
                    const size_t q = At(nx, ny);
                    // The label test keeps each fill inside its own area, which is why one seen
                    // array can serve all areas without being cleared.
                    if (seen[q] || map_.label[q] != area.index) continue;
                    seen[q] = 1;
                    queue.push_back(static_cast<int>(q));
                }
            }
            // Tolerates small scraps with integer arithmetic: 90 of 100 pixels pass, while 89 give
            // 890 < 900 and are reported.
            if (reached * 10 < interior[area.index] * 9) {
                Problem("area " + area.name + ": its colour fill reaches only " +
                        std::to_string(reached) + " of " + std::to_string(interior[area.index]) +
                        " pixels");
            }
        }
    }

    const WorldSources& sources_;
    WorldMap& map_;
    std::vector<std::string>& problems_;
    // Filled once by FindContacts and only read afterwards. A missing key means that the two areas
    // do not touch side by side.
    std::map<uint32_t, Contact> contacts_;
};

}  // namespace

void BuildWorldMap(const WorldSources& sources, WorldMap& map, std::vector<std::string>& problems) {
    // The steps append to the area list, so leftovers from an earlier build would shift the
    // indices. The problem list is not cleared and keeps what the caller already collected.
    map = WorldMap{};
    Builder(sources, map, problems).Run();
}

}  // namespace campaign

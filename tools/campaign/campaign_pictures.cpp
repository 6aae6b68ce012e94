/*
 * Draws the campaign's pictures from the labels, border flags and paint points of a finished
 * WorldMap. RenderMap paints terrain, coast, borders and names, and records which pixels the names
 * changed; RenderIndexMap takes that record and keeps those pixels out of the fillable insides as
 * long as a fill from the paint point still reaches the area. RenderOwnerPreview joins the two by
 * filling a copy of the index map and ORing it over the visible map, so both must come from the
 * same WorldMap. The click map, mini map and highlights need only the WorldMap.
 */
#include "tools/campaign/campaign_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/campaign/campaign_font.h"

namespace campaign {

namespace {

// The numbering decides here, not `kind`: indices below kTheatreFirstArea are sea zones.
bool IsSeaArea(const AreaLayout& area) {
    return area.index < kTheatreFirstArea;
}

uint8_t Clamp8(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Small deterministic texture for the terrain.
int Grain(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 2246822519u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The remainder 0..8 is shifted to -4..4. The value depends on the coordinates alone, so
    // repeated runs give the same texture; pixel (0, 0) hashes to 0 and gets -4.
    return static_cast<int>(h % 9) - 4;
}

// Distance of every sea pixel to the nearest land, capped.
std::vector<int> CoastDistance(const WorldMap& map) {
    const size_t n = map.land.size();
    // The start value exceeds any path across the map, yet leaves room for the + 1 below without
    // overflow. On a map without land it simply stays.
    std::vector<int> dist(n, 1 << 20);
    for (size_t i = 0; i < n; ++i) {
        if (map.land[i]) dist[i] = 0;
    }
    // Two sweeps are enough for distances counted in horizontal and vertical steps: the first runs
    // from the top left and takes over from the left and upper neighbours, the second runs back
    // and takes over from the right and lower ones. Each sweep must run in its own direction,
    // since it builds on neighbours it has already updated.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < kMapWidth * kMapHeight; ++k) {
            const int i = pass == 0 ? k : kMapWidth * kMapHeight - 1 - k;
            const int x = i % kMapWidth, y = i / kMapWidth;
            // One offset serves both axes: -1 means left and up, 1 means right and down.
            const int sx = pass == 0 ? -1 : 1;
            int d = dist[i];
            if (x + sx >= 0 && x + sx < kMapWidth) d = std::min(d, dist[i + sx] + 1);
            if (y + sx >= 0 && y + sx < kMapHeight) d = std::min(d, dist[i + sx * kMapWidth] + 1);
            dist[i] = d;
        }
    }
    return dist;
}

uint32_t TerrainColour(const WorldMap& map, int x, int y) {
    // Darker in the north (tundra), browner in the south (desert); kept dark so that
    // the owner colours ORed over it stay strong.
    const double north = static_cast<double>(kMapHeight - y) / kMapHeight;  // 1 at the top
    // The same grain goes into all three channels, so it changes the brightness and hardly the
    // tint. Without it the top row is (22, 36, 28) and the bottom row (43, 30, 18).
    const int g = Grain(x, y);
    int r = static_cast<int>(22 + 22 * (1 - north)) + g;
    int gr = static_cast<int>(30 + 6 * north) + g;
    int b = static_cast<int>(18 + 10 * north) + g;
    (void)map;
    return MakePixel(Clamp8(r), Clamp8(gr), Clamp8(b));
}

}  // namespace

TABitmap RenderMap(const WorldMap& map, LabelFont& font, std::vector<uint8_t>* names) {
    TABitmap pic(kMapWidth, kMapHeight);
    const std::vector<int> coast = CoastDistance(map);
    for (int y = 0; y < kMapHeight; ++y) {
        for (int x = 0; x < kMapWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kMapWidth + x;
            uint32_t c;
            if (map.land[i]) {
                c = TerrainColour(map, x, y);
            } else {
                // The sea darkens away from the coast until 40 steps out, where it stays at (18,
                // 58, 100). Distance 1, the pixels touching land, gets a light shore line instead.
                const int d = std::min(coast[i], 40);
                c = MakePixel(Clamp8(38 - d / 2), Clamp8(78 - d / 2), Clamp8(140 - d));
                if (d == 1) c = MakePixel(96, 134, 178);
            }
            const int l = map.label[i];
            if (l >= 0 && map.border[i]) {
                const bool sea_here = !map.land[i];
                bool against_other = false;
                // A border line is drawn only between two areas on the same element, land against
                // land or sea against sea; where land meets sea, the change of colour already
                // shows the edge. Label gives -1 outside the map, so testing `o` first also
                // protects the index into `land`.
                for (int k = 0; k < 4 && !against_other; ++k) {
                    static const int dx[4] = {1, -1, 0, 0};
                    static const int dy[4] = {0, 0, 1, -1};
                    const int o = map.Label(x + dx[k], y + dy[k]);
                    if (o >= 0 && o != l &&
                        (map.land[static_cast<size_t>(y + dy[k]) * kMapWidth + x + dx[k]] != 0) ==
                            !sea_here) {
                        against_other = true;
                    }
                }
                if (against_other) {
                    if (sea_here) {
                        // Leaving out every third diagonal makes the line between sea zones a
                        // dashed one.
                        if ((x + y) % 3 != 0) c = MakePixel(70, 104, 156);
                    } else {
                        c = MakePixel(0, 0, 0);
                    }
                }
            }
            pic.SetPixel(x, y, c);
        }
    }
    // Kept from before the names are drawn, so that comparing the two pictures afterwards finds
    // the pixels the names touched.
    const TABitmap unnamed = names != nullptr ? pic : TABitmap();
    for (const AreaLayout& area : map.areas) {
        if (area.paint.x < 0) continue;
        const bool sea = IsSeaArea(area);
        // The largest size, and then the placement above or around the paint point,
        // that keeps the name inside its own region; small regions get small names.
        int best_height = 9, best_x = 0, best_y = 0;
        double best_fit = -1;
        for (int height : sea ? std::vector<int>{11, 10} : std::vector<int>{12, 11, 10, 9}) {
            const int width = font.Measure(area.name, height);
            for (int place = 0; place < 2; ++place) {
                const int tx = std::clamp(area.paint.x - width / 2, 1, kMapWidth - width - 1);
                const int ty =
                    std::clamp(place == 0 ? area.paint.y - height - 3 : area.paint.y - height / 2,
                               1, kMapHeight - height - 1);
                int inside = 0, total = 0;
                // Sampling every second pixel in both directions is enough for a ratio. Border
                // pixels carry their area's label and count as inside.
                for (int y = ty; y < ty + height; y += 2) {
                    for (int x = tx; x < tx + width; x += 2) {
                        ++total;
                        inside += map.Label(x, y) == area.index;
                    }
                }
                const double fit = total ? static_cast<double>(inside) / total : 0;
                // A later candidate must be better by more than 0.05, which favours the larger
                // sizes and the place above the paint point: after 0.80 at height 12, a fit of
                // 0.84 at height 11 is passed over and 0.86 is taken. Starting from -1, the first
                // candidate is accepted whatever its fit.
                if (fit > best_fit + 0.05) {
                    best_fit = fit;
                    best_height = height;
                    best_x = tx;
                    best_y = ty;
                }
            }
            if (best_fit > 0.95) break;
        }
        if (best_fit < 0.6) {  // too small for any name: put it beside, in full size
            best_height = sea ? 11 : 12;
            const int width = font.Measure(area.name, best_height);
            best_x = std::clamp(area.paint.x - width / 2, 1, kMapWidth - width - 1);
            best_y = std::clamp(area.paint.y - best_height - 5, 1, kMapHeight - best_height - 1);
        }
        if (sea) {
            font.Draw(pic, area.name, best_x, best_y, best_height, MakePixel(170, 200, 235));
        } else {
            font.Draw(pic, area.name, best_x, best_y, best_height, MakePixel(255, 255, 255),
                      MakePixel(0, 0, 0));
        }
    }
    if (names != nullptr) {
        names->assign(static_cast<size_t>(kMapWidth) * kMapHeight, 0);
        for (int y = 0; y < kMapHeight; ++y) {
            const uint32_t* now = pic.Scanline(y);
            const uint32_t* before = unnamed.Scanline(y);
            // A channel sum above 480 marks a letter: white gives 765 and the sea names' colour
            // 605, while the black outline gives 0. An even blend of white and black, about 382,
            // counts as outline.
            for (int x = 0; x < kMapWidth; ++x)
                if (now[x] != before[x])
                    (*names)[static_cast<size_t>(y) * kMapWidth + x] =
                        PixelRed(now[x]) + PixelGreen(now[x]) + PixelBlue(now[x]) > 3 * 160
                            ? kNameLetter
                            : kNameOutline;
        }
    }
    // The map is drawn with the green key colour: it must not occur.
    for (int y = 0; y < kMapHeight; ++y) {
        // This runs after the comparison above, so a pixel recoloured here is not taken for part
        // of a name. The top byte is ignored when comparing.
        uint32_t* row = pic.Scanline(y);
        for (int x = 0; x < kMapWidth; ++x) {
            if ((row[x] & 0xFFFFFF) == (MakePixel(0, 255, 0) & 0xFFFFFF))
                row[x] = MakePixel(0, 254, 0);
        }
    }
    return pic;
}

namespace {

// The pixels of `inside` connected to the start through their four neighbours, as
// the game's surface fill spreads; `seen` keeps the marks (with `stamp`).
std::vector<size_t> Spread(const std::vector<uint8_t>& inside, MapPoint start,
                           std::vector<int>& seen, int stamp) {
    // `seen` is shared between calls to avoid clearing a map-sized array for each one. Every call
    // on the same array therefore needs a stamp of its own, different from the initial fill.
    // Pixels are marked when pushed, so none is listed twice, and a start outside `inside` gives
    // an empty result.
    std::vector<size_t> reached;
    if (start.x < 0 || start.y < 0 || start.x >= kMapWidth || start.y >= kMapHeight) return reached;
    const size_t first = static_cast<size_t>(start.y) * kMapWidth + start.x;
    if (!inside[first]) return reached;
    std::vector<size_t> todo{first};
    seen[first] = stamp;
    while (!todo.empty()) {
        const size_t i = todo.back();
        todo.pop_back();
        reached.push_back(i);
        const int x = static_cast<int>(i % kMapWidth), y = static_cast<int>(i / kMapWidth);
        // At the map's edge these indices wrap around or land in the neighbouring row, so `valid`
        // has to be tested before one is used.
        const size_t next[4] = {i - 1, i + 1, i - kMapWidth, i + kMapWidth};
        const bool valid[4] = {x > 0, x + 1 < kMapWidth, y > 0, y + 1 < kMapHeight};
        for (int k = 0; k < 4; ++k) {
            if (valid[k] && inside[next[k]] && seen[next[k]] != stamp) {
                seen[next[k]] = stamp;
                todo.push_back(next[k]);
            }
        }
    }
    return reached;
}

// The glyphs' own enclosed pockets may fall out of an area's surface; more than
// this many pixels lost means the name cuts the area apart.
constexpr int kPocketPixels = 48;

}  // namespace

TABitmap RenderIndexMap(const WorldMap& map, const std::vector<uint8_t>* names) {
    const size_t size = static_cast<size_t>(kMapWidth) * kMapHeight;
    // `whole` stays as the area insides without regard to names; `inside` is what will be painted,
    // and stays a subset of it.
    std::vector<uint8_t> whole(size), inside(size);
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kMapWidth + x;
            whole[i] = map.Interior(x, y);
            inside[i] = whole[i] && (names == nullptr || !(*names)[i]);
        }
    if (names != nullptr) {
        // The game's fill starts at the paint point: a name over it leaves the
        // pixels right around it inside (the weather icon covers them anyway).
        const auto clear_paint_point = [&](const AreaLayout& area) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = area.paint.x + dx, y = area.paint.y + dy;
                    // Interior rejects points off the map and border pixels, so clearing cannot
                    // open a gap between two areas.
                    if (map.Interior(x, y)) inside[static_cast<size_t>(y) * kMapWidth + x] = 1;
                }
        };
        for (const AreaLayout& area : map.areas)
            if (area.paint.x >= 0) clear_paint_point(area);
        std::vector<int> before(size, -1), after(size, -1);
        for (const AreaLayout& area : map.areas) {
            if (area.paint.x < 0) continue;
            const std::vector<size_t> surface = Spread(whole, area.paint, before, area.index);
            // First the whole name, outline and all; then only its light letters,
            // which stand apart from each other; then nothing of it.
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (attempt > 0) {
                    // Resets the whole surface, which also undoes the clearing around the paint
                    // point; hence the second call below.
                    for (size_t i : surface) inside[i] = attempt == 2 || (*names)[i] != kNameLetter;
                    clear_paint_point(area);
                }
                int named = 0;
                for (size_t i : surface) named += !inside[i];
                // Stamps are unique to each area and attempt: area 5 uses 15, 16 and 17.
                const size_t still =
                    Spread(inside, area.paint, after, area.index * 3 + attempt).size();
                // Counts the pixels that are neither left out for the name nor reached by the
                // fill. With a surface of 1000, 120 left out and 850 reached, 30 are lost in
                // pockets and the attempt stands; with 500 reached, 380 are lost and the next one
                // is tried. The last attempt leaves nothing out, so it loses nothing.
                if (static_cast<int>(surface.size() - still) - named <= kPocketPixels) break;
            }
        }
    }
    TABitmap pic(kMapWidth, kMapHeight);
    for (int y = 0; y < kMapHeight; ++y) {
        for (int x = 0; x < kMapWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kMapWidth + x;
            pic.SetPixel(x, y, inside[i] ? kInsideColour : kBorderColour);
        }
    }
    return pic;
}

TABitmap RenderClickMap(const WorldMap& map) {
    TABitmap pic(kMapWidth, kMapHeight);
    for (int y = 0; y < kMapHeight; ++y) {
        for (int x = 0; x < kMapWidth; ++x) {
            const int l = map.Label(x, y);
            // Zero means no area, so the index is raised by one before scaling by 16. Area 138
            // gives 139 * 16 = 2224 = 0x8B0, stored as red 176, green 8, blue 0. The colours carry
            // numbers, so the picture must be saved without loss, as WriteGraph does with PNG.
            const uint32_t v = l >= 0 ? static_cast<uint32_t>(l + 1) * 16 : 0;
            pic.SetPixel(x, y, MakePixel(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF));
        }
    }
    return pic;
}

TABitmap RenderMiniMap(const WorldMap& map) {
    TABitmap pic(kMiniWidth, kMiniHeight);
    pic.Fill(MakePixel(8, 16, 40));
    for (int y = 0; y < kMiniHeight; ++y) {
        for (int x = 0; x < kMiniWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kMiniWidth + x;
            const int l = map.mini_label[i];
            if (l < 0) continue;
            // Sea zones are painted flat, without their borders. Theatre areas use the index map's
            // two colours, so a fill over the inside colour stops at their borders.
            if (l < kTheatreFirstArea) {
                pic.SetPixel(x, y, MakePixel(20, 44, 92));
            } else {
                pic.SetPixel(x, y, map.mini_border[i] ? kBorderColour : kInsideColour);
            }
        }
    }
    return pic;
}

void RenderHighlight(const WorldMap& map, int area, TABitmap& picture, TABitmap& mask) {
    // The index is used as a position, so `areas` must be stored in index order. For an empty
    // region the box is inverted, and the size is held at 1 × 1.
    const AreaLayout& a = map.areas[area];
    const int w = std::max(1, a.box_x1 - a.box_x0 + 1), h = std::max(1, a.box_y1 - a.box_y0 + 1);
    picture.SetSize(w, h);
    mask.SetSize(w, h);
    picture.Fill(MakePixel(255, 250, 190));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int mx = a.box_x0 + x, my = a.box_y0 + y;
            uint8_t v = 255;  // see-through outside the area
            // Lower values show more of the highlight, so the area's border pixels at 40 stand out
            // against its inside at 150.
            if (map.Label(mx, my) == area) v = map.Interior(mx, my) ? 150 : 40;
            mask.SetPixel(x, y, MakePixel(v, v, v));
        }
    }
}

TABitmap RenderTile(int pattern) {
    TABitmap tile(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Pattern 1 has diagonals every 4 pixels; any other number gives crossed diagonals.
            // Both periods divide the tile size of 8, so the lines continue across adjoining
            // tiles.
            const bool line =
                pattern == 1 ? ((x + y) % 4 == 0) : (((x - y) & 7) == 0 || ((x + y) & 7) == 0);
            tile.SetPixel(x, y, line ? MakePixel(255, 255, 255) : MakePixel(0, 0, 0));
        }
    }
    return tile;
}

void FloodFill(TABitmap& picture, int x, int y, uint32_t surface, uint32_t colour) {
    auto same = [&](int px, int py) {
        return picture.Contains(px, py) &&
               (picture.Pixel(px, py) & 0xFFFFFF) == (surface & 0xFFFFFF);
    };
    // Filling with the surface's own colour has to be refused: painted pixels would still match,
    // and the loop would not end.
    if (!same(x, y) || (surface & 0xFFFFFF) == (colour & 0xFFFFFF)) return;
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        // Neighbours are pushed unchecked, so an entry may lie off the picture or have been
        // painted since it was pushed. The explicit stack avoids deep recursion on large areas.
        if (!same(px, py)) continue;
        picture.SetPixel(px, py, colour);
        stack.emplace_back(px + 1, py);
        stack.emplace_back(px - 1, py);
        stack.emplace_back(px, py + 1);
        stack.emplace_back(px, py - 1);
    }
}

TABitmap RenderOwnerPreview(const WorldMap& map, const TABitmap& visible, const TABitmap& index,
                            const std::map<std::string, uint32_t>& colours) {
    TABitmap fills = index;
    for (const AreaLayout& area : map.areas) {
        // Sea zones, and below them areas whose owner has no colour, keep the inside colour.
        if (area.index < kTheatreFirstArea || area.paint.x < 0) continue;
        auto it = colours.find(area.owner);
        if (it == colours.end()) continue;
        const uint32_t c = it->second;  // 0xBBGGRR
        FloodFill(fills, area.paint.x, area.paint.y, kInsideColour,
                  MakePixel(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
    TABitmap out = visible;
    for (int y = 0; y < out.Height(); ++y) {
        uint32_t* row = out.Scanline(y);
        const uint32_t* add = fills.Scanline(y);
        // Borders and left-out name pixels are 0 here and keep the visible colour, while unfilled
        // insides (1, 1, 1) can set only the lowest bit of each channel. Over terrain (22, 36, 28)
        // an owner colour (200, 0, 0) gives (222, 36, 28).
        for (int x = 0; x < out.Width(); ++x) row[x] = (row[x] | (add[x] & 0xFFFFFF));
    }
    return out;
}

}  // namespace campaign

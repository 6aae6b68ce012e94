/*
 * Paints the map as a fixed background, surfaces coloured by owner and hatched by status, and
 * icons blended on top. Loading runs in two steps, the labelling of the surfaces first, then the
 * tables that need those labels. A paint turns the given look into colours by surface and a list
 * of icon slots, then writes rows of pixels and blends the icons over them. PaintChanges also
 * remembers what it painted last, so that the next call can redraw just the boxes that differ.
 */
#include "strategy_ui/map_painter.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

// Areas that own a second, separate surface, each with a point on it; SurfaceLooks gives that
// surface the owner's colour too.
const std::array<TSecondRegion, 4> kSecondRegions = {
    {{86, 1627, 42}, {138, 735, 422}, {124, 442, 594}, {169, 1578, 595}}};

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Works on the top-left part that both pictures cover and keeps the transparency byte of `dst`.
template <class Op>
void CombineColours(TABitmap& dst, const TABitmap& src, Op op) {
    const int w = std::min(dst.Width(), src.Width());
    const int h = std::min(dst.Height(), src.Height());
    for (int y = 0; y < h; ++y) {
        uint32_t* d = dst.Scanline(y);
        const uint32_t* s = src.Scanline(y);
        for (int x = 0; x < w; ++x) d[x] = (d[x] & ~kColourBits) | (op(d[x], s[x]) & kColourBits);
    }
}

// Four pixels at once (the compiler's vector type; plain SSE2 on x86-64).
typedef uint32_t TPixels4 __attribute__((vector_size(16)));
// Copying through memcpy lets `p` have any pixel's alignment; reading through a TPixels4 pointer
// would demand 16 bytes, which span starts do not give.
inline TPixels4 LoadPixels4(const uint32_t* p) {
    TPixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void StorePixels4(uint32_t* p, TPixels4 v) {
    std::memcpy(p, &v, sizeof v);
}
inline TPixels4 Splat(uint32_t value) {
    return TPixels4{value, value, value, value};
}

// A picture of `width` × `height` holding `src` at its top-left (black elsewhere).
TABitmap FitTo(const TABitmap& src, int width, int height) {
    TABitmap out(width, height);
    CopyPixels(out, 0, 0, src, 0, 0, src.Width(), src.Height());
    return out;
}

// Repeats the tile sideways to the full map width, so that later lookups wrap only the row: with a
// tile 8 wide, column 10 holds tile column 2. An empty tile yields height 0 and no rows, which
// also keeps the remainder by its width from running.
std::vector<uint32_t> TileRows(const TABitmap& tile, int width, int& height) {
    height = tile.Empty() ? 0 : tile.Height();
    std::vector<uint32_t> rows(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uint32_t* src = tile.Scanline(y);
        for (int x = 0; x < width; ++x)
            rows[static_cast<size_t>(y) * width + x] = src[x % tile.Width()];
    }
    return rows;
}

// The tile value at a pixel: an empty tile ANDs everything away.
inline uint32_t TileAt(const std::vector<uint32_t>& rows, int tileHeight, int width, int x, int y) {
    return tileHeight == 0 ? 0 : rows[static_cast<size_t>(y % tileHeight) * width + x];
}

}  // namespace

void OrColours(TABitmap& dst, const TABitmap& src) {
    CombineColours(dst, src, [](uint32_t d, uint32_t s) { return d | s; });
}

void AndColours(TABitmap& dst, const TABitmap& src) {
    CombineColours(dst, src, [](uint32_t d, uint32_t s) { return d & s; });
}

void TMapPainter::Load(TMapPictures pictures) {
    BeginLoad(std::move(pictures));
    FinishLoad();
}

// Fits the index map to the map's size before labelling, so that one coordinate serves both
// pictures; the black padding is not the surface colour and joins no surface. `loaded_` stays
// false until FinishLoad has built the rest.
void TMapPainter::BeginLoad(TMapPictures pictures) {
    loaded_ = false;
    pictures_ = std::move(pictures);
    const int w = pictures_.Map.Width(), h = pictures_.Map.Height();
    if (pictures_.Index.Width() != w || pictures_.Index.Height() != h)
        pictures_.Index = FitTo(pictures_.Index, w, h);
    surfaces_.Build(pictures_.Index);
}

// Needs the labels and the fitted index map left by BeginLoad.
void TMapPainter::FinishLoad() {
    const int w = pictures_.Map.Width(), h = pictures_.Map.Height();
    tile_rows1_ = TileRows(pictures_.Tile1, w, tile_height1_);
    tile_rows2_ = TileRows(pictures_.Tile2, w, tile_height2_);

    // Outside the surfaces no fill reaches: the map ORed with the index colour c,
    // then ANDed with the inverse of (c AND tile 1) OR (c AND tile 2).
    fixed_ = pictures_.Map;
    for (int y = 0; y < h; ++y) {
        uint32_t* out = fixed_.Scanline(y);
        const uint32_t* index = pictures_.Index.Scanline(y);
        for (int x = 0; x < w; ++x) {
            // Surface pixels keep the plain map here, because PaintRow adds the owner's colour to
            // them at each paint.
            if (surfaces_.SurfaceAt(x, y) != -1) continue;
            const uint32_t c = index[x];
            const uint32_t hatch = (c & TileAt(tile_rows1_, tile_height1_, w, x, y)) |
                                   (c & TileAt(tile_rows2_, tile_height2_, w, x, y));
            // For one colour byte with map 0x50, index 0x0F, tile 1 0x03 and tile 2 0: 0x5F with
            // the bits 0x03 cleared gives 0x5C.
            out[x] = (out[x] & ~kColourBits) | (((out[x] | c) & ~hatch) & kColourBits);
        }
    }
    // Both tiles line up again after this many rows: heights 16 and 12 give 48. An empty tile
    // counts as 1, since a period of 0 would break the remainder taken in PaintRow.
    hatch_period_ = std::lcm(std::max(tile_height1_, 1), std::max(tile_height2_, 1));
    constexpr int kLongestHatchPeriod = 64;
    // One set of ready masks for each pair of states: bit 0 is allied, bit 1 non-participant. An
    // unfilled state still carries the surface colour, so it clears the lowest bit of a channel
    // wherever the tile has that bit set.
    for (int look = 0; look < 4; ++look) {
        std::vector<uint32_t>& rows = hatch_rows_[static_cast<size_t>(look)];
        rows.clear();
        // The rows left empty tell PaintRow to combine the tiles pixel by pixel instead.
        if (hatch_period_ > kLongestHatchPeriod) continue;
        const uint32_t allied = (look & 1) != 0 ? kWhite : kAreaSurfaceColour;
        const uint32_t neutral = (look & 2) != 0 ? kWhite : kAreaSurfaceColour;
        rows.resize(static_cast<size_t>(hatch_period_) * w);
        for (int y = 0; y < hatch_period_; ++y)
            for (int x = 0; x < w; ++x)
                rows[static_cast<size_t>(y) * w + x] =
                    (allied & TileAt(tile_rows1_, tile_height1_, w, x, y)) |
                    (neutral & TileAt(tile_rows2_, tile_height2_, w, x, y));
    }
    // Entry y is the index of the first span on row y or below, so row y owns the spans from entry
    // y up to entry y + 1. Spans on rows 0, 0 and 2 of a three-row map give 0, 2, 2, 3; the extra
    // last entry closes the bottom row. This relies on the spans being sorted by row.
    row_spans_.assign(static_cast<size_t>(h) + 1, 0);
    const std::vector<TSurfaceSpan>& spans = surfaces_.Spans();
    size_t next = 0;
    for (int y = 0; y <= h; ++y) {
        while (next < spans.size() && spans[next].Y < y) ++next;
        row_spans_[static_cast<size_t>(y)] = next;
    }
    for (int i = 0; i < kWeatherKinds; ++i)
        weather_stamps_[static_cast<size_t>(i)] =
            MakeStamp(pictures_.Weather[static_cast<size_t>(i)]);
    port_stamp_ = MakeStamp(pictures_.Port);
    zeros_.assign(static_cast<size_t>(w), 0u);
    // Each box starts inside out, so that the first span of its surface sets all four sides.
    surface_boxes_.assign(static_cast<size_t>(surfaces_.SurfaceCount()), TBox{w, h, 0, 0});
    for (const TSurfaceSpan& span : spans) {
        TBox& box = surface_boxes_[static_cast<size_t>(span.Surface)];
        box.X0 = std::min(box.X0, span.X0);
        box.X1 = std::max(box.X1, span.X1);
        box.Y0 = std::min(box.Y0, span.Y);
        box.Y1 = std::max(box.Y1, span.Y + 1);
    }
    // Looks remembered from earlier pictures mean nothing for these, so the next PaintChanges
    // draws everything.
    painted_ = false;
    loaded_ = true;
}

// Does the icon's half of the blend ahead of time: each channel is stored already multiplied by
// its share, and DrawStamp adds the target's half.
TMapPainter::TStamp TMapPainter::MakeStamp(const TABitmap& picture) {
    TStamp stamp;
    stamp.Width = picture.Width();
    stamp.Height = picture.Height();
    const size_t n = static_cast<size_t>(stamp.Width) * static_cast<size_t>(stamp.Height);
    stamp.Weight.resize(n);
    stamp.Blue.resize(n);
    stamp.Green.resize(n);
    stamp.Red.resize(n);
    for (int y = 0; y < stamp.Height; ++y)
        for (int x = 0; x < stamp.Width; ++x) {
            const uint32_t p = picture.Pixel(x, y);
            // A transparency byte of 0 to 255 becomes a target share of 1 to 128 out of 128.
            // Transparency 100 gives 51, so icon value 200 over map value 40 becomes (77 * 200 +
            // 51 * 40) >> 7 = 136.
            const uint32_t w = PixelTransparency(p) / 2 + 1;
            const size_t i = static_cast<size_t>(y) * stamp.Width + x;
            stamp.Weight[i] = w;
            stamp.Blue[i] = (128 - w) * PixelBlue(p);
            stamp.Green[i] = (128 - w) * PixelGreen(p);
            stamp.Red[i] = (128 - w) * PixelRed(p);
        }
    return stamp;
}

void TMapPainter::DrawStamp(TABitmap& target, int x, int y, const TStamp& stamp, const TBox& clip) {
    // The part of the stamp inside the target and the clip.
    const int x0 = std::max({0, -x, clip.X0 - x}), y0 = std::max({0, -y, clip.Y0 - y});
    // At x = -3 the drawing begins at stamp column 3. A stamp wholly outside ends at or before its
    // start, and the loops do not run.
    const int x1 = std::min({stamp.Width, target.Width() - x, clip.X1 - x});
    const int y1 = std::min({stamp.Height, target.Height() - y, clip.Y1 - y});
    const TPixels4 byte = Splat(0xFF);
    for (int sy = y0; sy < y1; ++sy) {
        uint32_t* line = target.Scanline(y + sy);
        const size_t row = static_cast<size_t>(sy) * stamp.Width;
        const uint32_t* w = stamp.Weight.data() + row;
        const uint32_t* b = stamp.Blue.data() + row;
        const uint32_t* g = stamp.Green.data() + row;
        const uint32_t* r = stamp.Red.data() + row;
        int sx = x0;
        for (; sx + 4 <= x1; sx += 4) {
            uint32_t* d = line + (x + sx);
            const TPixels4 t = LoadPixels4(d), weight = LoadPixels4(w + sx);
            // The two shares add up to 128, so a sum is at most 128 * 255 and the shifted result
            // fits in a byte; the channels can be joined without masking.
            const TPixels4 nb = (LoadPixels4(b + sx) + weight * (t & byte)) >> 7;
            const TPixels4 ng = (LoadPixels4(g + sx) + weight * ((t >> 8) & byte)) >> 7;
            const TPixels4 nr = (LoadPixels4(r + sx) + weight * ((t >> 16) & byte)) >> 7;
            StorePixels4(d, nb | ng << 8 | nr << 16 | (t & ~Splat(kColourBits)));
        }
        // The last one to three columns, with the same arithmetic as the block above.
        for (; sx < x1; ++sx) {
            uint32_t& d = line[x + sx];
            const uint32_t t = d;
            d = ((b[sx] + w[sx] * PixelBlue(t)) >> 7) |
                ((g[sx] + w[sx] * PixelGreen(t)) >> 7) << 8 |
                ((r[sx] + w[sx] * PixelRed(t)) >> 7) << 16 | (t & ~kColourBits);
        }
    }
}

// Gives the three colours of each surface, by surface number. The order of the loops matters: when
// two points lie on one surface, the lower area index wins, and the main points go before the
// second regions.
std::vector<TMapPainter::TSurfaceLook> TMapPainter::SurfaceLooks(const TMapLook& look) const {
    std::vector<TSurfaceLook> looks(static_cast<size_t>(surfaces_.SurfaceCount()));
    const int areaCount = static_cast<int>(look.Areas.size());
    // A fill changes a surface only while it still has the surface colour, so the
    // first fill whose colour differs from it decides.
    const auto fill = [&](int x, int y, uint32_t colour, uint32_t TSurfaceLook::*field) {
        const int32_t s = surfaces_.SurfaceAt(x, y);
        if (s < 0) return;
        uint32_t& current = looks[static_cast<size_t>(s)].*field;
        if (current == kAreaSurfaceColour) current = colour & kColourBits;
    };
    for (int a = 0; a < areaCount; ++a) {
        const TMapAreaLook& area = look.Areas[static_cast<size_t>(a)];
        if (area.Theatre && area.HasOwner)
            fill(area.PaintX, area.PaintY, area.OwnerColour, &TSurfaceLook::Owner);
    }
    for (const TSecondRegion& second : kSecondRegions) {
        if (second.Area >= areaCount) continue;  // the area does not exist
        const TMapAreaLook& area = look.Areas[static_cast<size_t>(second.Area)];
        if (area.HasOwner) fill(second.X, second.Y, area.OwnerColour, &TSurfaceLook::Owner);
    }
    // The two states are separate fields, so a surface can carry both hatchings.
    for (const TMapAreaLook& area : look.Areas) {
        if (!area.Theatre) continue;
        if (area.Allied) fill(area.PaintX, area.PaintY, kWhite, &TSurfaceLook::Allied);
        if (area.NonParticipant && area.PaintX != -1)
            fill(area.PaintX, area.PaintY, kWhite, &TSurfaceLook::NonParticipant);
    }
    return looks;
}

// Every area has two fixed slots, weather at a and port at n + a: with 3 areas, the port of area 1
// is slot 4. Fixed slots let PaintChanges compare old and new one by one, and the order puts ports
// over all the weather icons. Painting skips a slot with a negative kind.
std::vector<TMapPainter::TStampAt> TMapPainter::Stamps(const TMapLook& look) const {
    const size_t n = look.Areas.size();
    std::vector<TStampAt> stamps(2 * n);
    for (size_t a = 0; a < n; ++a) {
        const TMapAreaLook& area = look.Areas[a];
        if (look.ShowWeather && area.PaintX != -1 && area.Weather >= 0 &&
            area.Weather < kWeatherKinds)
            stamps[a] = {area.Weather, area.PaintX, area.PaintY};
        if (area.Theatre && area.PortX != -1) stamps[n + a] = {kPortStamp, area.PortX, area.PortY};
    }
    return stamps;
}

// `kind` must not be negative; the callers test for that first.
const TMapPainter::TStamp& TMapPainter::StampOf(int32_t kind) const {
    return kind == kPortStamp ? port_stamp_ : weather_stamps_[static_cast<size_t>(kind)];
}

// Clipped to the map. An icon wholly outside gives a box with no width or height, which the
// callers pass over.
TMapPainter::TBox TMapPainter::StampBox(const TStampAt& at) const {
    const TStamp& stamp = StampOf(at.Kind);
    return {std::max(at.X, 0), std::max(at.Y, 0), std::min(at.X + stamp.Width, fixed_.Width()),
            std::min(at.Y + stamp.Height, fixed_.Height())};
}

// Writes columns x0 to x1 - 1 of row y; `dst` is the start of the full row, not of the part. `x`
// marks how far the row is done: with spans 10–19 and 30–39 and a part from 15 to 35, it colours
// 15–19, copies 20–29 and colours 30–34.
void TMapPainter::PaintRow(const std::vector<TSurfaceLook>& looks, int y, int x0, int x1,
                           uint32_t* dst) const {
    const int w = fixed_.Width();
    const uint32_t* src = fixed_.Scanline(y);
    // An empty tile reads from a row of zeros, so the loops need no test for it.
    const uint32_t* t1 = tile_height1_ == 0
                             ? zeros_.data()
                             : &tile_rows1_[static_cast<size_t>(y % tile_height1_) * w];
    const uint32_t* t2 = tile_height2_ == 0
                             ? zeros_.data()
                             : &tile_rows2_[static_cast<size_t>(y % tile_height2_) * w];
    const std::vector<TSurfaceSpan>& spans = surfaces_.Spans();
    // The fixed pixels are copied, the surface spans coloured from the plain map, four
    // pixels at a time.
    int x = x0;
    for (size_t i = row_spans_[static_cast<size_t>(y)]; i < row_spans_[static_cast<size_t>(y) + 1];
         ++i) {
        const TSurfaceSpan& span = spans[i];
        if (span.X1 <= x0) continue;
        if (span.X0 >= x1) break;
        const int end = std::min(span.X1, x1);
        const int begin = std::max(span.X0, x0);
        std::memcpy(dst + x, src + x, sizeof(uint32_t) * static_cast<size_t>(begin - x));
        const TSurfaceLook& s = looks[static_cast<size_t>(span.Surface)];
        // The constants carry no transparency bits, so the OR keeps the map's and the
        // AND with the inverse keeps it too.
        const TPixels4 owner = Splat(s.Owner), allied = Splat(s.Allied),
                       neutral = Splat(s.NonParticipant);
        x = begin;
        if (!hatch_rows_[0].empty()) {
            // This works because the two fields hold either white or the surface colour, the same
            // values the masks were made from.
            const int look = (s.Allied == kWhite ? 1 : 0) | (s.NonParticipant == kWhite ? 2 : 0);
            const uint32_t* hatch =
                &hatch_rows_[static_cast<size_t>(look)][static_cast<size_t>(y % hatch_period_) * w];
            for (; x + 4 <= end; x += 4)
                StorePixels4(dst + x, (LoadPixels4(src + x) | owner) & ~LoadPixels4(hatch + x));
            for (; x < end; ++x) dst[x] = (src[x] | s.Owner) & ~hatch[x];
            continue;
        }
        for (; x + 4 <= end; x += 4)
            StorePixels4(dst + x,
                         (LoadPixels4(src + x) | owner) &
                             ~((allied & LoadPixels4(t1 + x)) | (neutral & LoadPixels4(t2 + x))));
        // With map byte 0x40, owner byte 0x23, an allied surface and tile 2 at 0, the result is
        // 0x63 where tile 1 is 0 and 0 where it is 0xFF.
        for (; x < end; ++x)
            dst[x] = (src[x] | s.Owner) & ~((s.Allied & t1[x]) | (s.NonParticipant & t2[x]));
    }
    // Copies what lies right of the last span, or the whole part when no span touches it.
    std::memcpy(dst + x, src + x, sizeof(uint32_t) * static_cast<size_t>(x1 - x));
}

// All rows come before the icons, because blending reads the pixels beneath.
void TMapPainter::PaintAll(const std::vector<TSurfaceLook>& looks,
                           const std::vector<TStampAt>& stamps, TABitmap& out) const {
    const int w = fixed_.Width(), h = fixed_.Height();
    if (out.Width() != w || out.Height() != h) out.SetSize(w, h);
    for (int y = 0; y < h; ++y) PaintRow(looks, y, 0, w, out.Scanline(y));
    const TBox whole{0, 0, w, h};
    for (const TStampAt& at : stamps)
        if (at.Kind >= 0) DrawStamp(out, at.X, at.Y, StampOf(at.Kind), whole);
}

void TMapPainter::PaintBox(const std::vector<TSurfaceLook>& looks,
                           const std::vector<TStampAt>& stamps, const TBox& box,
                           TABitmap& out) const {
    if (box.X0 >= box.X1 || box.Y0 >= box.Y1) return;
    for (int y = box.Y0; y < box.Y1; ++y) PaintRow(looks, y, box.X0, box.X1, out.Scanline(y));
    // The icons over the box are blended again in their order onto the fresh pixels.
    for (const TStampAt& at : stamps) {
        if (at.Kind < 0) continue;
        const TBox b = StampBox(at);
        if (b.X1 <= box.X0 || b.X0 >= box.X1 || b.Y1 <= box.Y0 || b.Y0 >= box.Y1) continue;
        // Clipping to the box matters: the pixels around it already hold this icon, and blending
        // it there again would make it denser.
        DrawStamp(out, at.X, at.Y, StampOf(at.Kind), box);
    }
}

// Leaves the memory of PaintChanges untouched, so a picture painted here does not count as its
// last one.
void TMapPainter::Paint(const TMapLook& look, TABitmap& out) const {
    PaintAll(SurfaceLooks(look), Stamps(look), out);
}

// `out` must still hold what the previous call painted, since only its size is checked; other
// drawing on it stays wherever no box is redrawn. Answers whether anything was painted.
bool TMapPainter::PaintChanges(const TMapLook& look, TABitmap& out) {
    std::vector<TSurfaceLook> looks = SurfaceLooks(look);
    std::vector<TStampAt> stamps = Stamps(look);
    const int w = fixed_.Width(), h = fixed_.Height();
    // Another number of slots means another number of areas, and then slot i no longer stands for
    // the same icon.
    const bool whole = !painted_ || out.Width() != w || out.Height() != h ||
                       stamps.size() != painted_stamps_.size();
    std::vector<TBox> dirty;
    int64_t dirtyPixels = 0;
    const auto touch = [&](const TBox& box) {
        if (box.X0 >= box.X1 || box.Y0 >= box.Y1) return;
        dirty.push_back(box);
        // Overlapping boxes are counted more than once, so the sum can exceed the pixels really
        // touched. On a map of 1000 × 800, a sum of 400000 already leads to a full pass.
        dirtyPixels += static_cast<int64_t>(box.X1 - box.X0) * (box.Y1 - box.Y0);
    };
    if (!whole) {
        for (size_t s = 0; s < looks.size(); ++s)
            if (!(looks[s] == painted_looks_[s])) touch(surface_boxes_[s]);
        for (size_t i = 0; i < stamps.size(); ++i) {
            if (stamps[i] == painted_stamps_[i]) continue;
            // The old place has to be repainted to remove the icon and the new place to show it,
            // so a moved icon touches two boxes.
            if (painted_stamps_[i].Kind >= 0) touch(StampBox(painted_stamps_[i]));
            if (stamps[i].Kind >= 0) touch(StampBox(stamps[i]));
        }
    }
    // Past half the picture, one pass over all of it is cheaper than the boxes.
    if (whole || 2 * dirtyPixels >= static_cast<int64_t>(w) * h) {
        PaintAll(looks, stamps, out);
    } else {
        // Boxes may overlap: each is rebuilt from the background with the new looks and icons, so
        // their order does not change the result.
        for (const TBox& box : dirty) PaintBox(looks, stamps, box, out);
    }
    // Stored after the painting, which still reads both lists; the moves leave them unusable.
    painted_ = true;
    painted_looks_ = std::move(looks);
    painted_stamps_ = std::move(stamps);
    return whole || !dirty.empty();
}

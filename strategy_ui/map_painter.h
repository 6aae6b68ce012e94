#pragma once
// The coloured strategy map: ownership colours, the hatching of the player's allies
// and of non-participant areas, weather icons and port marks, painted onto a copy
// of the plain map picture.
//
// The result is what these passes over whole pictures give, in this order: fill
// every theatre area's surface on a fresh index map with its owner's colour (then
// the four second regions) and OR it onto the map; fill the allied areas white on a
// second fresh index map and AND it with the first hatching tile; fill the
// non-participant areas white on a third and AND it with the second tile; OR those
// two, invert it and AND it onto the map; draw the weather icons and port marks.
// Instead of filling and combining whole pictures each time, the surfaces are
// labelled once at load, the pixels outside every surface (which no fill changes)
// are worked out once, and a redraw visits the surface spans only.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/abitmap.h"
#include "strategy_ui/flood_fill.h"

constexpr int kWeatherKinds = 5;

// How one area is to look on the map.
struct TMapAreaLook {
    int32_t PaintX = -1, PaintY = -1;  // paint point on the index map; -1 none
    bool Theatre = false;              // coloured, hatched and marked
    bool HasOwner = false;
    uint32_t OwnerColour = 0;     // a pixel value
    bool Allied = false;          // the owner is allied with the player (or is the player)
    bool NonParticipant = false;  // the owner's relation to the player is exactly 2
    int32_t Weather = 0;
    int32_t PortX = -1, PortY = -1;  // port mark; PortX -1 none
};

// A second region of an area, filled with the same colour at a fixed point.
struct TSecondRegion {
    int32_t Area;
    int32_t X, Y;
};
// The second regions of the map pictures the game ships.
extern const std::array<TSecondRegion, 4> kSecondRegions;

struct TMapLook {
    std::vector<TMapAreaLook> Areas;  // by area index
    bool ShowWeather = true;
};

struct TMapPictures {
    TABitmap Map;    // the plain map
    TABitmap Index;  // the area index map, the size of the map
    TABitmap Tile1, Tile2;
    std::array<TABitmap, kWeatherKinds> Weather;
    TABitmap Port;
};

class TMapPainter {
  public:
    // Takes the pictures and prepares the surfaces; the index map is cut or padded to
    // the map's size.
    void Load(TMapPictures pictures);
    // The same in two halves of about equal work, for callers that keep each frame
    // short: the pictures and the surfaces' labels, then the rest.
    void BeginLoad(TMapPictures pictures);
    void FinishLoad();
    bool Loaded() const { return loaded_; }

    // Paints the whole map for `look` into `out` (resized to the map).
    void Paint(const TMapLook& look, TABitmap& out) const;
    // Paints `look` into `out`, which must hold what the last PaintChanges left there:
    // only the surfaces whose colouring changed and the places of the icons that
    // appeared, changed or went are painted again, with the same pixels a whole paint
    // gives. The first call, a picture of another size or another number of areas
    // paints everything. Answers whether a pixel may have changed.
    bool PaintChanges(const TMapLook& look, TABitmap& out);

    const TABitmap& PlainMap() const { return pictures_.Map; }
    const TABitmap& IndexMap() const { return pictures_.Index; }
    const TSurfaceLabels& Surfaces() const { return surfaces_; }
    const TMapPictures& Pictures() const { return pictures_; }

  private:
    // A small picture prepared for drawing with its own transparency the way
    // DrawPicture blends it: per pixel its weight on the target and its colour
    // already scaled, row by row (a fully see-through pixel has weight 128 and no
    // colour, which leaves the target as it is).
    struct TStamp {
        int Width = 0, Height = 0;
        std::vector<uint32_t> Weight, Blue, Green, Red;
    };
    static TStamp MakeStamp(const TABitmap& picture);

    // A part of the picture: columns X0 … X1 − 1 of rows Y0 … Y1 − 1.
    struct TBox {
        int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    };
    static void DrawStamp(TABitmap& target, int x, int y, const TStamp& stamp, const TBox& clip);

    struct TSurfaceLook {
        uint32_t Owner = kAreaSurfaceColour;
        uint32_t Allied = kAreaSurfaceColour;
        uint32_t NonParticipant = kAreaSurfaceColour;
        bool operator==(const TSurfaceLook&) const = default;
    };
    std::vector<TSurfaceLook> SurfaceLooks(const TMapLook& look) const;
    // An icon drawn over the surfaces: a weather kind, or kPortStamp for a port mark;
    // -1 when the place draws nothing.
    static constexpr int32_t kPortStamp = kWeatherKinds;
    struct TStampAt {
        int32_t Kind = -1;
        int32_t X = 0, Y = 0;
        bool operator==(const TStampAt&) const = default;
    };
    // Every area's weather icon, then every area's port mark, in the order drawn.
    std::vector<TStampAt> Stamps(const TMapLook& look) const;
    const TStamp& StampOf(int32_t kind) const;
    TBox StampBox(const TStampAt& at) const;
    void PaintAll(const std::vector<TSurfaceLook>& looks, const std::vector<TStampAt>& stamps,
                  TABitmap& out) const;
    // Pixels X0 … X1 − 1 of row y without the icons.
    void PaintRow(const std::vector<TSurfaceLook>& looks, int y, int x0, int x1,
                  uint32_t* dst) const;
    void PaintBox(const std::vector<TSurfaceLook>& looks, const std::vector<TStampAt>& stamps,
                  const TBox& box, TABitmap& out) const;

    bool loaded_ = false;
    TMapPictures pictures_;
    TSurfaceLabels surfaces_;
    // The map as painted outside every surface, and the plain map inside them.
    TABitmap fixed_;
    // Each tile repeated across the map's width, one row per tile row.
    std::vector<uint32_t> tile_rows1_, tile_rows2_;
    int tile_height1_ = 0, tile_height2_ = 0;
    // The hatching of a surface for each of its four looks (allied or not, non-
    // participant or not), row by row over the period of both tiles; empty when that
    // period is too long to keep (the tiles are then read pixel by pixel).
    std::array<std::vector<uint32_t>, 4> hatch_rows_;
    int hatch_period_ = 0;
    // Where each row's surface spans begin in the span list (one entry more than rows).
    std::vector<size_t> row_spans_;
    std::array<TStamp, kWeatherKinds> weather_stamps_;
    TStamp port_stamp_;
    // The tile row of an empty tile, which hatches nothing.
    std::vector<uint32_t> zeros_;
    // The box around each surface.
    std::vector<TBox> surface_boxes_;

    // What the last PaintChanges painted.
    bool painted_ = false;
    std::vector<TSurfaceLook> painted_looks_;
    std::vector<TStampAt> painted_stamps_;
};

// Colour-byte raster operations of the map passes (the transparency byte of `dst`
// is kept): dst := dst OR src, dst := dst AND src, over the part both cover.
void OrColours(TABitmap& dst, const TABitmap& src);
void AndColours(TABitmap& dst, const TABitmap& src);

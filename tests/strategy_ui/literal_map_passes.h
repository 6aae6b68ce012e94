/*
 * Paints ownership, hatching and icons onto a copy of the plain map and returns it. Owner colours
 * are flood-filled into a copy of the index picture and ORed onto the map; the hatching is then
 * built as a mask and ANDed over the result. The icons go on last, so neither step alters them.
 */
#pragma once
// The map colouring as whole-picture passes, step by step (fill, OR, AND, invert),
// the way the fused painter must come out; only the tests use it.

#include "media/colour_ops.h"
#include "media/text_draw.h"
#include "strategy_ui/flood_fill.h"
#include "strategy_ui/map_painter.h"

inline TABitmap PaintMapLiterally(const TMapPictures& pictures, const TMapLook& look) {
    const auto areaCount = static_cast<int>(look.Areas.size());
    TABitmap map = pictures.Map;
    const int w = map.Width(), h = map.Height();
    TABitmap index(w, h);
    CopyPixels(index, 0, 0, pictures.Index, 0, 0, w, h);

    // Ownership colours.
    TABitmap fills = index;
    // A filled surface no longer has the surface colour, so a second fill there does nothing and
    // the first owner wins, unless its colour was kAreaSurfaceColour itself.
    for (const TMapAreaLook& area : look.Areas)
        if (area.Theatre && area.HasOwner)
            FloodFillSurface(fills, area.PaintX, area.PaintY, area.OwnerColour);
    for (const TSecondRegion& second : kSecondRegions) {
        // With 130 areas in the look, a region for area 130 or above is skipped instead of
        // indexing past the end.
        if (second.Area >= areaCount) continue;
        const TMapAreaLook& area = look.Areas[static_cast<size_t>(second.Area)];
        if (area.HasOwner) FloodFillSurface(fills, second.X, second.Y, area.OwnerColour);
    }
    OrColours(map, fills);

    // Hatching of the allies and of the non-participants.
    TABitmap allied = index;
    TABitmap neutral = index;
    for (const TMapAreaLook& area : look.Areas)
        if (area.Theatre && area.Allied)
            FloodFillSurface(allied, area.PaintX, area.PaintY, MakePixel(255, 255, 255));
    TABitmap tiles(w, h);
    TileBitmap(tiles, pictures.Tile1);
    AndColours(allied, tiles);
    for (const TMapAreaLook& area : look.Areas)
        if (area.Theatre && area.NonParticipant && area.PaintX != -1)
            FloodFillSurface(neutral, area.PaintX, area.PaintY, MakePixel(255, 255, 255));
    TileBitmap(tiles, pictures.Tile2);
    AndColours(neutral, tiles);
    OrColours(allied, neutral);
    // Turns the hatching into a mask: in an allied surface a tile pixel of 0xFFFFFF becomes 0 and
    // blacks out the map, while a pixel that is 0 in both layers becomes 0xFFFFFF and keeps the
    // map's colour.
    InvertRect(0, 0, w, h, allied);
    AndColours(map, allied);

    if (look.ShowWeather)
        for (const TMapAreaLook& area : look.Areas)
            if (area.PaintX != -1 && area.Weather >= 0 && area.Weather < kWeatherKinds)
                DrawPicture(map, area.PaintX, area.PaintY,
                            pictures.Weather[static_cast<size_t>(area.Weather)]);
    for (const TMapAreaLook& area : look.Areas)
        if (area.Theatre && area.PortX != -1)
            DrawPicture(map, area.PortX, area.PortY, pictures.Port);
    return map;
}

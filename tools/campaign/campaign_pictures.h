#pragma once
// The map pictures of the campaign, all drawn from one WorldMap so that they agree
// with the data files: the visible map, the area index map, the click map, the mini
// map, one highlight per area and the two hatching tiles.

#include <map>
#include <string>
#include <vector>

#include "platform/abitmap.h"
#include "tools/campaign/campaign_map.h"

namespace campaign {

class LabelFont;

// Index map colours: area insides and everything else.
constexpr uint32_t kInsideColour = MakePixel(1, 1, 1);
constexpr uint32_t kBorderColour = MakePixel(0, 0, 0);

// The visible map with the area names; `names`, when given, receives one byte per
// pixel: where a name changed the picture, kNameLetter for its light letters and
// kNameOutline for the rest (outline and blended edges), 0 elsewhere.
constexpr uint8_t kNameOutline = 1;
constexpr uint8_t kNameLetter = 2;
TABitmap RenderMap(const WorldMap& map, LabelFont& font, std::vector<uint8_t>* names = nullptr);
// The index map. Pixels of `names` are left out of the area insides, so that the
// ownership colours and the hatching, which the game paints through the insides,
// leave the names as drawn. Where a whole name would cut an area's inside apart,
// only its letters are left out, and where even they would, none of it.
TABitmap RenderIndexMap(const WorldMap& map, const std::vector<uint8_t>* names = nullptr);
TABitmap RenderClickMap(const WorldMap& map);
TABitmap RenderMiniMap(const WorldMap& map);
// The highlight of one area: its bounding box, and the mask that shapes it.
void RenderHighlight(const WorldMap& map, int area, TABitmap& picture, TABitmap& mask);
TABitmap RenderTile(int pattern);

// What the strategy screen shows at the start: the map with every theatre area
// filled in its owner's colour through the index map (as the map colouring does).
// `colours` maps camp names (UTF-8) to Windows colour values (0xBBGGRR).
TABitmap RenderOwnerPreview(const WorldMap& map, const TABitmap& visible, const TABitmap& index,
                            const std::map<std::string, uint32_t>& colours);

// Flood fill of the 4-connected surface of `surface` colour around (x, y).
void FloodFill(TABitmap& picture, int x, int y, uint32_t surface, uint32_t colour);

}  // namespace campaign

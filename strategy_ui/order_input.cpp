// Giving move orders on the map: the reachable areas with their distances, the route
// arrows of a unit, and the clicks that order the selection step by step.
#include <algorithm>
#include <string>

#include "combat/area_links.h"
#include "combat/move_orders.h"
#include "combat/route_search.h"
#include "media/font.h"
#include "media/log.h"
#include "media/sjis.h"
#include "media/text_draw.h"
#include "shell/abmp_sprite.h"
#include "strategy_ui/strategy_screen.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

constexpr int kClickSound = 102;
constexpr int kRefuseSound = 110;
constexpr int kAirBit = 4, kBoatBit = 16;

// The cost of a step as the order giving counts it: the land distance, or the
// neighbour's value for an adjacent step once the selection has moved.
int StepDistance(int from, int to, int moved) {
    int d = LandSteps(from, to);
    const TAreaRec* rec = AreaRecAt(from);
    if (d == 1 && moved != 0 && rec != nullptr) d = NeighbourValue(*rec, to);
    return d;
}

// Draws `picture` into a layer with transparency: every pixel of the picture that is
// not fully see-through replaces the layer's, its transparency with it.
void StampOnLayer(TABitmap& layer, int x, int y, const TABitmap& picture, bool invert) {
    for (int py = 0; py < picture.Height(); ++py)
        for (int px = 0; px < picture.Width(); ++px) {
            const uint32_t p = picture.Pixel(px, py);
            if (PixelTransparency(p) == 255) continue;
            layer.SetPixel(x + px, y + py, invert ? p ^ 0x00FFFFFFu : p);
        }
}

}  // namespace

void TStrategyScreen::ShowMoveRange(int from) {
    reachable_.fill(false);
    TABitmap& overlay = *RangeOverlay->Picture;
    overlay = painter_.IndexMap();
    const int count = std::clamp(AreaCount, 0, kMaxAreas);
    for (int i = 0; i < count; ++i) {
        if (!CanReach(from, i, OrderMoved, OrderRange, OrderKinds, OrderHome)) continue;
        DebugLog(SJ("進攻可能：") + AreaTable[static_cast<size_t>(i)].Name.Str());
        reachable_[static_cast<size_t>(i)] = true;
        const TAreaRec& rec = AreaTable[static_cast<size_t>(i)];
        FloodFillSurface(overlay, rec.MapX, rec.MapY, MakePixel(255, 255, 255));
    }
    TFont font;
    for (int i = 0; i < count; ++i) {
        const TAreaRec& rec = AreaTable[static_cast<size_t>(i)];
        if (rec.MapX == -1) continue;
        const int d = StepDistance(from, i, OrderMoved);
        int back = 0;
        const TArea* area = World() != nullptr ? World()->AreaAt(i) : nullptr;
        if (area != nullptr && PlayerCamp != nullptr &&
            ((OrderKinds == kAirBit && AirfieldSlot(*area, *PlayerCamp) == -1) ||
             (OrderKinds == kBoatBit && PortSlot(*area, *PlayerCamp) == -1)))
            back = StepDistance(OrderHome, i, OrderMoved);
        font.Color =
            reachable_[static_cast<size_t>(i)] ? MakePixel(0, 0, 0) : MakePixel(255, 255, 255);
        DrawTextSharp(overlay, rec.MapX, rec.MapY, std::to_string(d + back + OrderMoved), font);
    }
    RangeOverlay->SetPicture(RangeOverlay->Picture);
    RangeOverlay->SetVisible(true);
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

void TStrategyScreen::ShowRoute(const TButai* unit) {
    if (unit == nullptr || unit->Area == nullptr) return;
    TABitmap& layer = *RouteLayer->Picture;
    layer.Fill(MakePixel(0, 0, 0, 255));
    const auto arrow = [this](int pic) -> const TABitmap* {
        return pic >= 1 && pic <= 9 ? &arrows_[static_cast<size_t>(pic - 1)] : nullptr;
    };
    // The way out: for each step the arrow of the last neighbour entry naming it.
    for (int p = 0; p < kRouteLength && unit->Route[p] != -1; ++p) {
        const int from = p == 0 ? unit->Area->Index : unit->Route[p - 1];
        const TAreaRec* f = AreaRecAt(from);
        const TAreaRec* t = AreaRecAt(unit->Route[p]);
        if (f == nullptr || t == nullptr) continue;
        int k = -1;
        for (int n = 0; n < kNeighbourCount; ++n)
            if (f->NeighbourNames[n].View() == t->Name.View()) k = n;
        if (k < 0) continue;
        const TAreaArrow& a = f->Arrows[k];
        if (const TABitmap* picture = arrow(a.ArrowPic))
            StampOnLayer(layer, a.ArrowX, a.ArrowY, *picture, false);
    }
    // The way back of a flyer that cannot stay at its destination, in inverted colours.
    const TArea* dest = World() != nullptr ? World()->AreaAt(unit->DestArea) : nullptr;
    const bool air = unit->Arms != nullptr && unit->Arms->Category == kCategoryAir;
    const bool boat = unit->Arms != nullptr && unit->Arms->Category == kCategoryBoat;
    if (dest != nullptr && unit->Camp != nullptr &&
        ((air && AirfieldSlot(*dest, *unit->Camp) == -1) ||
         (boat && PortSlot(*dest, *unit->Camp) == -1))) {
        const TArea* start = World()->AreaAt(FinalRouteArea(*unit));
        if (start != nullptr && start != unit->Area) {
            const bool forceNew = !IsAllied(CampRelation(unit->Camp, unit->Area->Owner));
            // A query: the route tables the orders use stay as they are.
            const TRoutePath path = QueryRoute(*World(), *start, *unit->Area, false, forceNew);
            int from = start->Index;
            for (int i = 0; i < path.Count; ++i) {
                const TAreaRec* f = AreaRecAt(from);
                const TAreaRec* t = AreaRecAt(path.Steps[static_cast<size_t>(i)]);
                if (f == nullptr || t == nullptr) break;
                int k = -1;
                for (int n = 0; n < kNeighbourCount && k < 0; ++n)
                    if (f->NeighbourNames[n].View() == t->Name.View()) k = n;
                if (k < 0) break;
                const TAreaArrow& a = f->Arrows[k];
                if (const TABitmap* picture = arrow(a.ArrowPic))
                    StampOnLayer(layer, a.ArrowX, a.ArrowY, *picture, true);
                from = path.Steps[static_cast<size_t>(i)];
            }
        }
    }
    RouteLayer->SetX(MapLeft);
    RouteLayer->SetY(MapTop);
    RouteLayer->SetPicture(RouteLayer->Picture);
    RouteLayer->SetVisible(true);
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

bool TStrategyScreen::StopsSelection(TArea& area) const {
    if (HasCapacity(area, OrderKinds)) return false;
    if ((OrderKinds & (kAirBit | kBoatBit)) != 0) return false;
    if (CampRelation(PlayerCamp, area.Owner) == 0) return false;
    if (area.Slots[0] != nullptr &&
        std::any_of(area.Slots[0]->Units.begin(), area.Slots[0]->Units.end(), [](const TButai* u) {
            return u->Strength > 0 && IsHostile(CampRelation(u->Camp, PlayerCamp));
        }))
        return false;
    if (IsLandArea(area) && ShownArea != nullptr && PortSeaZoneIndex(area) == ShownArea->Index)
        return false;
    return true;
}

bool TStrategyScreen::OrderClick(int a) {
    if (Phase() != 4 || ShownArea == nullptr || ShownArea->Slots[0] == nullptr) return false;
    std::vector<TButai*> selected;
    for (TButai* unit : ShownArea->Slots[0]->Units)
        if (unit->CheckMark != 0) selected.push_back(unit);
    if (selected.empty()) return false;
    TArea* area = World()->AreaAt(a);
    if (area == nullptr) return true;
    const bool passThrough = StopsSelection(*area);
    if (a + 1 == LastTarget && !passThrough) {
        // Closing: the selection is done; flyers get their way back.
        OrderRange = 0;
        OrderKinds = 0;
        PlaySE(kClickSound);
        for (TButai* unit : selected) unit->CheckMark = 0;
        CloseSelection(selected, a);
        ShowArea(ShownArea, 0, false);
        return true;
    }
    if (!MoveMode || !CanReach(OrderFrom, a, OrderMoved, OrderRange, OrderKinds, OrderHome)) {
        PlaySE(kRefuseSound);
        return true;
    }
    if (passThrough) return true;
    // Flyers go out step by step and get their way back when the selection closes.
    const bool first = LastTarget == -1;
    const int cost = OrderSelectionStep(selected, OrderFrom, a, first);
    OrderFrom = a;
    PlaySE(kClickSound);
    const TButai* last = selected.back();
    OrderRange -= cost;
    OrderMoved = MovedDistance(*const_cast<TButai*>(last));
    DebugLog(SJ("既移動分 ") + std::to_string(OrderMoved) + SJ(" 移動分 ") + std::to_string(cost));
    ShowMoveRange(a);
    ShowRoute(last);
    LastTarget = a + 1;
    // The tags show the new orders.
    ShowArea(ShownArea, 0, true);
    return true;
}

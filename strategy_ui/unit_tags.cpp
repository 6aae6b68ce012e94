// The unit tags: what a tag shows, selecting units on them, the detail panel on
// pointing, scrolling the list, and the tools that act on the selection at once.
#include <algorithm>
#include <cstdio>
#include <string>

#include "combat/move_orders.h"
#include "media/colour_ops.h"
#include "media/font.h"
#include "media/log.h"
#include "media/sjis.h"
#include "media/stg_bitmap.h"
#include "media/text_draw.h"
#include "media/text_layout.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"
#include "strategy_ui/strategy_screen.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

constexpr int kSelectSound = 105;
constexpr int kCampNameCells = 32;

TFont Font(int height) {
    TFont font;
    font.Height = height;
    return font;
}

// A unit in one of these two states cannot be marked by SelectAll, keeps its mark and orders in
// Cancel, and turns MoveMode off if it is marked when RecountSelection runs for orders.
bool Busy(const TButai& unit) {
    return unit.State == kStateModifying || unit.State == kStateProducing;
}

}  // namespace

// The condition word of a ship: heavily damaged, damaged, lightly damaged, intact.
std::string ShipConditionWord(double percent) {
    // The cast drops the fraction, so the steps lie just above 30, 60 and 90 percent: 30 gives (30
    // - 1) / 30 = 0, 31 gives 1, 90 still gives 2 and 91 gives 3. The clamp keeps values above 120
    // inside the table. An intact ship gets a blank, not an empty word.
    static const std::array<std::string, 4> kWords = {SJ("大破"), SJ("中破"), SJ("小破"), " "};
    const int w = std::clamp(static_cast<int>((percent - 1) / 30), 0, 3);
    return kWords[static_cast<size_t>(w)];
}

// Draws straight into the face's picture and clears nothing first, so the caller must restore the
// panel or old text and marks show through. Bit 1 of `flags` adds the selection frame and the
// state marks, bit 2 the strength; TagClick passes 3 for both.
void TStrategyScreen::DrawUnitTag(TModeSprite* face, const TButai& unit, int flags) {
    TABitmap& picture = *face->Picture;
    const TArmsRec* arms = unit.Arms;
    // Tint, frame and marks go into this copy. Picture hands out a bitmap that is shared by every
    // tag with the same arms, so colouring it directly would change the others too.
    TABitmap icon(40, 40);
    if (arms != nullptr) {
        const TABitmap& source = Picture("Ic_A" + arms->PicName.Str() + ".png");
        CopyPixels(icon, 0, 0, source, 0, 0, 40, 40);
        icon.HasAlpha = source.HasAlpha;
    }
    // The tint comes before the frame and the state marks, which therefore keep their own colours
    // on allied and foreign units.
    if (unit.Camp != PlayerCamp) {
        if (IsAllied(CampRelation(unit.Camp, PlayerCamp)))
            Tint(icon, 64, 128, 64);
        else
            Tint(icon, 128, 128, 128);
    }
    if ((flags & 1) != 0) {
        if (unit.Camp == PlayerCamp && unit.CheckMark != 0)
            DrawFrame(icon, 0, 0, MakePixel(255, 255, 255), 39, 39);
        if (unit.State == kStateModifying) DrawCached(icon, 0, 0, "Lb_Custom.png");
        if (unit.State == kStateProducing) DrawCached(icon, 0, 0, "Lb_Product.png");
        if (unit.State == kStateOrdered || unit.State == kStateLaunched)
            DrawCached(icon, 0, 0, "Lb_end.png");
    }
    // The finished icon goes in as one piece; frame and marks must already be on it, as nothing is
    // added to it afterwards.
    DrawPicture(picture, 3, 1, icon);
    // The camp-name strip has one cell per camp for the first 32 camps only.
    if (unit.Camp != nullptr && unit.Camp->Index >= 0 && unit.Camp->Index < kCampNameCells) {
        const TABitmap& names = Picture("Campname_s.jpg");
        TABitmap cell;
        // The strip is cut into 32 equal rows, so the cell height follows from the picture's
        // height and the camp's index picks the row.
        const int h = names.Height() / kCampNameCells;
        CutCell(names, 0, unit.Camp->Index, names.Width(), h, cell);
        cell.HasAlpha = names.HasAlpha;
        DrawPicture(picture, 44, 2, cell);
    }
    const uint32_t red = MakePixel(255, 0, 0);
    picture.FillRect(45, 13, 32, 2, red);
    // Green covers the red bar from the left in proportion to strength: 30 of 40 gives 32 * 30 /
    // 40 = 24 pixels. With a maximum of 0 the bar stays red and the division is avoided.
    if (unit.MaxStrength != 0)
        picture.FillRect(45, 13, std::clamp(32 * unit.Strength / unit.MaxStrength, 0, 32), 2,
                         MakePixel(0, 0x80, 0));
    picture.FillRect(45, 16, 32, 2, red);
    // Morale is measured against 100, so 75 fills 24 of the 32 pixels; the clamp stops values
    // outside 0 to 100 from leaving the bar.
    picture.FillRect(45, 16, std::clamp(32 * unit.Morale / 100, 0, 32), 2, MakePixel(0, 0, 255));
    const TFont font = Font(11);
    const bool sea = arms != nullptr && arms->Category == kCategorySea;
    if ((flags & 2) != 0) {
        // Ships show a condition word where other units show their count. The word needs a
        // percentage, so a ship with a maximum strength of 0 gets none.
        if (!sea) {
            DrawTextSharp(picture, 56, 18, "x" + std::to_string(unit.Strength), font);
        } else if (unit.MaxStrength != 0) {
            DrawTextLayer(picture, 56, 18,
                          ShipConditionWord(unit.Strength * 100.0 / unit.MaxStrength), font);
        }
    }
    if (unit.Carrier != nullptr) DrawTextSharp(picture, 44, 30, SJ("搭載中"), font);
    if (arms != nullptr && arms->CarryCapacity > 0) {
        const int places = CarrierPlaces(unit);
        // One mark per place, 8 pixels apart, with empty places shown as well. The carrier's kind
        // decides between the plane and the infantry mark; the cargo itself is not looked at.
        for (int k = 0; k < places; ++k) {
            const TButai* cargo = unit.Carried[static_cast<size_t>(k)];
            const char* mark = cargo == nullptr                     ? "mk_nil.png"
                               : arms->Kind == kKindAircraftCarrier ? "mk_plane.png"
                                                                    : "mk_inf.png";
            DrawCached(picture, 44 + 8 * k, 30, mark);
        }
    }
    if (arms != nullptr) {
        // On a tag the prototype word and the kind replace the unit's short name, while TagEnter
        // appends them to the full name.
        const std::string name = unit.Prototype != 0 ? SJ("試作") + KindName(arms->Kind)
                                                     : DisplayName(arms->ShortName.View());
        DrawTextSharp(picture, 4, 41, name, font);
    }
    face->SetPicture(face->Picture);
}

// Rebuilds the totals from the check marks, so it has to run after each change of the marks. With
// `forOrders` the order giving also starts afresh from the shown area; without it OrderRange,
// MoveMode and the other order fields keep their values.
void TStrategyScreen::RecountSelection(bool forOrders) {
    SelectedCount = 0;
    RepairFunds = RepairMaterials = 0;
    OrderArmsIndex = -1;
    if (forOrders) {
        OrderRange = 9999;
        OrderKinds = 0;
        OrderMoved = 0;
        MoveMode = true;
        LastTarget = -1;
        OrderHome = OrderFrom = ShownArea != nullptr ? ShownArea->Index : -1;
    }
    // Runs over the whole list, so marked units scrolled out of the visible tags count as well.
    for (TButai* s : area_list_) {
        if (s->CheckMark == 0) continue;
        if (forOrders) {
            // One busy unit in the selection is enough to forbid moving; it adds nothing to the
            // range or the kinds.
            if (Busy(*s)) {
                MoveMode = false;
            } else if (s->Arms != nullptr) {
                // The slowest unit sets the common range: starting from 9999, ranges 6 and 4 leave
                // 4.
                OrderRange = std::min(OrderRange, s->Arms->Range);
                OrderKinds |= CategoryBit(s->Arms->Category);
            }
            // A loaded unit that is not an aircraft cannot move by itself, so it takes the move
            // mode and the range from the whole selection.
            if (s->Carrier != nullptr &&
                (s->Arms == nullptr || s->Arms->Category != kCategoryAir)) {
                MoveMode = false;
                OrderRange = 0;
            }
        }
        RepairFunds += RepairEstimate1(*s);
        RepairMaterials += RepairEstimate2(*s);
        ++SelectedCount;
        // Ends as -1 for no selection, the arms index if all marked units share it, or -2 for a
        // mixture: 5, 5, 7 gives 5, 5, -2. Once it is -2 a later unit does not bring an index
        // back.
        OrderArmsIndex = OrderArmsIndex == -1             ? s->ArmsIndex
                         : OrderArmsIndex == s->ArmsIndex ? OrderArmsIndex
                                                          : -2;
    }
}

// Toggles the mark of a player's unit and shows the detail of whichever unit was clicked. Units of
// other camps can be looked at this way but not selected.
void TStrategyScreen::TagClick(int position) {
    TButai* unit = ListedUnit(position);
    if (unit == nullptr || !Idle()) return;
    if (unit->Camp == PlayerCamp) {
        unit->CheckMark = unit->CheckMark != 0 ? 0 : 1;
        MovedDistance(*unit) = 0;
        RecountSelection(true);
        // When the last mark goes, the Command phase (4) loses its overlays and the Prepare phase
        // (2) its unit tools, since nothing is left for them to act on.
        if (SelectedCount == 0) {
            if (Phase() == 4) HideOrderLayers();
            if (Phase() == 2)
                for (TButtonSprite* tool : UnitTools) tool->SetEnabled(false);
        } else if (Phase() == 4 && !Busy(*unit)) {
            // This is also reached when the click removed a mark and others remain; the route
            // drawn is then still that of the clicked unit.
            ShowMoveRange(ShownArea->Index);
            ShowRoute(unit);
        }
    }
    // Only a tag that shows this unit is redrawn, not the whole panel. Restoring the face first is
    // what makes the frame vanish on deselection.
    for (int i = 0; i < kUnitTagCount; ++i) {
        if (tag_units_[static_cast<size_t>(i)] != unit) continue;
        TModeSprite* face = TagFaces[static_cast<size_t>(i)];
        RestorePanel(face);
        DrawUnitTag(face, *unit, 3);
    }
    DisplayButaiDetail(position);
    PlaySE(kSelectSound);
}

// Works as a toggle: if every unit that can be selected is marked already, all marks go, otherwise
// the missing ones are added.
void TStrategyScreen::SelectAll() {
    if (ShownArea == nullptr) return;
    // Other camps' units and busy ones count as selected here, or they would keep the button from
    // ever deselecting. A list without selectable units therefore also takes the deselecting
    // branch.
    const bool allSelected = std::all_of(area_list_.begin(), area_list_.end(), [](const TButai* u) {
        return u->Camp != PlayerCamp || Busy(*u) || u->CheckMark != 0;
    });
    for (TButai* u : area_list_) {
        if (u->Camp != PlayerCamp) continue;
        if (allSelected)
            u->CheckMark = 0;
        else if (!Busy(*u))
            u->CheckMark = 1;
    }
    const bool selecting = !allSelected;
    // Order giving starts afresh only when units are selected in the Command phase; otherwise just
    // the totals are brought up to date.
    RecountSelection(Phase() == 4 && selecting);
    if (Phase() == 4 && selecting && MoveMode && SelectedCount > 0) ShowMoveRange(ShownArea->Index);
    PlaySE(kSelectSound);
    if (SelectedCount == 0) HideOrderLayers();
    // The orders are kept on redrawing, because the recount above has just set them up for the new
    // selection.
    ShowArea(ShownArea, 0, true);
}

void TStrategyScreen::Replenish() {
    if (ShownInst == nullptr || ShownArea == nullptr) return;
    // SelectedUnits returns its own vector, so taking marks off inside the loop does not disturb
    // the iteration.
    for (TButai* unit : SelectedUnits()) {
        // Replenishing needs a unit based at the shown installation in an area whose owner is
        // allied to the unit's camp. Others are passed over without losing their mark in this
        // loop.
        if (unit->Base != ShownInst || !IsAllied(CampRelation(unit->Camp, ShownArea->Owner)))
            continue;
        ::Replenish(*unit);
        unit->CheckMark = 0;
    }
    RecountSelection(false);
    ShowArea(ShownArea, ShownInst->SlotIndex, false);
    DrawResources();
}

void TStrategyScreen::ConvertSelectionToTransport() {
    for (TButai* unit : SelectedUnits()) ConvertToAircraftTransport(*unit);
    Cancel();
}

// Turns the selected transports back. Units with a maximum strength of 0 are passed over, both
// here and for the cargo below.
void TStrategyScreen::RestoreSelectionFromTransport() {
    for (TButai* unit : SelectedUnits()) {
        if (unit->MaxStrength == 0) continue;
        RestoreFromTransport(*unit);
        // Read after the carrier was restored. The unit in its first place may itself be a
        // transport ship and is then turned back in the same step.
        TButai* first = unit->Carried[0];
        if (first != nullptr && first->Arms != nullptr && first->Arms->Kind == kKindTransportShip &&
            first->MaxStrength != 0)
            RestoreFromTransport(*first);
    }
    Cancel();
}

// Takes back the orders of a single unit of the player in the Command phase, selected or not, if
// it is ordered or launched. Cancel does the same for the marked units.
void TStrategyScreen::TagRightClick(int position) {
    TButai* unit = ListedUnit(position);
    if (unit == nullptr || !Idle() || unit->Camp != PlayerCamp || Phase() != 4) return;
    if (unit->State != kStateOrdered && unit->State != kStateLaunched) return;
    ClearOrders(*unit);
    MovedDistance(*unit) = 0;
    // An unused route entry holds -1, as area 0 is a valid index.
    std::fill(std::begin(unit->Route), std::end(unit->Route), -1);
    // The state to return to depends on where the unit is: on a carrier it is loaded, otherwise it
    // stands by.
    unit->State = unit->Carrier != nullptr ? kStateLoaded : kStateStandby;
    ShowArea(ShownArea, 0, false);
}

void TStrategyScreen::TagEnter(int position) {
    TButai* unit = ListedUnit(position);
    if (unit == nullptr || chart_shown_ || (Phase() != 2 && Phase() != 4)) return;
    const TArmsRec* arms = unit->Arms;
    if (arms == nullptr) return;
    // The last unit's texts are still in the panel's bitmap, so the clean picture has to come back
    // before anything is drawn.
    RestorePanel(UnitDetailPanel);
    TABitmap& panel = *UnitDetailPanel->Picture;
    DrawPictureFile(panel, 4, 4, "Il_A" + arms->PicName.Str() + ".jpg");
    TFont big;
    big.SetSize(11);
    std::string title = DisplayName(arms->Name.View());
    if (unit->Prototype != 0) title += SJ("試作") + KindName(arms->Kind);
    // A transport ship keeps the index of its other arms type; that name follows in brackets if
    // the index leads to a record.
    if (arms->Kind == kKindTransportShip) {
        const TArmsRec* saved = ArmsRecAt(unit->SavedArmsIndex);
        if (saved != nullptr) title += "(" + DisplayName(saved->Name.View()) + ")";
    }
    DrawTextSharp(panel, 140, 6, title, big);
    TFont small;
    small.SetSize(10);
    DrawTextSharp(panel, 284, 8, KindName(arms->Kind), small);
    char text[16];
    // The attack values stand 16 pixels apart, at y 26, 42 and so on. Padding to three characters
    // keeps their last digits in line.
    for (int i = 0; i < kAttackCount; ++i) {
        std::snprintf(text, sizeof text, "%3d", arms->Attack[i]);
        DrawNumber(panel, 187, 26 + 16 * i, text, number_font12_);
    }
    std::snprintf(text, sizeof text, "%3d", arms->Defense);
    DrawNumber(panel, 291, 26, text, number_font12_);
    std::snprintf(text, sizeof text, "%3d", arms->Mobility);
    DrawNumber(panel, 291, 42, text, number_font12_);
    std::snprintf(text, sizeof text, "%3d", arms->Range);
    DrawNumber(panel, 291, 58, text, number_font12_);
    const TFont font = Font(11);
    if (DebugMode) DrawTextSharp(panel, 200, 108, "ToArea:" + std::to_string(unit->DestArea), font);
    // `k` counts the cargo drawn, not the places, so gaps close up: with the first place empty,
    // the next two units appear at y 82 and 94. The label is drawn with the first one found and is
    // absent for an empty carrier.
    int k = 0;
    for (const TButai* cargo : unit->Carried) {
        if (cargo == nullptr || cargo->Arms == nullptr) continue;
        if (k == 0) DrawCached(panel, 236, 82, "lbl_tousai.jpg");
        DrawTextSharp(panel, 262, 82 + 12 * k, cargo->Arms->ShortName.View(), font);
        ++k;
    }
    if (unit->Carrier != nullptr && unit->Carrier->Arms != nullptr)
        DrawTextSharp(panel, 144, 112, unit->Carrier->Arms->ShortName.Str() + SJ("に搭載中"), font);
    UnitDetailPanel->SetPicture(UnitDetailPanel->Picture);
    UnitDetailPanel->SetVisible(true);
    UnitDetailPanel->FadeAlpha(0, 255, 500);
}

void TStrategyScreen::TagLeave() {
    UnitDetailPanel->FadeAlpha(255, 0, 100);
    RestorePanel(UnitDetailPanel);
    UnitDetailPanel->Alpha = 0;
    UnitDetailPanel->Fading = false;
    UnitDetailPanel->SetVisible(false);
}

// Goes back one page of 18 tags and stops at 0, so a top of 10 becomes 0 rather than -8. At the
// top already, nothing is redrawn.
void TStrategyScreen::ScrollUnitListUp() {
    if (ShownArea == nullptr || ShownInst == nullptr || !UnitListUp->Enabled) return;
    const int top = std::max(UnitListTop - kUnitTagCount, 0);
    if (top == UnitListTop) return;
    UnitListTop = top;
    ShowArea(ShownArea, ShownInst->SlotIndex, true);
}

void TStrategyScreen::ScrollUnitListDown() {
    if (ShownArea == nullptr || ShownInst == nullptr || !UnitListDown->Enabled) return;
    // Stops once the current page reaches the end of the list: 40 units give the tops 0, 18 and
    // 36, and 36 + 18 is past 40. A list of exactly 18 does not scroll.
    if (UnitListTop + kUnitTagCount >= static_cast<int>(area_list_.size())) return;
    UnitListTop += kUnitTagCount;
    // Paging keeps the orders, so a selection can be built up over several pages.
    ShowArea(ShownArea, ShownInst->SlotIndex, true);
}

// Removes the marks and, in the Command phase, also the orders of the marked units. The conversion
// tools call it last to drop the selection and redraw the panels.
void TStrategyScreen::Cancel() {
    if (ShownArea == nullptr || ShownInst == nullptr) return;
    // The selection lives on the units the panel lists.
    for (TButai* unit : area_list_) {
        if (unit->CheckMark == 0 || Busy(*unit)) continue;
        unit->CheckMark = 0;
        if (Phase() == 4) {
            unit->State = unit->Carrier != nullptr ? kStateLoaded : kStateStandby;
            ClearOrders(*unit);
            // Cargo is listed under its carrier and need not be marked itself, so its orders are
            // cleared along with the carrier's. Its state is left as it is.
            for (TButai* cargo : unit->Carried)
                if (cargo != nullptr) ClearOrders(*cargo);
            MovedDistance(*unit) = 0;
        }
    }
    for (TButtonSprite* tool : UnitTools) tool->SetEnabled(false);
    ShowArea(ShownArea, ShownInst->SlotIndex, false);
}

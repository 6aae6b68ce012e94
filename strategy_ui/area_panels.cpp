// The right-hand panels: the area, its five installation slots and the units
// stationed there, the installation detail and the tools each offers.
#include <algorithm>
#include <cstdio>
#include <string>

#include "combat/area_links.h"
#include "combat/carrier_dlg_mode.h"
#include "economy/build_dlg_mode.h"
#include "economy/custom_dlg_mode.h"
#include "economy/develop_dlg_mode.h"
#include "economy/economy_commands.h"
#include "economy/economy_rules.h"
#include "economy/product_dlg_mode.h"
#include "media/font.h"
#include "media/log.h"
#include "media/sjis.h"
#include "media/stg_bitmap.h"
#include "media/text_draw.h"
#include "media/text_layout.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"
#include "shell/picture_source.h"
#include "strategy_ui/strategy_screen.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

constexpr int kSelectSound = 105;
constexpr int kClickSound = 102;
constexpr int kSlotIconTagBase = 8192;
constexpr int kUnitTagBase = 0x30000;
constexpr int32_t kDeveloping = 0x10000;
constexpr int32_t kProducing = 0x20000;

// The text "-1" as a type name marks a slot with nothing in it; UsedSlot treats it like a null
// pointer.
bool IsNone(const TString32& name) {
    return name.View() == "-1";
}

bool UsedSlot(const TInst* inst) {
    return inst != nullptr && !IsNone(inst->Rec.TypeName);
}

TFont Font(int height, uint32_t colour = MakePixel(0, 0, 0)) {
    TFont font;
    font.Height = height;
    font.Color = colour;
    return font;
}

// Sort key of the unit panel (32-bit arithmetic, wrapping): the player's units first,
// then the allies', then the others'.
int32_t PanelKey(const TButai& unit) {
    // Each term outweighs the ones before it while the values stay small, so the player's units
    // sort by state, then kind, then list index. With ListIndex 5, kind 2, camp 3 and state 1 the
    // key is 5 + 131070 + 3145725 + 2097151 = 5373951. Unsigned arithmetic makes an overflow wrap
    // instead of being undefined.
    const uint32_t camp = unit.Camp != nullptr ? static_cast<uint32_t>(unit.Camp->Index) : 0;
    const uint32_t kind = unit.Arms != nullptr ? static_cast<uint32_t>(unit.Arms->Kind) : 0;
    uint32_t key = static_cast<uint32_t>(unit.ListIndex) + kind * 0xFFFFu + camp * 0xFFFFFu;
    if (unit.Camp == PlayerCamp) {
        key += static_cast<uint32_t>(unit.State) * 0x1FFFFFu;
    } else if (IsAllied(CampRelation(unit.Camp, PlayerCamp))) {
        key += 0x2FFFFFFFu;
    } else {
        key += 0x3FFFFFFFu;
    }
    return static_cast<int32_t>(key);
}

}  // namespace

void TStrategyScreen::OpeningChild() {
    if (host_.ChildOpened) host_.ChildOpened();
}

void TStrategyScreen::PlaySE(int no) const {
    if (MainForm != nullptr) MainForm->PlaySE(no);
}

// Loads a picture on first use and keeps it under its name. The map holds pointers, so a returned
// reference survives later additions. The bitmap is shared by later callers, hence const: labels
// are drawn on image cells or panels, not on it.
const TABitmap& TStrategyScreen::Picture(const std::string& name) {
    std::unique_ptr<TABitmap>& picture = pictures_[name];
    if (!picture) picture = LoadPictureFile(name);
    return *picture;
}

void TStrategyScreen::DrawCached(TABitmap& target, int x, int y, const std::string& name) {
    DrawPicture(target, x, y, Picture(name));
}

// Draws the label on all four cells of a button's strip, so it shows whichever cell the button
// displays. Cells that do not exist are passed over.
void TStrategyScreen::OverlayCells(int first, const std::string& name) {
    const TABitmap& label = Picture(name);
    for (int k = 0; k < 4; ++k)
        if (TABitmap* cell = Mode().Images.Get(first + k)) DrawPicture(*cell, 0, 0, label);
}

// Positions are indexes into area_list_ as last sorted; one outside it gives null, which callers
// must test.
TButai* TStrategyScreen::ListedUnit(int position) const {
    if (position < 0 || position >= static_cast<int>(area_list_.size())) return nullptr;
    return area_list_[static_cast<size_t>(position)];
}

// Units come from slot 0 alone, whichever installation is shown; without a slot 0 the list is
// empty.
void TStrategyScreen::SortAreaList(TArea& area) {
    area_list_.clear();
    if (area.Slots[0] != nullptr) area_list_ = area.Slots[0]->Units;
    // A copy is sorted: the order of the installation's own list is the world's.
    std::stable_sort(area_list_.begin(), area_list_.end(),
                     [](const TButai* a, const TButai* b) { return PanelKey(*a) < PanelKey(*b); });
}

// The selection lives in the units' own CheckMark, not in the screen, so it would outlast a change
// of area if it were not cleared here.
void TStrategyScreen::ClearSelection(const std::vector<TButai*>& units) {
    for (TButai* unit : units) unit->CheckMark = 0;
}

void TStrategyScreen::HideOrderLayers() {
    RangeOverlay->SetVisible(false);
    RouteLayer->SetVisible(false);
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

// The result follows the panel's order, so its front is the selected unit listed highest.
std::vector<TButai*> TStrategyScreen::SelectedUnits() const {
    std::vector<TButai*> selected;
    for (TButai* unit : area_list_)
        if (unit->CheckMark != 0) selected.push_back(unit);
    return selected;
}

// --- showing an area ------------------------------------------------------------------

void TStrategyScreen::ShowArea(TArea* area, int slot, bool keepOrders) {
    if (MapSprite == nullptr || area == nullptr || Phase() == 5) return;
    // Must run while area_list_ still holds the old area's units; ShowInstUnits refills the list.
    // That method repeats the test because InstOnClick calls it directly.
    if (ShownArea != nullptr && ShownArea != area) ClearSelection(area_list_);
    NoScoutPanel->SetVisible(false);
    if (HardMode() && area->Rec->Visible == 0) {
        // An area with Visible 0 is covered when the relation to its owner is 0. A sea area is
        // also covered when slot 0 holds no unit of the player, which includes an empty list. The
        // cover changes only NoScoutPanel; the icons and unit tags are still filled in below.
        bool hidden = CampRelation(area->Owner, PlayerCamp) == 0;
        if (!hidden && IsSeaArea(*area) && area->Slots[0] != nullptr) {
            hidden = std::none_of(area->Slots[0]->Units.begin(), area->Slots[0]->Units.end(),
                                  [](const TButai* u) { return u->Camp == PlayerCamp; });
        }
        NoScoutPanel->SetVisible(hidden);
    }
    ShowInstUnits(area, slot, keepOrders);
    // Comes after ShowInstUnits, which sets ShownArea and ShownInst. It puts the area's own text
    // in the panel and makes the area the shown object.
    if (ShownArea == area && ShownInst != nullptr) DisplayAreaInfo(*area);
}

void TStrategyScreen::ShowInstUnits(TArea* area, int slot, bool keepOrders) {
    if (MapSprite == nullptr || area == nullptr) return;
    if (ShownArea != nullptr && ShownArea != area) ClearSelection(area_list_);
    ShownArea = area;
    // A slot number out of range ends up as a null installation and is refused together with
    // unused slots.
    TInst* inst = slot >= 0 && slot < kSlotCount ? area->Slots[static_cast<size_t>(slot)] : nullptr;
    if (!UsedSlot(inst)) {
        DebugLog("Inst is nil");
        return;
    }
    ShownInst = inst;
    TMode& mode = Mode();
    for (int i = 0; i < kSlotCount; ++i) {
        TButtonSprite* icon = SlotIcons[static_cast<size_t>(i)];
        icon->HintText.clear();
        const TInst* s = area->Slots[static_cast<size_t>(i)];
        if (!UsedSlot(s)) {
            icon->SetVisible(false);
            continue;
        }
        const int cells = icon->ImageIndex;
        // The strip is replaced before anything is drawn on it, so labels from the area shown
        // before do not pile up. The later overlays then go on top of the fresh picture.
        mode.Images.ReplaceStrip(cells, Picture("Ic_B" + s->Rec.TypeName.Str() + ".png"), 4);
        if (area->Owner == PlayerCamp) icon->HintText = s->Rec.Description.Str();
        if (s->Rec.BuildLeft != 0) OverlayCells(cells, "Lb_Built.png");
        if (area->SlotShared[static_cast<size_t>(i)] != 0)
            for (int k = 0; k < 4; ++k)
                DrawCached(*mode.Images.Get(cells + k), 0, 26, "ss_Mkr.png");
        // A destroyed installation shows only the break mark, even if its developing bit is still
        // set.
        if (s->Rec.HP == 0) {
            OverlayCells(cells, "Ic_Break.png");
        } else if ((s->Rec.Activity & kDeveloping) != 0) {
            OverlayCells(cells, "Lb_Develop.png");
        }
        icon->SetPicture(icon->Picture);
        // Packs area and slot into one number, which InstOnClick takes apart again. The factor 6
        // must be the same in both places and larger than the highest slot number.
        icon->Tag = kSlotIconTagBase + area->Index * 6 + i;
        icon->OnClick = [this](TModeSprite* sprite) { InstOnClick(sprite); };
        icon->SetVisible(true);
    }
    // All tags are hidden and their unit pointers dropped first, because the new list may fill
    // fewer of them than the last one did.
    for (int i = 0; i < kUnitTagCount; ++i) {
        UnitTags[static_cast<size_t>(i)]->SetVisible(false);
        TagFaces[static_cast<size_t>(i)]->SetVisible(false);
        tag_units_[static_cast<size_t>(i)] = nullptr;
    }
    SortAreaList(*area);
    // With keepOrders set, the range, kinds and last target survive, so a redraw does not drop an
    // order in progress.
    if (!keepOrders) {
        OrderRange = 9999;
        OrderKinds = 0;
        LastTarget = -1;
        HideOrderLayers();
    }
    int tag = 0;
    // p walks the sorted list and tag the visible places. They drift apart because units in
    // production are skipped without using a place: if position 0 is producing, tag 0 shows
    // position 1. The handlers therefore capture p, which is valid until the list is sorted again,
    // and each pass binds them anew.
    for (int p = std::max(UnitListTop, 0);
         p < static_cast<int>(area_list_.size()) && tag < kUnitTagCount; ++p) {
        TButai* unit = area_list_[static_cast<size_t>(p)];
        if (unit->State == kStateProducing) continue;
        TModeSprite* face = TagFaces[static_cast<size_t>(tag)];
        RestorePanel(face);
        DrawUnitTag(face, *unit, unit->Camp == PlayerCamp ? 3 : 2);
        TButtonSprite* button = UnitTags[static_cast<size_t>(tag)];
        button->Tag = kUnitTagBase + p;
        tag_units_[static_cast<size_t>(tag)] = unit;
        button->OnClick = [this, p](TModeSprite*) { TagClick(p); };
        button->OnRightClick = [this, p](TModeSprite*) { TagRightClick(p); };
        button->OnMouseEnter = [this, p](TModeSprite*) { TagEnter(p); };
        button->OnMouseLeave = [this](TModeSprite*) { TagLeave(); };
        button->SetVisible(true);
        face->SetVisible(true);
        ++tag;
    }
    const bool scrolls = area_list_.size() >= kUnitTagCount + 1;
    UnitListUp->SetEnabled(scrolls);
    UnitListDown->SetEnabled(scrolls);
    // All unit tools are withdrawn first, then offered again as the present state allows, so none
    // carries over from the previous area.
    for (TButtonSprite* tool : UnitTools) WithdrawTool(tool);
    OfferTool(UnitTools[0], "Btn_tl_Sel.jpg", SJ("全選択　　　　　　　部隊を全て選びます"),
              [this] { SelectAll(); });
    OfferReplenish();
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

// A negative slot means the installation now shown, or slot 0 when there is none. Any order in
// progress is reset.
void TStrategyScreen::ShowAreaAgain(int slot) {
    if (ShownArea == nullptr) return;
    ShowArea(ShownArea, slot >= 0 ? slot : (ShownInst != nullptr ? ShownInst->SlotIndex : 0),
             false);
}

void TStrategyScreen::ShowUnitAgain() {
    if (ShownInst != nullptr) ClearSelection(ShownInst->Units);
    ShowAreaAgain(-1);
    for (int p = 0; p < static_cast<int>(area_list_.size()); ++p)
        if (area_list_[static_cast<size_t>(p)] == ShownObject) DisplayButaiDetail(p);
}

void TStrategyScreen::SelectArea(int area) {
    TArea* object = World() != nullptr ? World()->AreaAt(area) : nullptr;
    if (object == nullptr) return;
    // Reset before ShowArea, since the tags start from this position and the old scroll offset
    // belongs to another area's list.
    UnitListTop = 0;
    ShowHighlight(area);
    ShowArea(object, 0, false);
}

// The caller must pass a valid area index, because the marker tables are read without a check;
// SelectArea has already looked the area up. Area 7 uses mask007.jpg. The marker positions are
// relative to the map, hence the added MapLeft and MapTop.
void TStrategyScreen::ShowHighlight(int area) {
    char name[16];
    std::snprintf(name, sizeof name, "mask%03d.jpg", area);
    highlight_area_ = area;
    Mode().SetSpritePictureAt(
        AreaHighlight, name, WorldTables.MarkerX[static_cast<size_t>(area)] + MapLeft,
        WorldTables.MarkerY[static_cast<size_t>(area)] + MapTop, -1, 255, false, true);
    AreaHighlight->Tag = area;
}

// --- the area panel -------------------------------------------------------------------

void TStrategyScreen::DisplayAreaInfo(TArea& area) {
    // Comes before all drawing, since the text goes straight onto the panel's picture and would
    // otherwise overlap what was there.
    RestorePanel(AreaPanel);
    ShownObject = &area;
    TABitmap& panel = *AreaPanel->Picture;
    const TCamp* owner = area.Owner;
    {
        const TABitmap& flag = Picture("IC_N" + area.Rec->OwnerName.Str() + ".png");
        TABitmap cell;
        // The flag picture holds four cells side by side; only the leftmost quarter is drawn.
        CutCell(flag, 0, 0, flag.Width() / 4, flag.Height(), cell);
        DrawPicture(panel, 12, 12, cell);
    }
    const TFont font = Font(12);
    // Camps 0 to 2 are the reserved ones, so no owner name is written for them.
    if (owner != nullptr && owner->Index > 2 && owner->Rec != nullptr)
        DrawTextSharp(panel, 82, 4, owner->Rec->Name.View(), font);
    if (ColdWave > 0 && area.Rec->ColdArea > 0)
        DrawTextSharp(panel, 204, 4, SJ("*寒波*"), Font(10, MakePixel(64, 64, 255)));
    std::string name = area.Rec->Name.Str();
    // The capital is recognised by name and against the present owner, so a capital held by
    // another camp does not get the mark.
    if (owner != nullptr && owner->Rec != nullptr &&
        owner->Rec->CapitalName.View() == area.Rec->Name.View())
        name += SJ(" [首都]");
    DrawTextSharp(panel, 82, 17, name, font);
    static const std::array<std::string, 5> kWeatherWords = {SJ("晴れ"), SJ("曇り"), SJ(" 雨 "),
                                                             SJ(" 雪 "), SJ(" 嵐 ")};
    const int weather = area.Rec->Weather;
    // A weather value outside the five words draws nothing instead of reading past the array.
    if (weather >= 0 && weather < 5)
        DrawTextSharp(panel, 82, 30, kWeatherWords[static_cast<size_t>(weather)], font);
    if (!IsSeaArea(area)) {
        char text[32];
        std::snprintf(text, sizeof text, "%3d%%", AreaIntegrity(area));
        DrawTextSharp(panel, 130, 49, SJ("支配率") + std::string(text), font);
    }
    // The capacities go into the unit panel's picture.
    RecountArea(area);
    TABitmap& units = *UnitPanel->Picture;
    // The unit panel is not restored here, so the old line is painted over with the colour of the
    // pixel just left of it. Without this, new digits would be drawn over the old ones.
    units.FillRect(72, 359, 172, 12, units.Pixel(71, 360));
    char caps[96];
    // Counts are padded to two digits, so 3 of 8 reads 03/08. Land units have no limit to show,
    // hence the dashes.
    std::snprintf(caps, sizeof caps, "%s%.2d/-- %s%.2d/%.2d %s%.2d/%.2d ", SJ("陸：").c_str(),
                  area.LandCount, SJ("海：").c_str(), area.SeaCount, area.SeaCap,
                  SJ("空：").c_str(), area.AirCount, area.AirCap);
    DrawTextSharp(units, 72, 359, caps, Font(10));
    for (TButtonSprite* tool : InstTools) WithdrawTool(tool);
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

void TStrategyScreen::InstOnClick(TModeSprite* icon) {
    if (!Idle() || ShownInst == nullptr || !UsedSlot(ShownInst)) return;
    DebugLog("InstOnClick");
    ClearSelection(ShownInst->Units);
    OrderRange = 0;
    OrderKinds = 0;
    LastTarget = -1;
    HideOrderLayers();
    UnitListTop = 0;
    PlaySE(kSelectSound);
    // The mask removes the tag base of 8192 and works while area * 6 + slot stays below 4096. Area
    // 100, slot 3 has tag 8795; masked it is 603, and 603 / 6 = 100 with remainder 3.
    const int n = icon->Tag & 0xFFF;
    DisplayInstInfo(n / 6, n % 6);
    TArea* area = World() != nullptr ? World()->AreaAt(n / 6) : nullptr;
    if (area == nullptr || area->Slots[0] == nullptr) return;
    // The clicked installation's own list may differ from slot 0's, which feeds the unit panel, so
    // marks are cleared there too, but only on units allied with the area's owner.
    for (TButai* unit : area->Slots[0]->Units)
        if (IsAllied(CampRelation(unit->Camp, area->Owner))) unit->CheckMark = 0;
    // ShowInstUnits and not ShowArea, because the latter would end by writing the area's text over
    // the installation detail just drawn.
    ShowInstUnits(area, ShownInst->SlotIndex, false);
}

void TStrategyScreen::DisplayInstInfo(int area, int slot) {
    DebugLog("DisplayInstInfo " + std::to_string(area) + " " + std::to_string(slot));
    TArea* object = World() != nullptr ? World()->AreaAt(area) : nullptr;
    // These checks let DisplayInstDetail dereference the slot directly; call that one only with a
    // used slot.
    if (object == nullptr || slot < 0 || slot >= kSlotCount ||
        !UsedSlot(object->Slots[static_cast<size_t>(slot)])) {
        DebugLog("Inst is nil");
        return;
    }
    DisplayInstDetail(*object, slot);
}

void TStrategyScreen::DisplayInstDetail(TArea& area, int slot) {
    DebugLog("DisplayInstDetail " + std::to_string(area.Index) + " " + std::to_string(slot));
    TInst& inst = *area.Slots[static_cast<size_t>(slot)];
    ShownObject = &inst;
    ShownInst = &inst;
    for (TButtonSprite* tool : InstTools) WithdrawTool(tool);
    if (PlayerCamp != nullptr && ToolsEnabled() &&
        EconomyToolsOpen(area, *PlayerCamp, Phase() == 2)) {
        if (OffersBuild(inst))
            OfferTool(InstTools[0], "Btn_tl_Blt.jpg",
                      SJ("建設　　　　　　　　建物をアップグレード"), [this, &inst] {
                          if (host_.ChildOpened) host_.ChildOpened();
                          OpenBuildDialog(Mode(), inst);
                      });
        // Developing and producing share the second tool, and developing wins when both would be
        // offered.
        if (OffersDevelop(inst)) {
            OfferTool(InstTools[1], "Btn_tl_Devl.jpg", SJ("開発　　　　　　　　新兵器を開発します"),
                      [this, &inst] {
                          if (PlayerCamp == nullptr) return;
                          if (host_.ChildOpened) host_.ChildOpened();
                          OpenDevelopDialog(Mode(), *PlayerCamp, inst);
                      });
        } else if (OffersProduce(inst)) {
            OfferTool(InstTools[1], "Btn_tl_Prod.jpg", SJ("生産　　　　　　　　部隊を生産します"),
                      [this, &inst] {
                          OpeningChild();
                          OpenProductDialog(Mode(), inst);
                      });
        }
        // The callback returns to slot 0, not to the slot being demolished, and redraws the
        // resources as well.
        if (OffersDemolish(inst))
            OfferTool(InstTools[2], "Btn_tl_Destr.jpg", SJ("解体　　　　　　　　施設を解体します"),
                      [this, &inst] {
                          OpeningChild();
                          AskDemolish(Mode(), *PlayerCamp, inst, [this] {
                              ShowArea(ShownArea, 0, false);
                              DrawResources();
                          });
                      });
    }
    RestorePanel(AreaPanel);
    TABitmap& panel = *AreaPanel->Picture;
    {
        const TABitmap& flag = Picture("IC_N" + area.Rec->OwnerName.Str() + ".png");
        TABitmap cell;
        CutCell(flag, 0, 0, flag.Width() / 4, flag.Height(), cell);
        DrawPicture(panel, 12, 12, cell);
    }
    const TFont font = Font(12);
    if (area.Owner != nullptr && area.Owner->Rec != nullptr)
        DrawTextSharp(panel, 82, 3, area.Owner->Rec->Name.View(), font);
    DrawTextSharp(panel, 82, 16, area.Rec->Name.View(), font);
    const TInstRec& r = inst.Rec;
    if (r.BuildLeft == 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%3d/%3d", r.HP, r.MaxHP);
        DrawTextSharp(panel, 136, 48, text, font);
    }
    // Reads the list as last sorted, so area_list_ must already belong to this area. That holds
    // for clicks, since the slot icons are those of the shown area. The mark appears when a
    // hostile airborne unit has this slot number in UnitTail[2].
    const bool attacked = std::any_of(area_list_.begin(), area_list_.end(), [&](const TButai* u) {
        return u->State == kStateAirborne && u->UnitTail[2] == slot &&
               IsHostile(CampRelation(u->Camp, area.Owner));
    });
    if (attacked) DrawCached(panel, 184, 50, "mk_inf.png");
    const std::string vacant = SJ("空き地"), building = SJ("建設中");
    std::string text;
    // A finished installation shows its name plus any work under way. Otherwise a vacant lot shows
    // its type alone, unless BuildLeft is not 0, in which case the construction text replaces it.
    if (r.TypeName.View() != vacant && r.TypeName.View() != building && r.BuildLeft == 0) {
        text = r.InstName.Str();
        if ((r.Activity & kDeveloping) != 0) {
            for (int a = 0; a < ArmsCount; ++a) {
                const TArmsRec& arms = ArmsTable[static_cast<size_t>(a)];
                // Development is recorded in the arms table, not in the installation, so the row
                // is found by area and slot. The first match is used; without one the name stands
                // alone.
                if (arms.DevState == 2 && arms.DevArea == area.Index && arms.DevSlot == slot) {
                    text += " (" + DisplayName(arms.Name.View()) + ")" +
                            std::to_string(arms.DevLeft) + SJ("ﾀｰﾝ");
                    break;
                }
            }
        }
        if ((r.Activity & kProducing) != 0) {
            // Units in production sit in the area list although the unit panel leaves them out.
            // Two of them with a capacity of 4 read 生産中(2/4).
            const auto making =
                std::count_if(area_list_.begin(), area_list_.end(),
                              [](const TButai* u) { return u->State == kStateProducing; });
            text +=
                SJ(" 生産中(") + std::to_string(making) + "/" + std::to_string(r.Capacity) + ")";
        }
    } else {
        if (r.TypeName.View() == vacant) text = r.TypeName.Str();
        if (r.TypeName.View() == building || r.BuildLeft != 0) {
            // An unknown build target leaves the brackets empty. With target X and BuildLeft 3, a
            // site of type 建設中 reads 建設中（X）, with 残3ターン beside it.
            const TInstRec* target = InstTypeRecAt(r.BuildTarget);
            text = r.TypeName.Str() + SJ("（") + (target != nullptr ? target->TypeName.Str() : "") +
                   SJ("）");
            DrawTextSharp(panel, 125, 49, SJ("残") + std::to_string(r.BuildLeft) + SJ("ターン"),
                          Font(11));
        }
    }
    DrawTextSharp(panel, 82, 29, text, font);
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

// --- the tools ---------------------------------------------------------------------------

void TStrategyScreen::WithdrawTool(TButtonSprite* tool) {
    Mode().Images.ReplaceStrip(tool->ImageIndex, Picture("Btn_tl000.jpg"), 4);
    tool->HintText.clear();
    tool->OnClick = nullptr;
    tool->SetEnabled(false);
}

void TStrategyScreen::OfferTool(TButtonSprite* tool, const std::string& picture,
                                const std::string& hint, std::function<void()> action) {
    Mode().Images.ReplaceStrip(tool->ImageIndex, Picture(picture), 4);
    // A tool whose dialog is not part of the game yet shows what it is, disabled.
    if (!action) {
        tool->HintText.clear();
        tool->OnClick = nullptr;
        tool->SetEnabled(false);
        return;
    }
    tool->HintText = hint;
    // Idle and Enabled are tested again at the click, since things may have changed after the
    // offer. The hint is hidden before the action so that it does not stay up over a dialog. The
    // cast relies on this handler being set on TButtonSprite objects only.
    tool->OnClick = [this, action = std::move(action)](TModeSprite* sprite) {
        auto* button = static_cast<TButtonSprite*>(sprite);
        if (!Idle() || !button->Enabled) return;
        if (MainForm != nullptr && MainForm->HintSprite != nullptr)
            MainForm->HintSprite->SetVisible(false);
        PlaySE(kClickSound);
        action();
    };
    tool->SetEnabled(true);
}

// A failed test just returns and leaves the tool as it is; ShowInstUnits has withdrawn it
// beforehand. Stocks exactly equal to the repair cost are enough.
void TStrategyScreen::OfferReplenish() {
    TArea* area = ShownArea;
    if (area == nullptr || PlayerCamp == nullptr || PlayerCamp->Rec == nullptr || !ToolsEnabled())
        return;
    if (Phase() != 2 || !IsAllied(CampRelation(area->Owner, PlayerCamp)) ||
        HasHostile(*area, *PlayerCamp))
        return;
    if (PlayerCamp->Rec->Funds < RepairFunds || PlayerCamp->Rec->Materials < RepairMaterials)
        return;
    OfferTool(UnitTools[1], "Btn_tl_Sply.jpg", SJ("補充　　　　　　　　選択部隊を補充します"),
              [this] { Replenish(); });
}

void TStrategyScreen::DisplayButaiDetail(int position) {
    TButai* unit = ListedUnit(position);
    if (unit == nullptr || ShownArea == nullptr) return;
    DebugLog("DisplayButaiDetail " + std::to_string(position));
    ShownObject = unit;
    for (int i : {0, 1})
        Mode().Images.ReplaceStrip(InstTools[static_cast<size_t>(i)]->ImageIndex,
                                   Picture("Btn_tl000.jpg"), 4);
    for (TButtonSprite* tool :
         {InstTools[0], InstTools[1], UnitTools[2], UnitTools[3], UnitTools[4]})
        WithdrawTool(tool);
    if (PlayerCamp == nullptr || !ToolsEnabled()) return;
    TArea& area = *ShownArea;
    const TArea* unitArea = unit->Area;
    // True only when unitArea is not null, which is why prepare below may dereference it after
    // testing own.
    const bool own =
        unit->Camp == PlayerCamp && unitArea != nullptr && unitArea->Owner == PlayerCamp;
    // Refreshes the sea and air counts that the transport tests compare with the capacities.
    RecountArea(area);
    if (unit->State == kStateStandby && own && Phase() == 4 && area.SeaCap > 0 && area.AirCap > 0) {
        const bool air = unit->Arms != nullptr && unit->Arms->Category == kCategoryAir;
        // The test for TransportArmsIndex >= 0 matters: with -1 the sum would be 0 and arms index
        // 0 would pass as a transport. Each direction needs a free place on the receiving side, so
        // at 3 of 4 aircraft the change to aircraft is offered and at 4 of 4 it is not.
        if (unit->ArmsIndex == TransportArmsIndex + 1 && TransportArmsIndex >= 0 &&
            area.AirCount < area.AirCap) {
            OfferTool(UnitTools[1], "Btn_tl_AirTrans.jpg",
                      SJ("航空機輸送　　　　　輸送艦を航空機へ"),
                      [this] { RestoreSelectionFromTransport(); });
        } else if (air && area.SeaCount < area.SeaCap) {
            OfferTool(UnitTools[1], "Btn_tl_AirTrans.jpg",
                      SJ("航空機輸送　　　　　航空機を輸送艦へ"),
                      [this] { ConvertSelectionToTransport(); });
        }
    }
    const bool prepare = Phase() == 2 && own && !HasHostile(*unitArea, *PlayerCamp);
    if (prepare && OrderArmsIndex >= 0 && unit->Field252 == 0 &&
        OffersModify(*unit, SelectedUnits(), *PlayerCamp))
        OfferTool(UnitTools[2], "Btn_tl_Cust.jpg", SJ("改造　　　　　　　　部隊を改造します"),
                  [this] {
                      // The dialog is for the first selected unit of the area list.
                      std::vector<TButai*> selected = SelectedUnits();
                      // The selection is read at the click, not when the tool was offered, and may
                      // have become empty since.
                      if (selected.empty()) return;
                      if (host_.ChildOpened) host_.ChildOpened();
                      OpenCustomDialog(Mode(), *selected.front(), selected);
                  });
    if (prepare && OffersScrap(*unit, *PlayerCamp))
        OfferTool(UnitTools[3], "Btn_tl_Trash.jpg", SJ("破棄　　　　　　　　部隊を破棄します"),
                  [this] {
                      OpeningChild();
                      AskScrap(Mode(), *PlayerCamp, SelectedUnits(), [this] {
                          ShowArea(ShownArea, 0, false);
                          DrawResources();
                      });
                  });
    // Loading concerns a single unit, so exactly one must be selected. Unlike the modify and scrap
    // tools, the handler keeps this unit and does not read the selection at the click.
    if (prepare && unit->State == kStateStandby && unit->Arms != nullptr &&
        unit->Arms->CarryCapacity > 0 && SelectedCount == 1)
        OfferTool(UnitTools[4], "Btn_tl_Trans.jpg", SJ("搭載　　　　　　　　部隊を搭載します"),
                  [this, unit] {
                      OpeningChild();
                      Mode().ShowOverParent(new TCarrierDlgMode(&Mode(), *unit));
                  });
    // Uses the same button as the transport conversion, but that is offered in phase 4 only, so
    // the two do not compete.
    if (Phase() == 2) OfferReplenish();
}

/*
 * Holds the player's choice for one battle: which units fight, in which of the six places, and
 * against which installation. The constructor sorts the usable units into lists by combat group;
 * clicks on tiles and places then move them between the shown list and the places, with the cursor
 * naming the place filled next. Places and placed_ change together, so a placed unit drops out of
 * the tiles. The battle info keeps its earlier places and target until Confirm writes the choice
 * back.
 */
#include "combat/battle_line.h"

#include <algorithm>
#include <string>

#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

// A unit without Arms gives -1, which is no index into Candidates, so callers test for a negative
// group first.
int GroupOf(const TButai& unit) {
    return unit.Arms != nullptr ? CombatGroup(unit.Arms->Category) : -1;
}

bool InfantryOnCarrier(const TButai& unit) {
    return unit.Arms != nullptr && unit.Arms->Kind == kKindInfantry && unit.State == kStateLoaded;
}

bool IsPort(const TInst* inst) {
    return inst != nullptr && (inst->Rec.InstFlags & kInstFlagPort) != 0;
}

std::string ArmsNameOf(const TButai& unit) {
    return unit.Arms != nullptr ? unit.Arms->Name.Str() : std::string();
}

}  // namespace

TBattleLine::TBattleLine(TCombatInfo& info, TCamp& player) : Info(info) {
    PlayerSide = info.NotPlayerAttack ? kSideDefender : kSideAttacker;
    std::set<const TButai*> listed;
    // `listed` keeps a unit from entering twice, for example once as a carrier's cargo and once as
    // a unit of the area. Cargo is filed under its own group, not the carrier's.
    auto add = [&](TButai& unit) {
        const int group = GroupOf(unit);
        if (group < 0 || !listed.insert(&unit).second) return;
        Candidates[group].push_back(&unit);
        if (unit.Arms->Kind != kKindAircraftCarrier) return;
        for (TButai* cargo : unit.Carried) {
            if (cargo != nullptr && cargo->Strength != 0 && GroupOf(*cargo) >= 0 &&
                listed.insert(cargo).second)
                Candidates[GroupOf(*cargo)].push_back(cargo);
        }
    };
    std::string debug = player.Rec->Name.Str() + " SANKA.count" +
                        std::to_string(info.Attackers.size()) +
                        (info.TargetInst != nullptr ? info.TargetInst->Rec.InstName.Str() : "");
    DebugLog(debug);
    if (Attacking()) {
        // Done before the listing loop because add files a unit by the Arms it has at that moment.
        if (info.AtkDomain == kDomainSea && info.DefDomain == kDomainLand) {
            for (TButai* unit : info.Attackers) {
                const TArmsRec* own = ArmsRecAt(unit->SavedArmsIndex);
                if (unit->Arms != nullptr && unit->Arms->Kind == kKindTransportShip &&
                    own != nullptr && own->Kind == kKindAmphibious)
                    RestoreFromTransport(*unit);
            }
        }
        for (TButai* unit : info.Attackers) {
            if (unit->Strength == 0 || unit->CheckMark == 0 || InfantryOnCarrier(*unit)) continue;
            DebugLog(SJ("攻撃部隊SelectedButai :") + ArmsNameOf(*unit));
            add(*unit);
        }
        // Only groups 0 to 2 have a tab, so a higher domain such as 3 opens on 2.
        Group = std::clamp(info.AtkDomain, 0, 2);
    } else {
        const TArea& area = *info.Area;
        for (TButai* unit : area.Slots[0]->Units) {
            if (unit->Camp == nullptr || !IsAllied(CampRelation(*unit->Camp, player))) continue;
            if (unit->Strength == 0 || InfantryOnCarrier(*unit)) continue;
            // A unit that is not in standby still counts when this area is its destination.
            if (unit->State != kStateStandby && unit->DestArea != area.Index) continue;
            DebugLog(SJ("攻め込まれSelectedButai :") + ArmsNameOf(*unit));
            add(*unit);
        }
        // Adds the player's own units that are bound for the area but were not found in it; allied
        // units are not taken from here.
        for (TButai* unit : player.World->AllButai) {
            if (unit->Camp != &player || unit->Strength == 0 || unit->DestArea != area.Index)
                continue;
            if (listed.count(unit)) continue;
            DebugLog(SJ("攻め込まれ予定SelectedButai :") + ArmsNameOf(*unit));
            add(*unit);
        }
        Group = kDomainLand;
    }
    // Without a TargetInst the slot is -1, which TargetSelectable refuses, so the assignment never
    // reads a null target.
    if (Attacking() && TargetSelectable(info.TargetInst ? info.TargetInst->SlotIndex : -1))
        TargetSlot = info.TargetInst->SlotIndex;
}

bool TBattleLine::TabEnabled(int tab) const {
    if (tab < 0 || tab >= kTabCount) return false;
    const int group = 2 - tab;
    if (Attacking()) return !Candidates[group].empty();
    if (group == kDomainSea) return IsPort(Info.TargetInst);
    return true;
}

void TBattleLine::ChooseTab(int tab) {
    if (!TabEnabled(tab)) return;
    DebugLog("TabOnClick " + std::to_string(tab));
    Group = 2 - tab;
    // Tiles come from a single group, so emptying the places keeps units of two groups out of one
    // line. Choosing the open tab again empties them too.
    for (int place = 0; place < kPlacesPerSide; ++place) Release(place);
    placed_.clear();
    Cursor = 0;
}

TButaiList TBattleLine::ShownTiles() const {
    TButaiList shown;
    const TButaiList& list = Candidates[Group];
    int skipped = 0;
    for (TButai* unit : list) {
        if (IsPlaced(unit)) continue;
        // The offset counts unplaced units only: with an offset of 3, three are passed over and
        // the fourth becomes the first tile.
        if (skipped++ < Scroll[Group]) continue;
        if (static_cast<int>(shown.size()) == kTilesShown) break;
        shown.push_back(unit);
    }
    return shown;
}

void TBattleLine::ScrollBy(int rows) {
    int unplaced = 0;
    for (const TButai* unit : Candidates[Group]) unplaced += !IsPlaced(unit);
    // Rounds the overhang up to whole rows: 20 unplaced units give (20 - 18 + 2) / 3 * 3 = 3, one
    // row down, while 18 give 0.
    const int last = std::max(0, (unplaced - kTilesShown + 2) / 3 * 3);
    Scroll[Group] = std::clamp(Scroll[Group] + rows * 3, 0, last);
}

void TBattleLine::Place(TButai& unit, int place) {
    Places[place] = &unit;
    placed_.insert(&unit);
}

void TBattleLine::Release(int place) {
    if (Places[place] == nullptr) return;
    placed_.erase(Places[place]);
    Places[place] = nullptr;
}

bool TBattleLine::ClickTile(int tile) {
    // Read before the release below: the returned unit would reappear in the list and shift the
    // tile numbers.
    const TButaiList shown = ShownTiles();
    if (tile < 0 || tile >= static_cast<int>(shown.size())) return false;
    if (Places[Cursor] != nullptr) {
        DebugLog(SJ("配置部隊を元に戻す"));
        Release(Cursor);
    }
    Place(*shown[tile], Cursor);
    // After place 5 the cursor returns to 0. It does not look for an empty place, so a further
    // click may replace a unit.
    Cursor = (Cursor + 1) % kPlacesPerSide;
    return true;
}

void TBattleLine::ClickPlace(int place) {
    if (place < 0 || place >= kPlacesPerSide) return;
    if (place == Cursor) {
        Release(place);
    } else if (Places[Cursor] == nullptr && Places[place] != nullptr) {
        // The unit changes place but stays placed, so placed_ needs no update. When both places
        // are filled, only the cursor moves.
        Places[Cursor] = Places[place];
        Places[place] = nullptr;
    }
    Cursor = place;
}

void TBattleLine::RightClickPlace(int place) {
    if (place < 0 || place >= kPlacesPerSide) return;
    Release(place);
    Cursor = place;
}

bool TBattleLine::ShowsTargets() const {
    return Attacking() && Info.Area != nullptr && !IsSeaArea(*Info.Area);
}

bool TBattleLine::TargetSelectable(int slot) const {
    if (!ShowsTargets() || slot < 0 || slot >= kSlotCount) return false;
    const TInst* inst = Info.Area->Slots[slot];
    if (inst == nullptr) return false;
    const std::string_view type = inst->Rec.TypeName.View();
    if (type == EmptySlotTypeName() || type == VacantLotTypeName()) return false;
    // A destroyed installation is refused as a target, but a port stays selectable at 0 HP.
    if (inst->Rec.HP == 0 && !IsPort(inst)) return false;
    if (Info.AtkDomain == kDomainSea) return inst == FindPortInst(*Info.Area);
    return true;
}

void TBattleLine::ChooseTarget(int slot) {
    if (TargetSelectable(slot)) TargetSlot = slot;
}

bool TBattleLine::AnyPlaced() const {
    return std::any_of(Places.begin(), Places.end(), [](const TButai* u) { return u != nullptr; });
}

bool TBattleLine::OwnerAlliedWithDefender() const {
    return Info.Area != nullptr && Info.Area->Owner != nullptr && Info.DefCamp != nullptr &&
           IsAllied(CampRelation(*Info.Area->Owner, *Info.DefCamp));
}

bool TBattleLine::ShowsEnemyRows() const {
    if (Info.Area == nullptr) return false;
    if (IsSeaArea(*Info.Area)) return true;
    if (Attacking()) return !OwnerAlliedWithDefender();
    if (Info.DefDomain != kDomainAir) return false;
    for (const TButai* unit : Places)
        if (unit != nullptr && unit->Fatigue > 2) return true;
    return false;
}

bool TBattleLine::ShowsDefendedInst() const {
    return ShowsEnemyRows() && !Attacking() && OwnerAlliedWithDefender();
}

bool TBattleLine::OkEnabled() const {
    // A defender may confirm an empty line when the area's owner is allied with the defending
    // camp.
    if (!Attacking()) return OwnerAlliedWithDefender() || AnyPlaced();
    if (!AnyPlaced()) return false;
    if (!OwnerAlliedWithDefender()) return true;
    return TargetSlot >= 0 || (Info.Area != nullptr && IsSeaArea(*Info.Area));
}

void TBattleLine::Confirm() {
    if (Attacking()) {
        Info.AtkDomain = Group;
        // With no target chosen slot 0 is used; if that slot is empty, the earlier TargetInst
        // stays.
        const int slot = TargetSlot >= 0 ? TargetSlot : 0;
        if (Info.Area != nullptr && Info.Area->Slots[slot] != nullptr)
            Info.TargetInst = Info.Area->Slots[slot];
    } else {
        Info.DefDomain = Group;
    }
    for (int place = 0; place < kPlacesPerSide; ++place) {
        TButai* unit = Places[place];
        // Empty places are written as null too, which removes whatever an earlier formation left
        // there.
        Info.PlaceOf(PlayerSide, place) = unit;
        if (unit == nullptr) continue;
        unit->Side = PlayerSide;
        unit->Place = place;
    }
}

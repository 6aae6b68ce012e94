/*
 * Arranges one side of a battle on its front and rear places and picks the domain in which the
 * defender fights. Candidates are ranked by their arms, reordered by separate rules for attacker
 * and defender, then dealt out to the places in the TCombatInfo that both sides share. The
 * attacker's formation has to stand before ChooseDefenseDomain runs, because that reads the
 * attacking front row and then builds the defence itself. Two smaller functions draw the slot a
 * missile hits and decide whether a sea target is found.
 */
#include "combat/battle_formation.h"

#include <algorithm>
#include <string>

#include "media/log.h"
#include "media/random.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

constexpr int kMovesToFront = 3;

// The attack rating against a domain (land 0, sea 1, air 2, installations 10).
int32_t Rating(const TArmsRec& arms, int domain) {
    switch (domain) {
        case kDomainSea:
            return arms.Attack[3];
        case kDomainAir:
            return arms.Attack[0];
        case kAttackSumInstallation:
            return arms.Attack[2];
        default:
            return arms.Attack[1];
    }
}

bool CanBombard(const TButai& unit) {
    return unit.Arms != nullptr && unit.Arms->CanBombard != 0;
}

// Moves the units that `match` (in list order, at most three) to the front of the
// list, each to the first place.
template <typename Match>
int MoveToFront(TButaiList& list, Match match, int limit = kMovesToFront) {
    // The loop walks a copy because the list is changed under it. Later matches land ahead of
    // earlier ones: from A B C D with B and D matching, the result is D B A C.
    const TButaiList order = list;
    int moved = 0;
    for (TButai* unit : order) {
        // The limit is tested before `match`, which may change the unit, as in LandAmphibians;
        // units past the limit are left untouched.
        if (moved >= limit) break;
        if (!match(*unit)) continue;
        list.erase(std::find(list.begin(), list.end(), unit));
        list.insert(list.begin(), unit);
        ++moved;
    }
    return moved;
}

bool HostileToAttacker(const TCombatInfo& info, const TButai& unit) {
    return unit.Camp != nullptr && info.AtkCamp != nullptr &&
           CampRelation(*unit.Camp, *info.AtkCamp) == 0;
}

bool AnyHostileInArea(const TCombatInfo& info) {
    if (info.Area == nullptr || info.AtkCamp == nullptr) return false;
    for (const TInst* inst : info.Area->Slots) {
        if (!IsUsedSlot(inst)) continue;
        for (const TButai* unit : inst->Units) {
            if (unit->Camp != nullptr && IsHostile(CampRelation(*unit->Camp, *info.AtkCamp)))
                return true;
        }
    }
    return false;
}

TButaiList Slot0Units(const TCombatInfo& info) {
    if (info.Area == nullptr || info.Area->Slots[0] == nullptr) return {};
    return info.Area->Slots[0]->Units;
}

// Units ordered by Defense × Mobility, largest first (ties keep the list order).
TButaiList ByDefenseAndMobility(const TButaiList& candidates) {
    // Units without arms are dropped here, which lets MoveUpForAttack read Arms without a test of
    // its own.
    TButaiList list;
    for (TButai* unit : candidates) {
        if (unit != nullptr && unit->Arms != nullptr) list.push_back(unit);
    }
    std::stable_sort(list.begin(), list.end(), [](const TButai* a, const TButai* b) {
        // Widened to 64 bits before multiplying, so a large product cannot overflow. Defense 20
        // with Mobility 3 (60) goes ahead of Defense 10 with Mobility 5 (50).
        return int64_t{a->Arms->Defense} * a->Arms->Mobility >
               int64_t{b->Arms->Defense} * b->Arms->Mobility;
    });
    return list;
}

// Adjusts the attacker's ranking to what it will meet. Infantry leads when no hostile unit is in
// the area; after that, the hostile units in slot 0 are weighed as an air threat and a land
// threat, each of which can reorder the list once its sum exceeds 10.
void MoveUpForAttack(TCombatInfo& info, TButaiList& list) {
    if (!AnyHostileInArea(info)) {
        MoveToFront(list, [](const TButai& u) {
            return UnitKind(u) == kKindInfantry || UnitKind(u) == kKindArmouredInfantry;
        });
    }
    int64_t hostile_air = 0, hostile_land = 0;
    for (const TButai* unit : Slot0Units(info)) {
        if (!HostileToAttacker(info, *unit) || unit->Arms == nullptr) continue;
        const int category = unit->Arms->Category;
        if (category == kCategoryAir || category == kCategoryMissile || category == kCategoryBoat)
            hostile_air += int64_t{unit->Arms->Attack[0]} * unit->Arms->Mobility;
        // Counts for every hostile unit with arms, so an aircraft can add to both sums.
        hostile_land += unit->Arms->Attack[1];
    }
    // Shared by both steps below: if two anti-air units moved up, at most one weakly armoured unit
    // is still shifted.
    int counted = 0;
    if (hostile_air > 10)
        counted = MoveToFront(list, [](const TButai& u) { return UnitKind(u) == kKindAntiAir; });
    if (hostile_land > 10 && list.size() > 3) {
        const TButaiList order = list;
        for (TButai* unit : order) {
            if (counted >= kMovesToFront) break;
            if (unit->Arms->Defense > 10) continue;
            list.erase(std::find(list.begin(), list.end(), unit));
            // Index 3 is the fourth position, behind three other units. In A B C D with A weak,
            // the order becomes B C D A. The list had at least four entries, so three remain after
            // the erase and the index is valid.
            list.insert(list.begin() + std::min<size_t>(3, list.size()), unit);
            ++counted;
        }
    }
}

// Reorders only a defence on land; for a sea or air defence the ranking by arms stands. Against a
// land attack guns move up only if a placed attacker can bombard, so the attacker's places must be
// filled beforehand.
void MoveUpForDefence(TCombatInfo& info, TButaiList& list) {
    if (info.DefDomain != kDomainLand) return;
    if (info.AtkDomain == kDomainAir) {
        MoveToFront(list, [](const TButai& u) { return UnitKind(u) == kKindAntiAir; });
    } else if (info.AtkDomain == kDomainSea) {
        MoveToFront(list, [](const TButai& u) { return UnitKind(u) == kKindGun; });
    } else if (info.AtkDomain == kDomainLand) {
        bool bombards = false;
        for (int place = 0; place < kPlacesPerSide; ++place) {
            const TButai* unit = info.PlaceOf(kSideAttacker, place);
            if (unit != nullptr && CanBombard(*unit)) bombards = true;
        }
        if (bombards) MoveToFront(list, [](const TButai& u) { return UnitKind(u) == kKindGun; });
    }
}

// Amphibious units travelling as transports land in their own form, in front.
void LandAmphibians(TButaiList& list) {
    // The test does the work as well: RestoreFromTransport changes the unit back, and a unit for
    // which it returns false keeps its position. With the limit of three, further amphibians stay
    // transports.
    MoveToFront(list, [](TButai& u) {
        if (UnitKind(u) != kKindTransportShip) return false;
        const TArmsRec* own = ArmsRecAt(u.SavedArmsIndex);
        if (own == nullptr || own->Kind != kKindAmphibious) return false;
        return RestoreFromTransport(u);
    });
}

}  // namespace

// Cargo is counted one level deep, along with its carrier, and even when the carrier itself has no
// arms. Strength plays no part, so a weakened unit counts in full.
int64_t AttackSum(const TButaiList& units, int domain) {
    int64_t sum = 0;
    for (const TButai* unit : units) {
        if (unit == nullptr) continue;
        if (unit->Arms != nullptr) sum += Rating(*unit->Arms, domain);
        for (const TButai* cargo : unit->Carried) {
            if (cargo != nullptr && cargo->Arms != nullptr) sum += Rating(*cargo->Arms, domain);
        }
    }
    return sum;
}

void BuildFormation(TCombatInfo& info, const TButaiList& candidates, int side) {
    DebugLog("ATK " + std::to_string(info.AtkDomain) + " DEF " + std::to_string(info.DefDomain));
    TButaiList list = ByDefenseAndMobility(candidates);
    if (side == kSideAttacker) {
        MoveUpForAttack(info, list);
        if (info.AtkDomain == kDomainSea && info.DefDomain == kDomainLand) LandAmphibians(list);
    } else {
        MoveUpForDefence(info, list);
    }
    // Clears this side only; the other side's places stay, since the defence is worked out against
    // them.
    for (int place = 0; place < kPlacesPerSide; ++place) info.PlaceOf(side, place) = nullptr;
    const bool air_attack = info.AtkDomain == kDomainAir;
    // Decides who prefers the rear row. Bombarding units do on either side; for the attacker so do
    // units of an air attack that can hit a target outside the air, and units of a land attack
    // that can hit aircraft.
    auto like_bombard = [&](const TButai& unit) {
        if (CanBombard(unit)) return true;
        if (side != kSideAttacker || unit.Arms == nullptr) return false;
        if (air_attack && info.DefDomain != kDomainAir && Rating(*unit.Arms, info.DefDomain) > 0)
            return true;
        return info.AtkDomain == kDomainLand && info.DefDomain == kDomainAir &&
               Rating(*unit.Arms, kDomainAir) >= 1;
    };
    int front = 0, rear = 0;
    auto place_at = [&](TButai& unit, int place) {
        // The table and the unit's own Side and Place are written together so that they agree.
        // Units that get no place keep their earlier values.
        info.PlaceOf(side, place) = &unit;
        unit.Side = side;
        unit.Place = place;
    };
    for (TButai* unit : list) {
        if (unit->Strength < 1) continue;
        if (front >= kPlacesPerRow && rear >= kPlacesPerRow) break;
        const bool rear_first = like_bombard(*unit);
        // Each unit falls back to the other row when its preferred one is full. The break above
        // guarantees that one of the rows still has room.
        if (rear_first ? rear < kPlacesPerRow : front >= kPlacesPerRow) {
            place_at(*unit, kPlacesPerRow + rear++);
        } else {
            place_at(*unit, front++);
        }
    }
    // A side made up of rear-row units alone would leave its front empty, so the row moves
    // forward, each unit keeping its column.
    if (front == 0) {
        for (int column = 0; column < kPlacesPerRow; ++column) {
            TButai* unit = info.PlaceOf(side, kPlacesPerRow + column);
            info.PlaceOf(side, kPlacesPerRow + column) = nullptr;
            if (unit != nullptr) place_at(*unit, column);
        }
    }
}

void ChooseDefenseDomain(TCombatInfo& info) {
    TButaiList land, sea, air;
    for (TButai* unit : info.Defenders) {
        if (unit->Arms == nullptr) continue;
        switch (CombatGroup(unit->Arms->Category)) {
            case kDomainLand:
                land.push_back(unit);
                break;
            case kDomainSea:
                sea.push_back(unit);
                break;
            case kDomainAir:
                air.push_back(unit);
                break;
            default:
                break;
        }
        // Aircraft aboard a carrier can defend in the air themselves, so they join the air
        // candidates while the carrier stays in its own group.
        if (unit->Arms->Kind == kKindAircraftCarrier) {
            for (TButai* cargo : unit->Carried) {
                if (cargo != nullptr) air.push_back(cargo);
            }
        }
    }
    for (TButaiList* list : {&land, &sea, &air}) {
        std::stable_sort(list->begin(), list->end(), [](const TButai* a, const TButai* b) {
            // BuildFormation sorts again by Defense × Mobility with a stable sort, so Strength
            // survives as the tie-breaker between equal products.
            return a->Strength > b->Strength;
        });
    }
    const int against = info.AtkDomain == kDomainMissile ? kDomainLand : info.AtkDomain;
    // The extra 1 lets a group with units but no useful rating outweigh an empty one. Land units
    // summing to 30 give 31, aircraft summing to 40 give 41 and absent ships give 0, so the choice
    // below is air.
    const int64_t a = AttackSum(land, against) + (land.empty() ? 0 : 1);
    const int64_t b = AttackSum(sea, against) + (sea.empty() ? 0 : 1);
    const int64_t c = AttackSum(air, against) + (air.empty() ? 0 : 1);
    const bool port_target =
        info.TargetInst != nullptr && (info.TargetInst->Rec.InstFlags & kInstFlagPort) != 0;
    info.DefDomain = kDomainLand;
    if (a < c && b < c) info.DefDomain = kDomainAir;
    // Ships win ties, unlike aircraft above, but only where the sea matters: a sea attack, a port
    // as target or a sea area.
    if (b >= a && b >= c &&
        (info.AtkDomain == kDomainSea || port_target || (info.Area && IsSeaArea(*info.Area))))
        info.DefDomain = kDomainSea;
    int64_t front_air = 0;
    for (int place = 0; place < kPlacesPerRow; ++place) {
        const TButai* unit = info.PlaceOf(kSideAttacker, place);
        if (unit != nullptr && unit->Arms != nullptr) front_air += unit->Arms->Attack[0];
    }
    // Overrides both choices above: when the attacking front row totals less than 10 against
    // aircraft, any air candidate brings the defence into the air. A total of 9 does so, 10 does
    // not.
    if (front_air < 10 && c > 0) info.DefDomain = kDomainAir;
    const TButaiList& chosen = info.DefDomain == kDomainAir   ? air
                               : info.DefDomain == kDomainSea ? sea
                                                              : land;
    BuildFormation(info, chosen, kSideDefender);
}

int MissileTargetSlot(const TArea& area) {
    int highest = 0;
    for (int j = 0; j < kSlotCount; ++j) {
        if (IsUsedSlot(area.Slots[j])) highest = j;
    }
    // With no used slot, or slot 0 alone, the answer is 0 and no random number is drawn, so the
    // random sequence does not advance.
    return highest == 0 ? 0 : Random(highest);
}

bool SeaTargetFound(const TArea& area) {
    static constexpr int kChance[kWeatherCount] = {75, 50, 25, 25, 2};
    // Keeps the table index in range whatever the record holds: a Weather of -1 reads the first
    // chance, 75, and one past the end reads the last, 2.
    const int weather = std::clamp(area.Rec->Weather, 0, kWeatherCount - 1);
    return Random(100) <= kChance[weather];
}

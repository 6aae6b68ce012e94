/*
 * Moves an ordered unit one step along its route and, on the last step, settles where it is based;
 * a separate pass trims an area that holds too much. ArriveStep checks the destination, then hands
 * aircraft and boats to ArriveFlyer and the other categories to ArriveSurface, which may also
 * change a transport's form. Both move cargo last, because MoveCargo reads the base the carrier
 * has by then. EnforceCapacity handles the units of slot 0.
 */
#include "combat/arrival.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combat/area_links.h"
#include "combat/move_orders.h"
#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

// Compared with `>` before the newcomer is added: a list of 999 still accepts one, a list of 1000
// does not.
constexpr size_t kMaxUnitsAtDestination = 999;

bool IsSeaInst(const TInst* inst) {
    return inst != nullptr && inst->Rec.TypeName.View() == SeaTypeName();
}

bool OwnerAllied(const TArea& area, const TButai& unit) {
    return area.Owner != nullptr && unit.Camp != nullptr &&
           IsAllied(CampRelation(*unit.Camp, *area.Owner));
}

bool HasRoomFor(TArea& area, const TButai& unit) {
    return HasRoom(area, CategoryBit(unit.Arms->Category));
}

std::string ShortNameOf(const TButai& unit) {
    return unit.Arms != nullptr ? unit.Arms->ShortName.Str() : std::string();
}

// Carried units follow their carrier to its new base.
void MoveCargo(TButai& carrier, const std::string& logPrefix) {
    for (TButai* cargo : carrier.Carried) {
        if (cargo == nullptr) continue;
        DebugLog(logPrefix + ShortNameOf(*cargo));
        if (carrier.Base != nullptr) {
            SetBase(*cargo, carrier.Base);
        } else {
            SetArea(*cargo, carrier.Area);
        }
    }
}

bool IsTransportShip(const TButai& unit) {
    return unit.Arms != nullptr && unit.Arms->Kind == kKindTransportShip;
}

// A transport ship that reaches land takes back its own form: an aircraft transport
// only at an allied airfield with room, a troop transport always.
void RestoreAtLanding(TButai& ship, TArea& area) {
    // The ship has just changed base, so the counts are refreshed before AirCount is compared with
    // AirCap.
    RecountArea(area);
    const bool air_room = OwnerAllied(area, ship) && area.AirCount < area.AirCap;
    auto restore = [&](TButai& unit) {
        if (unit.TransportForm == kTransportAircraft) {
            return air_room && RestoreFromTransport(unit);
        }
        return unit.TransportForm == kTransportTroop && RestoreFromTransport(unit);
    };
    // Cargo is looked at only once the ship itself is restored. Its first carried unit may be a
    // transport too and then goes through the same test.
    if (!restore(ship)) return;
    TButai* first = ship.Carried[0];
    if (first != nullptr && IsTransportShip(*first)) restore(*first);
}

// A flyer on a carrier, or one without an allied base with room, keeps the base it had. Its orders
// end in either case.
void ArriveFlyer(TButai& unit, TArea& target, TInst* slot) {
    if (unit.Carrier == nullptr && OwnerAllied(target, unit) && HasRoomFor(target, unit) &&
        slot != nullptr) {
        SetBase(unit, slot);
    }
    MoveCargo(unit, SJ("搭載兵移動 "));
    ClearOrders(unit);
}

void ArriveSurface(TButai& unit, TArea& target, TInst* slot) {
    if (IsClosedTo(target, *unit.Camp)) {
        ClearOrders(unit);
        return;
    }
    const bool ship = unit.Arms->Category == kCategorySea;
    const bool transport = IsTransportShip(unit);
    if (!IsSeaInst(slot) && ship) {
        // With the port full, only a transport whose present area is sea-linked to the target goes
        // on, and it skips the port and owner tests of this branch.
        if (HasRoom(target, CategoryBit(kCategorySea))) {
            const TInst* port = FindPortInst(target);
            if (port != nullptr && port->Rec.HP == 0 && !transport) {
                DebugLog(SJ("港破壊⇒入港できない"));
                ClearOrders(unit);
                return;
            }
            // An area without an owner turns away every ship here, transports included. In an
            // owned area, non-transports need a relation of exactly 1.
            if (target.Owner == nullptr ||
                (CampRelation(*unit.Camp, *target.Owner) != 1 && !transport)) {
                DebugLog(SJ("輸送船でなく、同盟国でない  ⇒上陸できない"));
                ClearOrders(unit);
                return;
            }
            // Other ships have already left at the first ruined-port test, so this one concerns
            // transports: they may still enter when the owner's index is 0 to 2.
            if (port != nullptr && port->Rec.HP == 0 && target.Owner->Index > 2) {
                DebugLog(SJ("港が破壊"));
                ClearOrders(unit);
                return;
            }
        } else if (!(transport && unit.Area != nullptr && IsSeaLinked(target, *unit.Area))) {
            DebugLog(SJ("港一杯で⇒入港できない"));
            ClearOrders(unit);
            return;
        }
    }
    // A unit that is not allied to the owner, or finds no room, still enters, but at slot 0.
    // ArriveStep has made sure that slot 0 exists.
    TInst* base = OwnerAllied(target, unit) && HasRoomFor(target, unit) && slot != nullptr
                      ? slot
                      : target.Slots[0];
    SetBase(unit, base);
    // Follows SetBase because the form depends on the new base: a land unit put to sea becomes a
    // transport. The next line tests the unit's form again, as it may just have changed.
    if (unit.Arms->Category == kCategoryLand && IsSeaInst(base)) ConvertToTroopTransport(unit);
    if (IsTransportShip(unit) && !IsSeaInst(base)) RestoreAtLanding(unit, target);
    MoveCargo(unit, SJ("搭載機移動 "));
}

}  // namespace

void ArriveStep(TButai& unit) {
    if (unit.Area == nullptr || unit.Arms == nullptr || unit.Camp == nullptr) return;
    if (unit.Area->Index != unit.DestArea) unit.GarrisonArea = -1;
    if (unit.DestArea == unit.UnitRef3) unit.UnitRef3 = -1;
    unit.HasMoved = 1;
    // -1 in the second place means this is the last step. A route of 4, 7, -1 only drops the 4 and
    // sets Pending on this call; the landing waits for a later one.
    if (unit.Route[1] != -1) {
        DropFirstRouteStep(unit);
        unit.Pending = 1;
        return;
    }
    DropFirstRouteStep(unit);
    if (unit.DestArea == -1) return;
    TArea* target = unit.World != nullptr ? unit.World->AreaAt(unit.DestArea) : nullptr;
    if (target == nullptr || target->Slots[0] == nullptr) {
        LogError("ArriveStep: destination " + std::to_string(unit.DestArea) + " of " +
                 unit.Name.Str() + " is not an area");
        ClearOrders(unit);
        return;
    }
    const int slot_index = unit.DestSlot >= 0 && unit.DestSlot < kSlotCount ? unit.DestSlot : 0;
    TInst* slot = target->Slots[slot_index];
    if (target->Slots[0]->Units.size() > kMaxUnitsAtDestination) {
        ClearOrders(unit);
        return;
    }
    const int category = unit.Arms->Category;
    // Boats share the aircraft path, so the closed-area and port tests of ArriveSurface do not
    // apply to them.
    if (category == kCategoryAir || category == kCategoryBoat) {
        ArriveFlyer(unit, *target, slot);
    } else {
        ArriveSurface(unit, *target, slot);
    }
}

namespace {

bool StillBasedAt(const TInst& inst, const TButai* unit) {
    return inst.HasUnit(unit);
}

}  // namespace

// Boats are counted first, then aircraft, then ships. The order matters because boats and ships
// share the sea capacity, and boats claim it first.
void EnforceCapacity(TArea& area) {
    RecountArea(area);
    TInst* slot0 = area.Slots[0];
    if (slot0 == nullptr) return;
    const std::string where = area.Rec->Name.Str();
    // Each pass walks a copy of the list: deleting a unit also deletes its cargo.
    auto walk = [&](auto visit) {
        const TButaiList units = slot0->Units;
        // Walking from the back lets the units latest in the list keep their places; the surplus
        // is taken from the front.
        for (auto it = units.rbegin(); it != units.rend(); ++it) {
            // Compares the pointer against the live list before using it, since an earlier
            // deletion may have removed this unit as cargo.
            if (StillBasedAt(*slot0, *it)) visit(**it);
        }
    };
    // Carried over into the ship pass: with a SeaCap of 4 and 3 boats kept, one ship may stay.
    int sea_kept = 0;
    walk([&](TButai& unit) {
        if (unit.Arms == nullptr || unit.Arms->Category != kCategoryBoat) return;
        if (sea_kept < area.SeaCap) {
            ++sea_kept;
            return;
        }
        DebugLog(SJ("港定員オーバーで削除＠") + where);
        DeleteUnit(&unit);
    });
    int air_kept = 0;
    walk([&](TButai& unit) {
        if (unit.Arms == nullptr || unit.Arms->Category != kCategoryAir || unit.Carrier != nullptr)
            return;
        // Room alone is not enough: aircraft not allied to the owner are deleted even below
        // AirCap.
        if (air_kept < area.AirCap && OwnerAllied(area, unit)) {
            ++air_kept;
            return;
        }
        DebugLog(SJ("空港定員オーバーで削除＠") + where);
        DeleteUnit(&unit);
    });
    TArea* sea = PortSeaZone(area);
    walk([&](TButai& unit) {
        // Ships on a carrier travel with it.
        if (unit.Arms == nullptr || unit.Arms->Category != kCategorySea || unit.Carrier != nullptr)
            return;
        if (sea_kept < area.SeaCap) {
            ++sea_kept;
            return;
        }
        // Without a sea zone to go to, the surplus ship stays where it is and the error is logged.
        if (sea == nullptr || sea->Slots[0] == nullptr) {
            LogError("EnforceCapacity: " + where + " has no port sea zone for " + unit.Name.Str());
            return;
        }
        SetBase(unit, sea->Slots[0]);
        unit.DestArea = sea->Index;
        unit.DestSlot = 0;
        DebugLog(SJ("港定員オーバーで海に出す＠") + where);
    });
}

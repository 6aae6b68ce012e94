// The unit life cycle: camps, areas, bases, carriers, creation and deletion,
// replenishment, modification and the transport forms.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "media/int_utils.h"
#include "media/log.h"
#include "media/random.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

// Reads through a null check because the error paths in SetArea and SetBase can run for a unit
// that has no arms row.
std::string ArmsName(const TButai& unit) {
    return unit.Arms != nullptr ? unit.Arms->Name.Str() : std::string();
}

// Erase-remove closes the gap and keeps the order of the remaining units. Both deletion paths call
// it before `delete`, so the world list holds no freed pointer.
void RemoveFromAllButai(TButai* unit) {
    if (unit->World == nullptr) return;
    TButaiList& all = unit->World->AllButai;
    all.erase(std::remove(all.begin(), all.end(), unit), all.end());
}

// Takes `unit` out of its carrier's places and packs the others to the front.
void LeaveCarrier(TButai& unit) {
    TButai* carrier = unit.Carrier;
    if (carrier == nullptr) return;
    auto& places = carrier->Carried;
    // The place is emptied first and the gap closed afterwards: [A, unit, B] becomes [A, null, B]
    // and then [A, B, null]. The stable partition keeps the cargo in its loading order. CarrierId
    // is left as it was.
    std::replace(places.begin(), places.end(), &unit, static_cast<TButai*>(nullptr));
    std::stable_partition(places.begin(), places.end(), [](TButai* u) { return u != nullptr; });
    unit.Carrier = nullptr;
}

}  // namespace

// Fighting power of the unit as it stands now. Only standby and ordered units get a base value
// from their arms row; in other states, with no arms or with a zero MaxStrength the base is 0, yet
// PowerBonus and Morale are still applied.
int UnitPower(const TButai& unit) {
    const TArmsRec* arms = unit.Arms;
    int64_t base = 0;
    if (arms != nullptr && unit.MaxStrength != 0 &&
        (unit.State == kStateStandby || unit.State == kStateOrdered)) {
        const int64_t strength = unit.Strength;
        const int64_t max_strength = unit.MaxStrength;
        switch (arms->Category) {
            case kCategoryLand: {
                // With Defense 99 the logarithm is 2, so Attack[1] of 40 gives 20; with 10 from
                // the other attacks the sum is 30.5. At half strength that is 15.25, cut to 15,
                // and Morale 50 then leaves 7.
                const double defense = std::log10(static_cast<double>(arms->Defense) + 1.0);
                const double x = (defense * arms->Attack[1] * 0.25 + 0.5 + arms->Attack[0] +
                                  arms->Attack[3] + arms->Attack[4]) *
                                 static_cast<double>(strength) / static_cast<double>(max_strength);
                // A Defense of -1 or less has no logarithm: count it as no power.
                base = std::isfinite(x) ? static_cast<int64_t>(std::clamp(x, -2.0e9, 2.0e9)) : 0;
                break;
            }
            case kCategorySea:
            case kCategoryAir:
            case kCategoryBoat: {
                // Each attack value is divided before the sum, so remainders are lost one by one:
                // attacks of 19 and 19 count as 1 + 1 = 2, not 3.
                const int64_t sum = arms->Attack[0] / 10 + arms->Attack[1] / 10 +
                                    arms->Attack[3] / 10 + arms->Attack[4] / 10;
                base = sum * strength / max_strength;
                break;
            }
            default:
                base = 0;
                break;
        }
    }
    // The inner clamp brings the sum back to 32 bits, so the product with Morale fits in 64 bits.
    // Morale is a percentage, so 100 leaves the power unchanged.
    return ClampToInt32(int64_t{ClampToInt32(base + unit.PowerBonus)} * unit.Morale / 100);
}

namespace {

// Half the price, scaled by the share of strength that is missing: price 101 gives 50, and with 30
// of 100 missing the estimate is 15. Replenish charges by the full price instead.
int RepairEstimate(const TButai& unit, int price) {
    if (unit.MaxStrength == 0) return 0;
    const int64_t missing = int64_t{unit.MaxStrength} - unit.Strength;
    return ClampToInt32(int64_t{price / 2} * missing / unit.MaxStrength);
}

}  // namespace

int RepairEstimate1(const TButai& unit) {
    return unit.Arms != nullptr ? RepairEstimate(unit, unit.Arms->Price1) : 0;
}

int RepairEstimate2(const TButai& unit) {
    return unit.Arms != nullptr ? RepairEstimate(unit, unit.Arms->Price2) : 0;
}

// Raises one of the two experience values by at most one point. Each is capped at a fifth of the
// matching arms value: attacks totalling 52 let AttackExp climb to 10 and no further. The log line
// is written even when the cap stopped the rise.
void TrainUnit(TButai& unit) {
    if (unit.Arms == nullptr) return;
    int64_t total = 0;
    for (int32_t attack : unit.Arms->Attack) total += attack;
    if (Random(10) < 5) {
        if (total / 5 > unit.AttackExp) ++unit.AttackExp;
    } else {
        if (unit.Arms->Defense / 5 > unit.DefenseExp) ++unit.DefenseExp;
    }
    DebugLog("levelup");
}

// Sets the pointer and the stored name together so that they agree. A null camp, or one without a
// record, leaves the unit with the name for no camp.
void SetCamp(TButai& unit, TCamp* camp) {
    unit.Camp = camp;
    if (camp != nullptr && camp->Rec != nullptr) {
        unit.CampName.Set(camp->Rec->Name.View());
    } else {
        unit.CampName.Set(NoCampName());
    }
}

// With an area, only the area pointer and name change and the base stays. A null area means the
// unit leaves the map: it is taken off its base's list and loses its base.
void SetArea(TButai& unit, TArea* area) {
    unit.Area = area;
    if (area != nullptr) {
        unit.AreaName.Set(area->Rec->Name.View());
        return;
    }
    unit.AreaName.Set(ExitAreaName());
    // The list entry must go while Base still points to the installation; after the next line
    // there would be no way to find that list.
    if (unit.Base != nullptr) unit.Base->RemoveUnitFromList(&unit);
    unit.Base = nullptr;
    LogError("Butai.Inst<-nil @" + ArmsName(unit));
    DebugLog(ArmsName(unit) + SJ("は退場"));
}

// Moves the unit to another installation and, through SetArea, to that installation's area. A null
// `inst` is only logged and the unit stays where it was.
void SetBase(TButai& unit, TInst* inst) {
    if (inst == nullptr) {
        LogError("Butai.Inst<-nil @" + ArmsName(unit));
        return;
    }
    // Leaving the old list comes before joining the new one, so a unit that is set to its present
    // base is taken out and added again rather than listed twice.
    if (unit.Base != nullptr) unit.Base->RemoveUnitFromList(&unit);
    inst->AddUnit(&unit);
    unit.Base = inst;
    unit.SlotIndex = inst->SlotIndex;
    unit.BaseListIndex = inst->ListIndex;
    // This comes last because SetArea with a null area undoes the basing: an installation without
    // an area leaves the unit with no base at all.
    SetArea(unit, inst->Area);
}

// The value -1 marks an unused destination or route step. State is not touched, so a caller that
// also wants another state must set it.
void ClearOrders(TButai& unit) {
    unit.DestArea = -1;
    unit.DestSlot = -1;
    std::fill(std::begin(unit.Route), std::end(unit.Route), -1);
}

// Counts filled places instead of stopping at the first empty one, because Unload leaves gaps in
// the array.
int CarriedCount(const TButai& unit) {
    return static_cast<int>(std::count_if(unit.Carried.begin(), unit.Carried.end(),
                                          [](TButai* u) { return u != nullptr; }));
}

// The capacity from the arms row is limited to the size of the Carried array, so callers can use
// the result directly as an index bound.
int CarrierPlaces(const TButai& carrier) {
    if (carrier.Arms == nullptr) return 0;
    return std::clamp(carrier.Arms->CarryCapacity, 0, kCarriedCount);
}

// Puts `unit` into the first free place and links both sides. It returns false and changes nothing
// when the carrier is full, the unit is already aboard something, or the load would form a loop.
// The unit's base and area are not changed here.
bool LoadCarrier(TButai& carrier, TButai& unit) {
    const int places = CarrierPlaces(carrier);
    if (CarriedCount(carrier) >= places) return false;
    if (unit.Carrier != nullptr) {
        LogError("LoadCarrier: " + unit.Name.Str() + " is already carried");
        return false;
    }
    // Walks from the carrier up through whatever carries it. If B is aboard A, loading A into B
    // meets A on the way and is refused; loading a unit into itself fails at the first step.
    for (const TButai* up = &carrier; up != nullptr; up = up->Carrier) {
        if (up == &unit) {
            LogError("LoadCarrier: " + unit.Name.Str() + " would carry itself");
            return false;
        }
    }
    // Fewer than `places` units are aboard in total, so at least one of the first `places` entries
    // must be empty.
    for (int i = 0; i < places; ++i) {
        if (carrier.Carried[i] == nullptr) {
            carrier.Carried[i] = &unit;
            unit.State = kStateLoaded;
            unit.CarrierId = carrier.Id;
            unit.Carrier = &carrier;
            return true;
        }
    }
    return false;
}

// Empties one place and sets the unit down where the carrier is: at its base if it has one,
// otherwise only in its area. The other places are not shifted, so a caller may walk through the
// place numbers while unloading.
void Unload(TButai& carrier, int place, int newState) {
    if (place < 0 || place >= kCarriedCount || carrier.Carried[place] == nullptr) return;
    TButai& unit = *carrier.Carried[place];
    carrier.Carried[place] = nullptr;
    unit.Carrier = nullptr;
    unit.CarrierId = -1;
    unit.State = newState;
    if (carrier.Base != nullptr) {
        SetBase(unit, carrier.Base);
    } else {
        SetArea(unit, carrier.Area);
    }
}

// Makes a live unit from an existing record and keeps the record's own values, Id included. The
// pointers to camp, area, base and carrier are not set from the record here, so the caller must
// link them.
TButai& AdoptUnit(TWorld& world, const TButaiRec& record) {
    auto* unit = new TButai;
    static_cast<TButaiRec&>(*unit) = record;
    unit->World = &world;
    unit->Mode = world.Mode;
    unit->Arms = ArmsRecAt(unit->ArmsIndex);
    world.AllButai.push_back(unit);
    unit->ListIndex = static_cast<int32_t>(world.AllButai.size() - 1);
    return *unit;
}

// Creates a unit at full strength, based at `inst` and belonging to the owner of its area. All
// checks come before the allocation, so a refusal leaves nothing in the world list. The world list
// keeps the unit until DeleteUnit or RemoveUnit frees it.
TButai* NewUnit(TInst& inst, int armsIndex) {
    TArmsRec* arms = ArmsRecAt(armsIndex);
    TArea* area = inst.Area;
    if (arms == nullptr || area == nullptr || area->World == nullptr) {
        LogError("NewUnit: arms " + std::to_string(armsIndex) +
                 " or its installation is not usable");
        return nullptr;
    }
    auto* unit = new TButai;
    TWorld& world = *area->World;
    unit->World = &world;
    unit->Mode = world.Mode;
    world.AllButai.push_back(unit);
    unit->ListIndex = static_cast<int32_t>(world.AllButai.size() - 1);
    unit->Arms = arms;
    unit->ArmsIndex = armsIndex;
    unit->SavedArmsIndex = armsIndex;
    if (area->Owner != nullptr) unit->CampName.Set(area->Owner->Rec->Name.View());
    unit->AreaName.Set(area->Rec->Name.View());
    unit->SlotIndex = inst.SlotIndex;
    unit->Strength = unit->MaxStrength = arms->MaxStrength;
    unit->Morale = 100;
    unit->CarrierId = -1;
    unit->DestArea = -1;
    unit->GarrisonArea = -1;
    unit->UnitRef3 = -1;
    unit->Id = NextButaiId++;
    std::fill(std::begin(unit->Route), std::end(unit->Route), -1);
    SetArea(*unit, area);
    SetBase(*unit, &inst);
    // An area without an owner passes null here, which gives the unit the name for no camp.
    SetCamp(*unit, area->Owner);
    return unit;
}

// Deletes the unit together with its cargo; RemoveUnit is the variant that keeps the cargo in the
// world.
void DeleteUnit(TButai* unit) {
    if (unit == nullptr) return;
    // The unit and everything it carries, however deep; each unit once, so that a
    // damaged carrier chain can never recurse without end.
    std::vector<TButai*> doomed{unit};
    std::unordered_set<TButai*> seen{unit};
    // The vector grows while it is walked, so the loop uses an index: push_back may move the
    // elements and would invalidate an iterator.
    for (size_t i = 0; i < doomed.size(); ++i) {
        for (TButai* cargo : doomed[i]->Carried) {
            if (cargo != nullptr && seen.insert(cargo).second) doomed.push_back(cargo);
        }
    }
    for (TButai* u : doomed) {
        if (u->Base != nullptr) u->Base->RemoveUnitFromList(u);
        u->Base = nullptr;
        u->CommandArea.Set("");
        u->Name.Set("");
        u->CampName.Set("");
        u->AreaName.Set("");
        // Only a carrier that survives needs its places tidied; one that is itself in `doomed` is
        // freed below.
        if (u->Carrier != nullptr && !seen.count(u->Carrier)) LeaveCarrier(*u);
    }
    // Freeing starts only after every doomed unit has been unlinked, so no step above reads a
    // freed unit.
    for (TButai* u : doomed) {
        RemoveFromAllButai(u);
        delete u;
    }
}

void RemoveUnit(TButai* unit) {
    if (unit == nullptr) return;
    for (TButai*& cargo : unit->Carried) {
        if (cargo == nullptr) continue;
        // The cargo stays in the world: unloaded, not left pointing at a freed carrier.
        cargo->Carrier = nullptr;
        cargo->CarrierId = -1;
        // Only the loaded state ends with the carrier; cargo in another state keeps it.
        if (cargo->State == kStateLoaded) cargo->State = kStateStandby;
        cargo = nullptr;
    }
    LeaveCarrier(*unit);
    if (unit->Base != nullptr) {
        if (unit->Base->HasUnit(unit)) {
            unit->Base->RemoveUnitFromList(unit);
        } else {
            DebugLog("Error Not Match Inst.Butai<->Butai.Inst");
        }
    }
    RemoveFromAllButai(unit);
    delete unit;
}

// Restores full strength at the camp's expense, or returns false and changes nothing. The cost is
// the price times the missing share: price 300 with 40 of 100 missing costs 120.
bool Replenish(TButai& unit) {
    const TArmsRec* arms = unit.Arms;
    TCamp* camp = unit.Camp;
    if (arms == nullptr || camp == nullptr || camp->Rec == nullptr) return false;
    const int64_t missing = int64_t{unit.MaxStrength} - unit.Strength;
    int64_t cost_f = 0, cost_m = 0;
    if (unit.MaxStrength != 0) {
        cost_f = arms->Price1 * missing / unit.MaxStrength;
        cost_m = arms->Price2 * missing / unit.MaxStrength;
    }
    // Camps other than the player's do not pay more than 2000 of the first price for a sea unit.
    if (camp != PlayerCamp && arms->Category == kCategorySea && cost_f > 2000) return false;
    // The stock must exceed the cost, so a cost equal to the stock is refused. With empty funds
    // even a cost of 0 is refused.
    if (cost_f >= camp->Rec->Funds || cost_m >= camp->Rec->Materials) return false;
    camp->Rec->Funds = ClampToInt32(camp->Rec->Funds - cost_f);
    camp->Rec->Materials = ClampToInt32(camp->Rec->Materials - cost_m);
    unit.Strength = unit.MaxStrength;
    // Direct cargo is refilled at no extra cost; units carried by the cargo are not reached.
    for (TButai* cargo : unit.Carried) {
        if (cargo != nullptr) cargo->Strength = cargo->MaxStrength;
    }
    return true;
}

// Starts the change to upgrade `n`; the arms row itself stays the same for now. With n == -1 the
// unit is deleted instead, so after that call the caller must not use `unit` again.
bool StartModify(TButai& unit, int n) {
    if (n == -1) {
        DeleteUnit(&unit);
        return true;
    }
    if (unit.Arms == nullptr || n < 0 || n >= kUpgradeCount) {
        LogError("StartModify: no modification " + std::to_string(n));
        return false;
    }
    const int target = FindArms(unit.Arms->Upgrades[n].View());
    if (target < 0) {
        LogError("StartModify: " + unit.Arms->Upgrades[n].Str() + " names no arms");
        return false;
    }
    const TArmsRec& to = ArmsTable[target];
    const TArmsRec& from = *unit.Arms;
    unit.State = kStateModifying;
    unit.TargetArms = target;
    unit.TurnsLeft = 1;
    if (unit.Camp != nullptr && unit.Camp->Rec != nullptr) {
        TCampRec& camp = *unit.Camp->Rec;
        // Half of the new price less half the old one: from 600 to 1000 costs (1000 - 300) / 2 =
        // 350. A cheaper target would come out negative, from 600 to 200 as -50, and is counted as
        // 0, so no money is paid back.
        const int64_t pay_f = std::max<int64_t>(0, (int64_t{to.Price1} - from.Price1 / 2) / 2);
        const int64_t pay_m = std::max<int64_t>(0, (int64_t{to.Price2} - from.Price2 / 2) / 2);
        camp.Funds = ClampToInt32(camp.Funds - pay_f);
        camp.Materials = ClampToInt32(camp.Materials - pay_m);
    }
    return true;
}

namespace {

// Makes the unit appear as a transport ship by swapping its Arms pointer. ArmsIndex keeps the real
// type, which is why it can be copied to SavedArmsIndex even on a repeated conversion.
bool ConvertToTransport(TButai& unit, int row, int32_t form, bool convertStrength) {
    TArmsRec* transport = ArmsRecAt(row);
    if (transport == nullptr || transport->Kind != kKindTransportShip) {
        LogError("no transport ship row " + std::to_string(row) + " for " + unit.Name.Str());
        return false;
    }
    const bool already = unit.TransportForm != kTransportNone;
    unit.SavedArmsIndex = unit.ArmsIndex;
    unit.Arms = transport;
    unit.TransportForm = form;
    // Converting a unit that already travels as cargo only changes the row: its
    // real strength is already kept in SavedStrength.
    if (convertStrength && !already) {
        unit.SavedStrength = unit.Strength;
        unit.Strength = transport->MaxStrength < 1 ? transport->MaxStrength : 1;
        unit.MaxStrength = transport->MaxStrength;
    }
    return true;
}

}  // namespace

bool ConvertToTroopTransport(TButai& unit, bool convertStrength) {
    return ConvertToTransport(unit, TransportArmsIndex, kTransportTroop, convertStrength);
}

bool ConvertToAircraftTransport(TButai& unit, bool convertStrength) {
    // Without this test a missing row, -1, would become row 0 after the + 1 below, an index that
    // lies inside a table.
    if (TransportArmsIndex < 0) {
        LogError("no transport ship row for " + unit.Name.Str());
        return false;
    }
    return ConvertToTransport(unit, TransportArmsIndex + 1, kTransportAircraft, convertStrength);
}

bool RestoreFromTransport(TButai& unit) {
    // A unit that is not cargo (a real transport ship among them) has nothing to
    // restore; restoring it would wipe its strength.
    if (unit.TransportForm == kTransportNone) return false;
    TArmsRec* own = ArmsRecAt(unit.SavedArmsIndex);
    if (own == nullptr) {
        LogError("RestoreFromTransport: arms " + std::to_string(unit.SavedArmsIndex) + " of " +
                 unit.Name.Str() + " is outside the table");
        return false;
    }
    // The saved strength shrinks with the losses of the transport: 80 saved with the ship at 1 of
    // 2 gives 40. This must happen before MaxStrength is overwritten, because the ship's maximum
    // is the divisor.
    unit.Strength =
        unit.MaxStrength != 0
            ? ClampToInt32(int64_t{unit.SavedStrength} * unit.Strength / unit.MaxStrength)
            : 0;
    unit.MaxStrength = own->MaxStrength;
    unit.Arms = own;
    unit.TransportForm = kTransportNone;
    return true;
}

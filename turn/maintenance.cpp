/*
 * Settles the world after the moves of a turn: it removes what was destroyed, reassigns areas and
 * units, repairs, adjusts morale, carries out move orders and writes the turn's history record.
 * The steps communicate through marks on the objects themselves: a unit with Strength 0 is lost,
 * and an installation with HP 0 is a ruin. RunMaintenance fixes the order, since the early steps
 * set marks that later ones act on, and changes of ownership must be complete before repair and
 * morale look at the owners. Units can vanish during a walk, so several steps work on copies of
 * the unit lists.
 */
#include "turn/maintenance.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "media/log.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_ops.h"

namespace {

// Index of the camp that receives areas nobody else can hold. Several steps below treat camps with
// an index under 3 apart from the others.
constexpr int kNeutralCamp = 1;

// Compares addresses without looking into the unit, so it may be asked about a pointer whose unit
// has already been deleted.
bool InWorld(const TWorld& world, const TButai* unit) {
    return std::find(world.AllButai.begin(), world.AllButai.end(), unit) != world.AllButai.end();
}

// The units from last to first: the walks below delete and create units.
std::vector<TButai*> LastToFirst(const TWorld& world) {
    // The copy is not updated when units go, so a walk that can delete units other than the
    // current one has to ask InWorld before it touches the next.
    return std::vector<TButai*>(world.AllButai.rbegin(), world.AllButai.rend());
}

// Calls f for each existing area from theatreFrom upwards; a negative start is treated as 0.
template <typename F>
void ForTheatreAreas(const TWorld& world, int theatreFrom, F&& f) {
    for (int a = std::max(theatreFrom, 0); a < AreaCount; ++a) {
        if (TArea* area = world.AreaAt(a)) f(*area);
    }
}

// -1 means that the unit has no destination; an order to the area it is already in counts as
// staying too.
bool Stays(const TButai& unit, const TArea& area) {
    return unit.DestArea == -1 || unit.DestArea == area.Index;
}

// The capital area of `camp`, or nullptr when it has none or names no area.
const TArea* CapitalArea(const TWorld& world, const TCamp& camp) {
    if (camp.Rec == nullptr || camp.Rec->CapitalName.View() == EmptySlotTypeName()) return nullptr;
    return world.FindAreaObj(camp.Rec->CapitalName.View());
}

// A camp without a named capital, or with a name that matches no area, has nothing to lose and is
// never treated as fallen.
bool LostCapital(const TWorld& world, const TCamp& camp) {
    const TArea* capital = CapitalArea(world, camp);
    return capital != nullptr && capital->Owner != &camp;
}

// Marks the cargo of a lost carrier as lost, at any depth. Strength is set to 0 before the
// recursion, and only cargo that was still alive is entered, so the recursion ends even if
// carriers refer to each other.
void ZeroCargo(TButai& carrier) {
    for (TButai* cargo : carrier.Carried) {
        if (cargo == nullptr || cargo == &carrier) continue;
        const bool wasAlive = cargo->Strength != 0;
        cargo->Strength = 0;
        if (wasAlive) {
            DebugLog((cargo->Arms != nullptr ? cargo->Arms->Name.Str() : std::string()) +
                     SJ("輸送部隊破壊のためHP=0"));
            ZeroCargo(*cargo);  // a lost carrier inside a lost carrier
        }
    }
}

// Allied units with power at slot 0 of an area named among `area`'s neighbours.
bool FriendsNearby(const TWorld& world, const TArea& area, const TCamp& camp) {
    // Neighbours are looked up by name, and those without an area or a slot 0 are skipped. One
    // area with allied power above 0 is enough.
    for (int k = 0; k < kNeighbourCount; ++k) {
        const auto name = area.Rec->NeighbourNames[k].View();
        if (name == EmptySlotTypeName()) continue;
        const TArea* next = world.FindAreaObj(name);
        if (next == nullptr || next->Slots[0] == nullptr) continue;
        int64_t power = 0;
        for (const TButai* unit : next->Slots[0]->Units) {
            if (unit->Camp != nullptr && IsAllied(CampRelation(*unit->Camp, camp))) {
                power += UnitPower(*unit);
            }
        }
        if (power > 0) return true;
    }
    return false;
}

void PutInt32(uint8_t* at, int32_t value) {
    // Copied as bytes because the fields of a history record lie at offsets that are not multiples
    // of four.
    std::memcpy(at, &value, sizeof value);
}

}  // namespace

void DestroyLostCargo(TWorld& world) {
    // Must run before RemoveDestroyedUnits, so that cargo goes in the same turn as its carrier.
    for (TButai* unit : std::vector<TButai*>(world.AllButai)) {
        if (unit->Strength == 0) ZeroCargo(*unit);
    }
}

void DestroyLostProduction(TWorld& world, int theatreFrom) {
    ForTheatreAreas(world, theatreFrom, [](TArea& area) {
        for (TInst* inst : area.Slots) {
            if (!IsUsedSlot(inst) || inst->Rec.HP != 0) continue;
            for (TButai* unit : inst->Units) {
                // Only unfinished units are lost with the installation; others based there keep
                // their strength. RemoveDestroyedUnits deletes them afterwards.
                if (unit->State == kStateProducing) unit->Strength = 0;
            }
        }
    });
}

void RemoveDestroyedUnits(TWorld& world) {
    // The lost units are collected first, because the second loop adds and removes units.
    std::vector<TButai*> lost;
    for (TButai* unit : LastToFirst(world)) {
        if (unit->Strength == 0) lost.push_back(unit);
    }
    for (TButai* unit : lost) {
        // A lost garrison is raised again at the same base with the same weapon, provided that
        // allied units stand in a neighbouring area. The new unit is made before RemoveUnit, since
        // it takes its values from the old one.
        if (unit->GarrisonArea != -1 && unit->Area != nullptr && unit->Base != nullptr &&
            unit->Camp != nullptr && FriendsNearby(world, *unit->Area, *unit->Camp)) {
            if (TButai* fresh = NewUnit(*unit->Base, unit->ArmsIndex)) {
                fresh->GarrisonArea = unit->GarrisonArea;
                // The replacement is sent to the area it is to guard, which need not be the area
                // where the old unit fell.
                fresh->DestArea = unit->GarrisonArea;
                SetCamp(*fresh, unit->Camp);
            }
        }
        RemoveUnit(unit);
    }
    DebugLog(SJ("HP=０の部隊を削除...Complete"));
}

void StopRuinedDevelopment(TWorld& world) {
    for (int i = 0; i < ArmsCount; ++i) {
        TArmsRec& arms = ArmsTable[static_cast<size_t>(i)];
        if (arms.DevState != 2) continue;
        const TInst* lab = DevelopmentLab(world, arms);
        // Only the state is reset; DevLeft keeps its value. A weapon for which no laboratory is
        // found is left alone.
        if (lab != nullptr && lab->Rec.HP == 0) arms.DevState = 0;
    }
    DebugLog(SJ("HP=0の施設の開発を中止...Complete"));
}

void StopRuinedConstruction(TWorld& world, int theatreFrom) {
    ForTheatreAreas(world, theatreFrom, [](TArea& area) {
        for (TInst* inst : area.Slots) {
            // With no turns left, ConstructionTick treats the site as idle. This has to run before
            // ClearRuins, or it would cancel the work started there.
            if (IsUsedSlot(inst) && inst->Rec.HP == 0) inst->Rec.BuildLeft = 0;
        }
    });
    DebugLog(SJ("HP=0の施設の改築を中止...Complete"));
}

void ExpelFleetsFromRuinedPorts(TWorld& world, int theatreFrom) {
    ForTheatreAreas(world, theatreFrom, [&](TArea& area) {
        const TInst* port = FindPortInst(area);
        if (port == nullptr || port->Rec.HP != 0 || area.Slots[0] == nullptr) return;
        // A copy, because DeleteUnit below can change the list at the seat.
        const std::vector<TButai*> units(area.Slots[0]->Units);
        for (TButai* unit : units) {
            if (!InWorld(world, unit)) continue;  // went down with a carrier
            if (UnitCategory(*unit) == kCategorySea) {
                const TArea* sea = PortSeaZone(area);
                if (sea == nullptr) {
                    LogError("no sea zone to leave the ruined port of " + area.Rec->Name.Str());
                    continue;
                }
                // The ship is only given an order here; ExecuteMoveOrders keeps this destination
                // and carries it out later in the same maintenance. Boats have no such way out and
                // are deleted.
                unit->DestArea = sea->Index;
                unit->State = kStateOrdered;
            } else if (UnitCategory(*unit) == kCategoryBoat) {
                DeleteUnit(unit);
            }
        }
    });
    DebugLog(SJ("破壊港からの海軍ユニットの放逐...Complete"));
}

void ClearRuins(TWorld& world, int theatreFrom) {
    ForTheatreAreas(world, theatreFrom, [](TArea& area) {
        // Slot 0 is left out, as are ports and ruins whose first Seized entry is set. The rest are
        // turned over to construction with target 0.
        for (int j = 1; j < kSlotCount; ++j) {
            TInst* inst = area.Slots[static_cast<size_t>(j)];
            if (!IsUsedSlot(inst) || inst->Rec.HP != 0 || inst->Rec.Seized[0] != 0) continue;
            if ((inst->Rec.InstFlags & kInstFlagPort) != 0) continue;
            StartConstruction(*inst, 0);
        }
    });
    DebugLog(SJ("破壊施設の削除...Complete"));
}

void HandOverRuinedAreas(TWorld& world, int theatreFrom) {
    TCamp* neutral = world.CampAt(kNeutralCamp);
    ForTheatreAreas(world, theatreFrom, [&](TArea& area) {
        // Applies to areas whose integrity has fallen to 0 and that have a claimant.
        if (AreaIntegrity(area) != 0 || area.Claimant < 1) return;
        // A claimant of 1 or 2 gives no camp here, so the area becomes neutral. Claimant 4, for
        // example, gets it only with a unit of its own at slot 0 and no hostile unit staying
        // there.
        TCamp* claimant = area.Claimant >= 3 ? world.CampAt(area.Claimant) : nullptr;
        bool claimantHolds = false;
        if (claimant != nullptr && area.Slots[0] != nullptr &&
            !HasHostileStaying(area, *claimant)) {
            for (const TButai* unit : area.Slots[0]->Units) {
                if (unit->Camp == claimant) claimantHolds = true;
            }
        }
        TCamp* taker = claimantHolds ? claimant : neutral;
        if (taker != nullptr) TransferArea(*taker, area);
        // Slot 0 leaves the ruined state with one point, whoever the taker is; RepairInstallations
        // can raise it from there.
        if (area.Slots[0] != nullptr) area.Slots[0]->Rec.HP = 1;
    });
    DebugLog(SJ("エリアの所属変更...Complete"));
}

void NeutraliseCampsWithoutCapital(TWorld& world) {
    TCamp* neutral = world.CampAt(kNeutralCamp);
    // The areas come before the units: a unit below joins the owner of the area it stands in,
    // which must no longer be its own fallen camp.
    for (int a = 0; a < AreaCount; ++a) {
        TArea* area = world.AreaAt(a);
        if (area == nullptr || area->Owner == nullptr || neutral == nullptr) continue;
        if (!LostCapital(world, *area->Owner)) continue;
        TransferArea(*neutral, *area);
        DebugLog(SJ("陣営消滅時の他の所有エリア中立化") + area->Rec->Name.Str());
    }
    for (TButai* unit : LastToFirst(world)) {
        // InWorld has to be asked first, because an earlier deletion may have taken this unit
        // along. Units of camps below index 3 keep their camp.
        if (!InWorld(world, unit) || unit->Camp == nullptr || unit->Camp->Index < 3) continue;
        if (unit->Area == nullptr || unit->Area->Owner == nullptr) continue;
        if (!LostCapital(world, *unit->Camp)) continue;
        TCamp* joins = unit->Area->Owner;
        DebugLog(unit->Camp->Rec->Name.Str() + " " + unit->Camp->Rec->CapitalName.Str() + "->" +
                 joins->Rec->Name.Str());
        SetCamp(*unit, joins);
        // Unfinished units are not handed over but deleted. The others lose their current state
        // and start with the new camp as cargo or on standby.
        if (unit->State == kStateProducing) {
            DeleteUnit(unit);
            continue;
        }
        unit->State = unit->Carrier != nullptr ? kStateLoaded : kStateStandby;
    }
    DebugLog(SJ("陣営消滅時の中立化...Complete"));
}

void OccupyByMinorCamps(TWorld& world, int theatreFrom) {
    ForTheatreAreas(world, theatreFrom, [&](TArea& area) {
        // Only areas owned by camps 0 to 2 change hands here. As this follows the two steps that
        // neutralise areas, such an area can be occupied in the same turn.
        if (area.Owner == nullptr || area.Owner->Index > 2 || area.Slots[0] == nullptr) return;
        const TCamp* occupier = nullptr;
        for (const TButai* unit : area.Slots[0]->Units) {
            if (unit->Camp == nullptr || unit->Camp->Index < 3) continue;
            // Carrier aircraft cannot take an area by themselves, nor can units that are about to
            // leave it.
            if (unit->Arms != nullptr && unit->Arms->Kind == kKindCarrierAircraft) continue;
            if (!Stays(*unit, area) || !IsHostile(CampRelation(*unit->Camp, *area.Owner))) continue;
            occupier = unit->Camp;
        }
        // The occupier found above serves for this test: no unit hostile to it may be present. The
        // camp that receives the area is the strongest one there, which need not be the same.
        if (occupier == nullptr || HasHostile(area, *occupier) || area.Slots[0]->Units.empty()) {
            return;
        }
        if (TCamp* strongest = world.CampAt(StrongestCamp(area).CampIndex)) {
            TransferArea(*strongest, area);
        }
    });
}

void RepairInstallations(TWorld& world, int theatreFrom) {
    ForTheatreAreas(world, theatreFrom, [](TArea& area) {
        if (area.Owner == nullptr || area.Slots[0] == nullptr || HasHostile(area, *area.Owner)) {
            return;
        }
        std::array<int32_t, kSlotCount> need{};
        bool any = false;
        for (int j = 0; j < kSlotCount; ++j) {
            const TInst* inst = area.Slots[static_cast<size_t>(j)];
            if (!IsUsedSlot(inst) || inst->Rec.HP >= inst->Rec.MaxHP) continue;
            // The most that can be repaired in this slot this turn, about a fifth of the damage
            // and at least 1: with 40 of 100 points it is 60 / 5 + 1 = 13.
            need[static_cast<size_t>(j)] = (inst->Rec.MaxHP - inst->Rec.HP) / 5 + 1;
            any = any || need[static_cast<size_t>(j)] > 0;
        }
        if (!any) return;
        auto damaged = [&](int j) {
            const TInst* inst = area.Slots[static_cast<size_t>(j)];
            return IsUsedSlot(inst) && inst->Rec.HP < inst->Rec.MaxHP;
        };
        // The slot the next unit works on. It moves on after each unit, so that the infantry
        // spreads over the damaged slots instead of repairing one first.
        int pointer = 0;
        for (const TButai* unit : area.Slots[0]->Units) {
            if (unit->Camp != area.Owner || unit->Arms == nullptr) continue;
            if (unit->Arms->Kind != kKindInfantry && unit->Arms->Kind != kKindArmouredInfantry) {
                continue;
            }
            // Only the owner's infantry on standby or loaded works; units in other states are
            // passed over.
            if (unit->State != kStateStandby && unit->State != kStateLoaded) continue;
            while (pointer < kSlotCount && !damaged(pointer)) ++pointer;
            if (pointer >= kSlotCount) continue;
            TInstRec& rec = area.Slots[static_cast<size_t>(pointer)]->Rec;
            int32_t& left = need[static_cast<size_t>(pointer)];
            const int32_t work = unit->Strength / 2;
            // Limited by the unit's work, by the slot's allowance and by MaxHP. With 40 of 100
            // points and 13 allowed, a unit of strength 40 could do 20 but raises the slot to 53
            // and leaves nothing for the next.
            rec.HP = std::min(rec.HP + std::min(work, left), rec.MaxHP);
            left = std::max(left - work, 0);
            if (rec.HP > 0) rec.Seized[0] = 0;
            pointer = pointer + 1 > kSlotCount - 1 ? 0 : pointer + 1;
        }
    });
    DebugLog(SJ("エリア支配力の回復行動...Complete"));
}

void WearAndRestoreMorale(TWorld& world) {
    for (TButai* unit : world.AllButai) {
        if (unit->Camp == nullptr || unit->Area == nullptr || unit->Area->Owner == nullptr)
            continue;
        const int r = CampRelation(*unit->Camp, *unit->Area->Owner);
        const bool sea = UnitCategory(*unit) == kCategorySea;
        int32_t morale = unit->Morale;
        if (!IsAllied(r)) {
            // Away from allied ground a unit loses 5, or 2 when the relation involves a major
            // camp; sea units lose one point less, 4 or 1.
            const int loss = (r & kRelationMajorInvolved) != 0 ? (sea ? 1 : 2) : (sea ? 4 : 5);
            morale = std::max(morale - loss, 0);
            // Aircraft with a carrier get one point back. This comes after the floor at 0, so
            // morale 0 becomes 1.
            if (UnitCategory(*unit) == kCategoryAir && unit->CarrierId > 0) morale += 1;
        } else if (HasHostile(*unit->Area, *unit->Camp)) {
            // On allied ground with a hostile unit present the recovery is smaller: morale 60
            // rises by 20 - 5 to 75, and from 90 upwards it no longer rises.
            morale += std::max((100 - morale) / 2 - 5, 0);
        } else {
            // Undisturbed, morale 60 rises by 25 to 85. At 96 the gain of 7 would give 103, which
            // the limit below cuts to 100.
            morale += (100 - morale) / 2 + 5;
        }
        unit->Morale = std::min(morale, 100);
    }
    DebugLog(SJ("士気の回復,磨耗...Complete"));
}

void ExecuteMoveOrders(TWorld& world, const std::function<void(TButai&)>& arriveStep) {
    for (TButai* unit : LastToFirst(world)) {
        if (!InWorld(world, unit)) continue;
        // The destination is saved around ClearOrders and put back with a route of one step. Units
        // without a destination pass through too, with -1.
        const int32_t dest = unit->DestArea;
        ClearOrders(*unit);
        unit->DestArea = dest;
        unit->DestSlot = 0;
        unit->Route[0] = dest;
        // The hook may delete units, hence the InWorld check at the top of the loop.
        if (arriveStep) arriveStep(*unit);
    }
}

void ClearRoutes(TWorld& world) {
    // Runs after the move orders, because the arrival step can still read the destination from
    // Route[0].
    for (TButai* unit : world.AllButai)
        std::fill(std::begin(unit->Route), std::end(unit->Route), -1);
}

void DecayColdWave() {
    if (ColdWave > 0) ColdWave -= 1;
}

void RecordTurnHistory(const TWorld& world, const TCamp& player, int32_t turn,
                       TMemoryStream& history) {
    if (turn < 1 || player.Rec == nullptr) return;
    // Records are placed by turn, starting with turn 1 at offset 0; turn 3 begins after two
    // records.
    const size_t offset = static_cast<size_t>(turn - 1) * kHistoryRecordSize;
    if (history.Size() < offset) return;  // no gaps in the history
    // Only a missing record extends the history, filled with zeros. A turn that is already
    // recorded is overwritten in place, and later records remain.
    if (history.Size() < offset + kHistoryRecordSize) {
        std::vector<uint8_t> bytes = history.Bytes();
        bytes.resize(offset + kHistoryRecordSize, 0);
        history.Assign(std::move(bytes));
    }
    // Fetched after the possible Assign, which may move the bytes. The record holds the low byte
    // of the turn, three 32-bit stocks at 1, 5 and 9, and from 13 one owner byte per area, so
    // kHistoryRecordSize must cover 13 + kMaxAreas bytes.
    uint8_t* record = history.Data() + offset;
    record[0] = static_cast<uint8_t>(turn & 0xff);
    PutInt32(record + 1, player.Rec->Funds);
    PutInt32(record + 5, player.Rec->Research);
    PutInt32(record + 9, player.Rec->Materials);
    for (int a = 0; a < kMaxAreas; ++a) {
        // Areas beyond those loaded, and areas without an owner, are recorded as 0, which keeps
        // the record size fixed.
        const TArea* area = a < AreaCount ? world.AreaAt(a) : nullptr;
        const int owner = area != nullptr && area->Owner != nullptr ? area->Owner->Index : 0;
        record[13 + a] = static_cast<uint8_t>(owner & 0xff);
    }
}

void RunMaintenance(TWorld& world, TCamp& player, TMemoryStream& history,
                    const TMaintenanceHooks& hooks) {
    DebugLog("MovePhase");
    // The marking steps come first, and RemoveDestroyedUnits then deletes what they marked; units
    // reduced to 0 after it would stay in the world until the next turn.
    DestroyLostCargo(world);
    DestroyLostProduction(world);
    RemoveDestroyedUnits(world);
    StopRuinedDevelopment(world);
    StopRuinedConstruction(world);
    ExpelFleetsFromRuinedPorts(world);
    if (ScriptVars[kVarHardMode] == 1) ClearRuins(world);
    HandOverRuinedAreas(world);
    NeutraliseCampsWithoutCapital(world);
    OccupyByMinorCamps(world);
    // Redrawn here because the ownership of areas no longer changes in the steps called directly
    // below.
    if (hooks.RedrawMap) hooks.RedrawMap();
    RepairInstallations(world);
    if (hooks.EnforceCapacity) ForTheatreAreas(world, kTheatreFirstArea, hooks.EnforceCapacity);
    // Morale is judged by the area where a unit stands now, before ExecuteMoveOrders takes it
    // elsewhere.
    WearAndRestoreMorale(world);
    ExecuteMoveOrders(world, hooks.ArriveStep);
    ClearRoutes(world);
    DecayColdWave();
    RecordTurnHistory(world, player, ScriptVars[kVarTurn], history);
}

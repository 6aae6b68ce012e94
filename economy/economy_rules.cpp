/*
 * Answers what a camp may start, what that costs and whether a tool is offered, and carries the
 * starts out on the world records. A screen first asks for a list of candidates, then for a "Can…"
 * answer, and only then calls the start. Question and payment use the same cost function, so the
 * price shown is the price taken. The starts of production and development do not check the stocks
 * again, so that order of calls matters. DevState links the parts: 0 can be developed, 2 is under
 * way and 1 can be produced.
 */
#include "economy/economy_rules.h"

#include <algorithm>
#include <array>

#include "media/int_utils.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_ops.h"

namespace {

// Subtracts in 64 bits and clamps to the 32-bit stock, so a huge cost cannot wrap around. It does
// not test the stock: without CanPay beforehand, 30 less 50 leaves -20.
void Pay(TCampRec& camp, const TCosts& costs) {
    camp.Funds = ClampToInt32(int64_t{camp.Funds} - costs.Funds);
    camp.Materials = ClampToInt32(int64_t{camp.Materials} - costs.Materials);
    camp.Research = ClampToInt32(int64_t{camp.Research} - costs.Research);
}

// A slot counts as empty in two ways, by zero length or by the placeholder word, so both must be
// tested before a name is looked up.
bool NamesNothing(const TString32& name) {
    return name.Length == 0 || name.View() == EmptySlotTypeName();
}

// The domain an installation produces for, by its class: 2 sea, 4 air, any other land.
enum class TDomain { Land, Sea, Air };
TDomain DomainOfClass(int32_t instClass) {
    if (instClass == 2) return TDomain::Sea;
    if (instClass == 4) return TDomain::Air;
    return TDomain::Land;
}

// The arms rows whose development opens the installations of class 8.
constexpr std::array<int, 5> kClassEightOpeners = {51, 52, 53, 62, 63};
constexpr int32_t kClassEight = 8;

}  // namespace

// An exact match is enough: stock 50 pays cost 50. A cost of 0 still fails against a negative
// stock.
bool CanPay(const TCampRec& camp, const TCosts& costs) {
    return camp.Funds >= costs.Funds && camp.Materials >= costs.Materials &&
           camp.Research >= costs.Research;
}

// --- production ----------------------------------------------------------------

std::vector<int> ProductionCandidates(const TCamp& owner, const TInst& inst) {
    std::vector<int> list;
    if (owner.Rec == nullptr) return list;
    for (const TString32& name : owner.Rec->ProductNames) {
        if (NamesNothing(name)) continue;
        const int index = FindArms(name.View());
        const TArmsRec* arms = ArmsRecAt(index);
        // A name without a row in the arms table is dropped here, so the list holds only usable
        // indices.
        if (arms == nullptr) continue;
        // Both classes are bit masks, and one common bit is enough: ProdClass 6 fits an
        // installation of class 2 or 4, but not one of class 1.
        if (arms->DevState == 1 && (arms->ProdClass & inst.Rec.InstClass) != 0) {
            list.push_back(index);
        }
    }
    return list;
}

// Units may hold null entries, so each pointer is tested before its state is read.
int UnitsInProduction(const TInst& inst) {
    return static_cast<int>(std::count_if(inst.Units.begin(), inst.Units.end(), [](TButai* u) {
        return u != nullptr && u->State == kStateProducing;
    }));
}

int ProductionSlots(TInst& inst) {
    const int producing = UnitsInProduction(inst);
    if (inst.Area == nullptr) return 0;
    TArea& area = *inst.Area;
    // The recount has to come before the subtraction below, which reads the area's counts.
    RecountArea(area);
    int64_t room = 0;
    switch (DomainOfClass(inst.Rec.InstClass)) {
        case TDomain::Land:
            room = int64_t{area.LandCap} - area.LandCount;
            break;
        case TDomain::Sea:
            room = int64_t{area.SeaCap} - area.SeaCount;
            break;
        case TDomain::Air:
            room = int64_t{area.AirCap} - area.AirCount;
            break;
    }
    // Units in production are added back because the result is a total of taken and free places.
    // With capacity 4, land 9 of 10 and 2 in production, room is 1 and the total min(4, 3) = 3, so
    // one more can start. An overfull area can make the sum negative; it then becomes 0.
    const int64_t slots = std::min<int64_t>(inst.Rec.Capacity, room + producing);
    return static_cast<int>(std::max<int64_t>(0, slots));
}

// The braces fill Funds, Materials and Research in that order; production takes no research.
TCosts ProductionCosts(const TArmsRec& arms) {
    return {arms.Price1, arms.Price2, 0};
}

bool CanStartProduction(const TCampRec& camp, const TArmsRec& arms, int inProduction, int slots) {
    return CanPay(camp, ProductionCosts(arms)) && inProduction < slots;
}

// The unit is created before anything is paid, so a failure leaves stocks and activity untouched.
// Stocks and free places are not checked here; CanStartProduction must have agreed first. The
// payer is the new unit's own camp.
TButai* StartProduction(TInst& inst, int armsIndex) {
    TButai* unit = NewUnit(inst, armsIndex);
    if (unit == nullptr) return nullptr;
    inst.Rec.Activity = kActivityProducing;
    if (unit->Camp != nullptr && unit->Camp->Rec != nullptr) {
        Pay(*unit->Camp->Rec, ProductionCosts(*unit->Arms));
    }
    unit->TurnsLeft = unit->Arms->ProdTurns;
    unit->State = kStateProducing;
    return unit;
}

// --- development ---------------------------------------------------------------

std::vector<int> DevelopmentCandidates(const TCamp& camp) {
    std::vector<int> list;
    if (camp.Rec == nullptr) return list;
    for (const TString32& name : camp.Rec->ProductNames) {
        const int index = FindArms(name.View());
        const TArmsRec* arms = ArmsRecAt(index);
        // A development cost of -1 marks an arms that is never developed (the arms
        // chart shows it as not developed); it would pay the camp for starting.
        if (arms == nullptr || arms->DevState != 0 || arms->DevCost < 0) continue;
        // The product list alone is not enough: the arms must also name this camp as its
        // developer.
        if (arms->DeveloperName.View() != camp.Rec->Name.View()) continue;
        if (!NamesNothing(arms->Predecessor)) {
            const TArmsRec* before = ArmsRecAt(FindArms(arms->Predecessor.View()));
            // A predecessor that is still being developed (2), or whose name has no table row,
            // blocks the arms as well.
            if (before == nullptr || before->DevState != 1) continue;
        }
        list.push_back(index);
    }
    return list;
}

// Funds are charged by the same Price1 that production uses, research by DevCost; materials are
// not needed.
TCosts DevelopmentCosts(const TArmsRec& arms) {
    return {arms.Price1, 0, arms.DevCost};
}

bool CanStartDevelopment(const TCampRec& camp, const TArmsRec& arms) {
    return CanPay(camp, DevelopmentCosts(arms));
}

void StartDevelopment(TCamp& camp, TInst& inst, int armsIndex) {
    TArmsRec* arms = ArmsRecAt(armsIndex);
    if (arms == nullptr || camp.Rec == nullptr) return;
    // State 2 takes the arms out of DevelopmentCandidates, which wants 0, so it cannot be offered
    // a second time while work runs.
    arms->DevState = 2;
    arms->DevLeft = arms->DevTurns;
    arms->DevArea = inst.AreaIndex;
    arms->DevSlot = inst.SlotIndex;
    // The activity also carries which arms is being developed: row 12 is stored as
    // kActivityDeveloping + 12.
    inst.Rec.Activity = kActivityDeveloping + armsIndex;
    Pay(*camp.Rec, DevelopmentCosts(*arms));
}

// --- construction --------------------------------------------------------------

std::vector<int> ConstructionTargets(const TInst& inst, const TCamp& player) {
    std::vector<int> list;
    int openers = 0;
    for (int row : kClassEightOpeners) {
        if (const TArmsRec* arms = ArmsRecAt(row)) openers += arms->DevState;
    }
    for (const TString32& name : inst.Rec.UpgradeTo) {
        if (NamesNothing(name)) continue;
        const int type = FindInstType(name.View());
        const TInstRec* rec = InstTypeRecAt(type);
        if (rec == nullptr) continue;
        // 0 means open to every camp; any other value must equal the player's index.
        if (rec->InstParam16 != 0 && rec->InstParam16 != player.Index) continue;
        if (rec->InstClass == kClassEight && openers <= 0) continue;
        list.push_back(type);
    }
    return list;
}

TCosts ConstructionCosts(const TInstRec& type) {
    return {type.BuildCost1, type.BuildCost2, 0};
}

bool CanStartConstruction(const TCampRec& camp, const TInstRec& type) {
    return CanPay(camp, ConstructionCosts(type));
}

// --- modification --------------------------------------------------------------

std::vector<TModifyTarget> ModificationTargets(const TArmsRec& from, const TCamp& player) {
    std::vector<TModifyTarget> list;
    for (int j = 0; j < kUpgradeCount; ++j) {
        if (NamesNothing(from.Upgrades[j])) continue;
        const int index = FindArms(from.Upgrades[j].View());
        if (index < 0 || !CanProduce(player, index)) continue;
        // The slot is stored beside the arms because skipped entries shift the list: if slot 0 is
        // empty, the first target can be {1, index}. StartModification needs the slot, not the
        // place in this list.
        list.push_back({j, index});
    }
    return list;
}

// Half the old price is credited, then half of the rest is charged. From 100 to 150 costs (150 -
// 50) / 2 = 50; from 300 to 100 gives -25, which becomes 0, so a cheaper target never pays the
// camp.
TCosts ModificationCosts(const TArmsRec& from, const TArmsRec& to) {
    return {std::max<int64_t>(0, (int64_t{to.Price1} - from.Price1 / 2) / 2),
            std::max<int64_t>(0, (int64_t{to.Price2} - from.Price2 / 2) / 2), 0};
}

bool IsModificationOfferable(const TCampRec& camp, const TArmsRec& from, const TArmsRec& to,
                             int units) {
    if (to.DevState != 1) return false;
    // The price of one unit is rounded first and then multiplied, so 3 units at 50 need 150.
    const TCosts each = ModificationCosts(from, to);
    return CanPay(camp, {each.Funds * units, each.Materials * units, 0});
}

// All units get the same upgrade slot, which fits only units of one arms; OffersModify asks for
// that. The stocks are not tested here.
void StartModification(const std::vector<TButai*>& units, int slot) {
    for (TButai* unit : units) {
        if (unit != nullptr) StartModify(*unit, slot);
    }
}

// --- demolition and scrapping -------------------------------------------------

void Demolish(TCamp& camp, TInst& inst) {
    // The refund is read before the installation is handed to StartConstruction, so that it comes
    // from the building being torn down and not from type 0. A cost of 301 gives back 150.
    if (camp.Rec != nullptr) {
        camp.Rec->Materials = ClampToInt32(int64_t{camp.Rec->Materials} + inst.Rec.BuildCost2 / 2);
    }
    StartConstruction(inst, 0);
}

void Scrap(TCamp& camp, TButai* unit) {
    if (unit == nullptr) return;
    // A maximum strength of 0 would divide by zero; such a unit is deleted without a refund.
    if (unit->MaxStrength != 0 && unit->Arms != nullptr && camp.Rec != nullptr) {
        // Multiplying before the single division keeps the fraction: price 200 at strength 50 of
        // 100 gives 200 * 50 / 200 = 50.
        const int64_t refund =
            int64_t{unit->Arms->Price2} * unit->Strength / (2 * int64_t{unit->MaxStrength});
        camp.Rec->Materials = ClampToInt32(camp.Rec->Materials + refund);
    }
    DeleteUnit(unit);
}

// --- tool conditions -----------------------------------------------------------

bool EconomyToolsOpen(const TArea& area, const TCamp& player, bool preparePhase) {
    return preparePhase && area.Owner == &player && !HasHostile(area, player);
}

// Only the first upgrade entry is tested, so an installation's list has to be filled from the
// front.
bool OffersBuild(const TInst& inst) {
    const TInstRec& r = inst.Rec;
    return r.BuildLeft == 0 && !NamesNothing(r.UpgradeTo[0]) && r.Activity == 0 && r.HP != 0;
}

// Activity is not asked here, unlike in the build, develop and demolish rules, so an installation
// that is already producing can take further units.
bool OffersProduce(const TInst& inst) {
    const TInstRec& r = inst.Rec;
    return r.BuildLeft == 0 && r.InstClass != 0 && r.HP != 0;
}

bool OffersDevelop(const TInst& inst) {
    const TInstRec& r = inst.Rec;
    return r.BuildLeft == 0 && r.Income3 != 0 && r.Activity == 0 && r.HP != 0 &&
           (r.InstParam1 & 2) != 0;
}

// Bits 1 and 16 of InstParam1 each forbid demolition, and so does 0: 2 or 8 passes, 3 or 17 does
// not.
bool OffersDemolish(const TInst& inst) {
    const TInstRec& r = inst.Rec;
    return r.BuildLeft == 0 && r.Activity == 0 && r.HP > 0 && r.InstParam1 != 0 &&
           (r.InstParam1 & (1 | 16)) == 0;
}

bool OffersModify(const TButai& unit, const std::vector<TButai*>& selected, const TCamp& player) {
    if (unit.State != kStateStandby || unit.Camp != &player || unit.Arms == nullptr) return false;
    if (NamesNothing(unit.Arms->Upgrades[0])) return false;
    // One slot number will serve the whole selection, so every unit must be of the same arms. An
    // empty selection passes.
    return std::all_of(selected.begin(), selected.end(), [&unit](const TButai* other) {
        return other != nullptr && other->ArmsIndex == unit.ArmsIndex;
    });
}

bool OffersScrap(const TButai& unit, const TCamp& player) {
    return unit.State == kStateStandby && unit.Camp == &player;
}

/*
 * Plans one production turn by driving a single planner object through fixed passes over the
 * world. Run draws one shuffled area order and reuses it, so areas early in that order get first
 * claim on their camp's funds. The first passes leave their results on the camp and area objects
 * (Threatened, Power, PlanSum, Threat), and the later ones read them to decide on emergency
 * production, development and armament. Costs paid here leave the camp record at once, which makes
 * each decision depend on those before it. The request queue and the urgent flag also carry unmet
 * needs from one area to the next.
 */
#include "ai/production_planning.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ai/area_evaluation.h"
#include "ai/area_sums.h"
#include "ai/product_index.h"
#include "ai/production_choice.h"
#include "media/int_utils.h"
#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/vocabulary.h"
#include "world/world_ops.h"

// Accepts null, so an area's Owner can be passed unchecked. A true result also guarantees a
// non-null Rec, which GarrisonAndEmergency and Armament dereference without a test of their own.
bool IsComputerCamp(const TPlanningContext& ctx, const TCamp* camp) {
    return camp != nullptr && camp->Rec != nullptr && camp != ctx.Player && camp->Index >= 3;
}

// The reference points at the first byte of Work14b8, so writing through it changes the camp
// record itself. Armament and ProductionNeed set it; a paid production order clears it.
uint8_t& UrgentFlag(TCampRec& camp) {
    return *reinterpret_cast<uint8_t*>(&camp.Work14b8[0]);
}

std::vector<int> ShuffledAreaOrder(const TPlanningContext& ctx) {
    const int n = ctx.AreaCount();
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[i] = i;
    // Swaps alone keep each index in the list exactly once, whatever numbers are drawn. The loop
    // takes one draw per area from the context's generator, so changing it shifts the random
    // decisions that follow.
    for (int i = 0; i < n; ++i) std::swap(order[i], order[ctx.Random(n)]);
    return order;
}

namespace {

constexpr int kProductionChoiceNames = 101;

// Both amounts must be covered, and an exact match is enough: 500 funds pay a price of 500.
bool CanPay(const TCampRec& camp, int64_t funds, int64_t materials) {
    return camp.Funds >= funds && camp.Materials >= materials;
}

// Does not check the balance itself; callers test CanPay or the same two prices first. The
// subtraction is done in 64 bits and then clamped, so it cannot wrap.
void Pay(TCampRec& camp, int64_t funds, int64_t materials) {
    camp.Funds = ClampToInt32(camp.Funds - funds);
    camp.Materials = ClampToInt32(camp.Materials - materials);
}

// Counts units of whatever camp that are in production here. Callers compare the result with half
// the installation's Capacity to see whether another order fits.
int ProducingAt(const TInst& inst) {
    return static_cast<int>(
        std::count_if(inst.Units.begin(), inst.Units.end(),
                      [](const TButai* u) { return u->State == kStateProducing; }));
}

// Ors the class bits of the used slots, so a camp can ask in one number what the area makes:
// classes 1 and 4 give 5. Condition and unfinished building are not looked at here; ProductionSlot
// and the callers' own tests come later.
int SlotAttributes(const TArea& area) {
    int attributes = 0;
    for (const TInst* inst : area.Slots) {
        if (IsUsedSlot(inst)) attributes |= inst->Rec.InstClass;
    }
    return attributes;
}

bool RequestsEmpty(const TCampRec& camp) {
    return std::none_of(std::begin(camp.Requests), std::end(camp.Requests),
                        [](const TCampRequest& r) { return r.Code != -1; });
}

// Drops the first request with this Code and closes the gap, keeping the order of the rest: 7, 3,
// 5 without 3 becomes 7, 5, then a free entry of -1. A duplicate further back stays queued, and a
// kind that is not found changes nothing.
void RemoveRequest(TCampRec& camp, int kind) {
    auto& requests = camp.Requests;
    for (size_t i = 0; i < std::size(requests); ++i) {
        if (requests[i].Code != kind) continue;
        std::copy(std::begin(requests) + i + 1, std::end(requests), std::begin(requests) + i);
        requests[std::size(requests) - 1] = TCampRequest{-1, -1};
        return;
    }
}

// Brings the area parameter into 0 to 20. A negative value becomes 0 silently, while 35 becomes 20
// and is logged, since a large value in the data would otherwise flood the area with units.
int ExtraUnits(const TArea& area) {
    const int extra = std::clamp(area.Rec->AreaParam380, 0, kMaxExtraUnitsPerOrder);
    if (extra != area.Rec->AreaParam380 && area.Rec->AreaParam380 > kMaxExtraUnitsPerOrder)
        LogError("production order of " + area.Rec->Name.Str() + ": " +
                 std::to_string(area.Rec->AreaParam380) + " extra units clamped to " +
                 std::to_string(kMaxExtraUnitsPerOrder));
    return extra;
}

class TProductionPlanner {
  public:
    explicit TProductionPlanner(const TPlanningContext& ctx) : ctx_(ctx), products_(ctx) {}
    void Run();

  private:
    TCamp* Camp(int index) const { return ctx_.World.CampObjects[index]; }
    // False for an area without an owner, so a false result does not prove that Owner may be
    // dereferenced.
    bool OwnerHasHostile(const TArea& area) const {
        return area.Owner != nullptr && HasHostile(area, *area.Owner);
    }
    void ResetUnitsAndFronts();
    void WeighCamps();
    void GarrisonAndEmergency(TArea& area);
    void AllianceBalance();
    void StartDevelopment();
    void Armament(TArea& area);
    void Construction(TArea& area);
    void ProductionNeed(TArea& area);
    void Modification(TArea& area);
    void Loading(TArea& area);
    // The training rule: a camp with many cheap units of `arms` trains one of the
    // area's units instead; returns the arms still to produce (-1 when trained).
    int TrainInstead(TArea& area, int arms);
    // Creates `count` units of `arms` at `inst` while the area has room for them.
    void CreateUnits(TArea& area, TInst& inst, int arms, int count, const std::string& tag);

    // Held by reference, so the context has to outlive the planner.
    const TPlanningContext& ctx_;
    // Built once for the whole turn; each unit created afterwards is reported through NoteNewUnit
    // to keep it current.
    TProductIndex products_;
    std::vector<int> order_;
};

void TProductionPlanner::ResetUnitsAndFronts() {
    for (int c = 0; c < ctx_.CampCount(); ++c) {
        if (TCamp* camp = Camp(c)) camp->Threatened = 0;
    }
    for (int i = 0; i < ctx_.AreaCount(); ++i) {
        TArea* area = ctx_.World.AreaObjects[i];
        // One contested area marks the whole camp as threatened, which later opens emergency
        // production in its other areas that hold no hostile units.
        if (area != nullptr && area->Owner != nullptr && HasHostile(*area, *area->Owner))
            area->Owner->Threatened = 1;
    }
    for (TButai* unit : ctx_.World.AllButai) {
        unit->Assigned = 0;
        unit->Fatigue = 0;
        unit->BombingMission = 0;
        ClearOrders(*unit);
    }
    CountFronts(ctx_);
}

void TProductionPlanner::WeighCamps() {
    // Summed in 64 bits and clamped when stored, so large armies cannot overflow. The sums are
    // filled by the camp's Index and read by its position in CampObjects, so the two have to
    // agree.
    std::vector<int64_t> power(kMaxCamps, 0);
    for (const TButai* unit : ctx_.World.AllButai) {
        if (unit->Camp != nullptr && unit->Camp->Index >= 0 && unit->Camp->Index < kMaxCamps)
            power[unit->Camp->Index] += UnitPower(*unit);
    }
    for (int c = 0; c < ctx_.CampCount(); ++c) {
        TCamp* camp = Camp(c);
        if (camp == nullptr || camp->Rec == nullptr) continue;
        if (PlanningLog())
            DebugLog(camp->Rec->Name.Str() + " m:" + std::to_string(camp->Rec->Funds) +
                     " d:" + std::to_string(camp->Rec->Research) +
                     " i:" + std::to_string(camp->Rec->Materials));
        camp->Power = ClampToInt32(power[c]);
        ChooseDevelopment(ctx_, *camp);
        // Must be zeroed before the area loop below, which adds up the Threat of the camp's areas;
        // otherwise last turn's sum would be carried along.
        camp->PlanSum = 0;
    }
    for (int i : order_) {
        TArea* area = ctx_.World.AreaObjects[i];
        if (area == nullptr) continue;
        // Threat is added to PlanSum right after its area is evaluated, so the sum uses this
        // turn's figures.
        EvaluateArea(ctx_, *area);
        if (area->Owner != nullptr)
            area->Owner->PlanSum = ClampToInt32(int64_t{area->Owner->PlanSum} + area->Threat);
        if (PlanningLog())
            DebugLog(area->Rec->Name.Str() + std::to_string(area->GarrisonPower) + " max " +
                     std::to_string(area->Threat) + " min " + std::to_string(area->MinThreat));
    }
    for (int c = 0; c < ctx_.CampCount(); ++c) {
        TCamp* camp = Camp(c);
        if (camp == nullptr || camp->Rec == nullptr || !PlanningLog()) continue;
        DebugLog(camp->Rec->Name.Str() + "Cur " + std::to_string(camp->Power) + " " +
                 std::to_string(camp->PlanSum) + SJ(" FL：") + std::to_string(camp->FrontCount));
    }
}

int TProductionPlanner::TrainInstead(TArea& area, int arms) {
    const TArmsRec* row = ctx_.Arms(arms);
    if (row == nullptr || area.Owner == nullptr) return arms;
    const int owner = area.Owner->Index;
    // The limit grows with the camp's size but is at least 6: with 4 areas the seventh unit passes
    // it, with 9 areas the tenth. Training also needs a Price1 below 500 and no extra units set
    // for the area.
    const int many = std::max(6, ctx_.AreasOfCamp(owner));
    if (!(products_.UnitsOfArms(owner, arms) > many && row->Price1 < 500 &&
          area.Rec->AreaParam380 < 1))
        return arms;
    const TButaiList* units = Slot0Units(area);
    // An empty garrison has nobody to train; the order is still given up.
    if (units != nullptr && !units->empty()) {
        TButai* unit = (*units)[static_cast<size_t>(ctx_.Random(static_cast<int>(units->size())))];
        // The unit drawn may belong to another camp in the garrison. Then nobody is trained, yet
        // -1 is still returned and the order is given up.
        if (unit->Camp == area.Owner) TrainUnit(*unit);
    }
    return -1;
}

// Expects a valid `arms` and an owned area, and takes no money: the caller has paid one unit price
// for the whole batch. Stops early when the area is full or NewUnit fails.
void TProductionPlanner::CreateUnits(TArea& area, TInst& inst, int arms, int count,
                                     const std::string& tag) {
    const TArmsRec& row = ctx_.Tables.Arms[arms];
    for (int n = 0; n < count; ++n) {
        // The counts are refreshed before each unit because the one just created takes up room.
        // With 8 of 10 places used, a batch of 4 stops after 2.
        RecountArea(area);
        int have = 0, cap = 0;
        switch (CategoryCountSlot(row.Category)) {
            case 0:
                have = area.LandCount, cap = area.LandCap;
                break;
            case 1:
                have = area.SeaCount, cap = area.SeaCap;
                break;
            default:
                have = area.AirCount, cap = area.AirCap;
                break;
        }
        if (have >= cap) break;
        TButai* unit = NewUnit(inst, arms);
        if (unit == nullptr) break;
        // These two fields turn the new unit into a running order; from here on ProducingAt counts
        // it against the installation's capacity.
        unit->TurnsLeft = row.ProdTurns;
        unit->State = kStateProducing;
        products_.NoteNewUnit(*unit);
        if (PlanningLog())
            DebugLog(tag + area.Rec->Name.Str() + " " + area.Owner->Rec->Name.Str() + " " +
                     row.ShortName.Str());
        // Each new aircraft carrier queues a request for carrier aircraft, which overrides the
        // random draw of a later order so that the ship gets its planes.
        if (row.Kind == kKindAircraftCarrier) AddRequest(*area.Owner->Rec, kKindCarrierAircraft, 0);
    }
}

// First gives the capital an infantry garrison, then starts emergency production if the camp is
// threatened anywhere. Run calls it for computer-owned areas that hold no hostile units, so the
// area attacked does not produce here but the quiet ones do.
void TProductionPlanner::GarrisonAndEmergency(TArea& area) {
    TCamp& owner = *area.Owner;
    TCampRec& rec = *owner.Rec;
    if (PlanningLog()) DebugLog(SJ("緊急生産思考 ") + area.Rec->Name.Str());
    TInst* slot0 = area.Slots[0];
    if (IsUsedSlot(slot0) && area.Rec->Name.View() == rec.CapitalName.View()) {
        const bool has_infantry =
            std::any_of(slot0->Units.begin(), slot0->Units.end(), [&](const TButai* u) {
                // The unit's State is not tested, so infantry still in production counts as a
                // garrison and is not ordered twice.
                return u->Camp == &owner && u->Arms != nullptr && u->Arms->Kind == kKindInfantry;
            });
        if (!has_infantry) {
            int found = -1;
            // Takes the first infantry in the camp's product list that is developed and
            // affordable, not the strongest. Both prices are tested here, so the payment below
            // needs no further check.
            for (int p = 0; p < kProductCount && found < 0; ++p) {
                const TArmsRec* arms = ctx_.Arms(products_.ArmsAt(owner.Index, p));
                if (arms != nullptr && arms->DevState == 1 && arms->Kind == kKindInfantry &&
                    arms->Price1 <= rec.Funds && arms->Price2 <= rec.Materials)
                    found = arms->Index;
            }
            // Stricter than the half-capacity rule used elsewhere: a single unit in production at
            // the capital holds the garrison order back.
            if (found >= 0 && ProducingAt(*slot0) == 0) {
                const TArmsRec& arms = ctx_.Tables.Arms[found];
                Pay(rec, arms.Price1, arms.Price2);
                TButai* unit = NewUnit(*slot0, found);
                if (unit != nullptr) {
                    unit->TurnsLeft = arms.ProdTurns;
                    unit->State = kStateProducing;
                    products_.NoteNewUnit(*unit);
                    if (PlanningLog())
                        DebugLog(SJ("守備隊生産 ") + area.Rec->Name.Str() + " " + rec.Name.Str() +
                                 " " + arms.ShortName.Str());
                }
            }
        }
    }
    if (!owner.Threatened) return;
    int a = ChooseEmergencyArms(ctx_, products_, owner, SlotAttributes(area));
    // May turn the choice into -1; the null row looked up next then ends the method before
    // anything is paid.
    a = TrainInstead(area, a);
    const TArmsRec* arms = ctx_.Arms(a);
    if (arms == nullptr || !CanPay(rec, arms->Price1, arms->Price2)) return;
    const int s = ProductionSlot(area, *arms);
    if (s < 0) return;
    TInst& inst = *area.Slots[s];
    // The division rounds down, so a capacity of 5 allows two orders at a time and a capacity of 1
    // allows none. An installation without HP is passed over.
    if (!(ProducingAt(inst) < inst.Rec.Capacity / 2 && inst.Rec.HP > 0)) return;
    Pay(rec, arms->Price1, arms->Price2);
    UrgentFlag(rec) = 0;
    // The price paid above covers the batch: with AreaParam380 at 3, four units are started for
    // the price of one.
    CreateUnits(area, inst, a, ExtraUnits(area) + 1, SJ("緊急生産："));
}

// For each of the camps 3 to 5 in turn, sums the power of its allies and of the camps at relation
// 0, and gives the difference to each ally. Other relations count on neither side. Needs Power
// from WeighCamps.
void TProductionPlanner::AllianceBalance() {
    for (int leader = 3; leader <= 5 && leader < ctx_.CampCount(); ++leader) {
        TCamp* lead = Camp(leader);
        if (lead == nullptr || lead->Rec == nullptr) continue;
        int64_t allies = 0, enemies = 0;
        for (int c = 3; c < ctx_.CampCount(); ++c) {
            TCamp* camp = Camp(c);
            if (camp == nullptr || camp->Rec == nullptr) continue;
            const int relation = CampRelation(*camp, *lead);
            if (relation == kRelationAllied) allies += camp->Power;
            if (relation == 0) enemies += camp->Power;
        }
        for (int c = 3; c < ctx_.CampCount(); ++c) {
            TCamp* camp = Camp(c);
            if (camp == nullptr || camp->Rec == nullptr) continue;
            if (CampRelation(*camp, *lead) != kRelationAllied) continue;
            // Allies of 500 and 300 against enemies of 1000 give -200, and a negative balance is
            // by itself a reason to produce in ProductionNeed. A camp allied to several of the
            // leaders keeps the value written last.
            camp->AllyBalance = ClampToInt32(allies - enemies);
            if (PlanningLog())
                DebugLog(SJ("AllyBal：") + camp->Rec->Name.Str() +
                         std::to_string(camp->AllyBalance));
        }
    }
}

// Lets each installation with bit 2 in InstParam1 start one project, going on to the next as long
// as a target is left and can be paid. Areas with hostile units are left out.
void TProductionPlanner::StartDevelopment() {
    for (int c = 3; c < ctx_.CampCount(); ++c) {
        TCamp* camp = Camp(c);
        if (camp == nullptr || camp->Rec == nullptr || camp->DevTarget < 0) continue;
        for (int i : order_) {
            TArea* area = ctx_.World.AreaObjects[i];
            if (area == nullptr || area->Owner != camp || camp == ctx_.Player) continue;
            if (HasHostile(*area, *camp)) continue;
            for (int j = 0; j < kSlotCount; ++j) {
                const TInst* inst = area->Slots[j];
                if (!IsUsedSlot(inst) || (inst->Rec.InstParam1 & 2) == 0) continue;
                TArmsRec* target = ctx_.Arms(camp->DevTarget);
                if (target == nullptr) break;
                TCampRec& rec = *camp->Rec;
                // Development costs the unit's Price1 in funds and DevCost in research; materials
                // are not touched.
                if (!(rec.Funds >= target->Price1 && rec.Research >= target->DevCost)) continue;
                rec.Funds = ClampToInt32(int64_t{rec.Funds} - target->Price1);
                rec.Research = ClampToInt32(int64_t{rec.Research} - target->DevCost);
                target->DevState = 2;
                target->DevArea = area->Index;
                target->DevSlot = j;
                target->DevLeft = target->DevTurns;
                if (PlanningLog())
                    DebugLog(SJ("開発：") + area->Rec->Name.Str() + " " + rec.Name.Str() + " " +
                             target->Name.Str());
                // Picks a new target for the next installation. It has to follow the DevState
                // change, so that the choice is made with this project already marked as under
                // way.
                ChooseDevelopment(ctx_, *camp);
                if (camp->DevTarget < 0) break;
            }
            if (camp->DevTarget < 0) break;
        }
    }
}

void TProductionPlanner::Construction(TArea& area) {
    TCampRec& rec = *area.Owner->Rec;
    int vacant = 0;
    for (const TInst* inst : area.Slots) {
        if (inst != nullptr && inst->Rec.TypeName.View() == VacantLotTypeName()) ++vacant;
    }
    // An enemy of the player with at least two vacant lots in the area builds without having to
    // afford it.
    const bool free =
        vacant > 1 && ctx_.Player != nullptr && CampRelation(*area.Owner, *ctx_.Player) == 0;
    const int t = ChooseConstruction(ctx_, area);
    // The type count comes from the tables and is clamped to the array size, so a bad count cannot
    // lead to a read past InstTypes.
    if (t < 0 || t >= std::clamp(ctx_.Tables.InstTypeCount, 0, kMaxInstTypes)) return;
    if (OwnerHasHostile(area)) return;
    const TInstRec& type = ctx_.Tables.InstTypes[t];
    // Class 8 is worth building just when the camp has a developed product of that class, and not
    // when a neighbouring area already has such an installation.
    if (type.InstClass == 8) {
        bool can_use = false;
        for (int p = 0; p < kProductionChoiceNames && !can_use; ++p) {
            const TArmsRec* arms = ctx_.Arms(products_.ArmsAt(area.Owner->Index, p));
            can_use = arms != nullptr && arms->DevState == 1 && arms->ProdClass == 8;
        }
        if (!can_use) return;
        const int used = UsedNeighbourCount(*area.Rec);
        for (int k = 0; k < used; ++k) {
            const TArea* n = ctx_.World.FindAreaObj(area.Rec->NeighbourNames[k].View());
            if (n == nullptr) continue;
            for (const TInst* inst : n->Slots) {
                if (IsUsedSlot(inst) && inst->Rec.InstClass == 8) return;
            }
        }
    }
    // Building means upgrading a slot that lists the chosen type in UpgradeTo. The first intact
    // slot with no work in progress is taken, and the method returns, so an area starts at most
    // one construction per turn.
    for (TInst* inst : area.Slots) {
        if (!IsUsedSlot(inst) || inst->Rec.HP <= 0 || inst->Rec.BuildLeft > 0) continue;
        const bool upgrades_to =
            std::any_of(std::begin(inst->Rec.UpgradeTo), std::end(inst->Rec.UpgradeTo),
                        [&](const TString32& name) { return name.View() == type.TypeName.View(); });
        if (!upgrades_to) continue;
        if (!free && !CanPay(rec, type.BuildCost1, type.BuildCost2)) return;
        if (free) {
            // Credits the full cost just before StartConstruction instead of testing CanPay: with
            // 200 funds and a cost of 500, the record holds 700 at the call.
            rec.Funds = ClampToInt32(int64_t{rec.Funds} + type.BuildCost1);
            rec.Materials = ClampToInt32(int64_t{rec.Materials} + type.BuildCost2);
            if (PlanningLog()) DebugLog(SJ("チート建設"));
        }
        StartConstruction(*inst, t);
        if (PlanningLog())
            DebugLog(SJ("建設：") + area.Rec->Name.Str() + " " + std::to_string(inst->SlotIndex) +
                     " " + type.TypeName.Str());
        return;
    }
}

void TProductionPlanner::ProductionNeed(TArea& area) {
    TCamp& owner = *area.Owner;
    TCampRec& rec = *owner.Rec;
    const bool wanted =
        (owner.FrontCount != 0 && owner.Power / owner.FrontCount < 2 * int64_t{area.Threat}) ||
        UrgentFlag(rec) != 0 || rec.AttitudeFlags != 0 || !RequestsEmpty(rec) ||
        owner.AllyBalance < 0;
    if (!wanted) return;
    int64_t need = 0;
    if (area.HostileNeighbours >= 0) {
        // The area's share of the camp's total danger, plus its own danger per hostile neighbour,
        // less the allied power present. PlanSum 1200, 2 hostile neighbours, Threat 100 and allied
        // power 450 give 400 + 200 - 450 = 150. A count of -1 would make the divisor 0, hence the
        // condition.
        need = int64_t{owner.PlanSum} / (int64_t{area.HostileNeighbours} + 1) +
               int64_t{area.Threat} * area.HostileNeighbours - AlliedPower(area, owner);
    }
    for (int k = 0; k < kLandConnectCount - 1; ++k) {
        const TArea* n = ctx_.World.FindAreaObj(area.Rec->LandConnect[k].View());
        if (n == nullptr || n->Owner == nullptr || CampRelation(*n->Owner, owner) != 0) continue;
        need += AlliedPower(*n, *n->Owner);
    }
    const bool land = !IsSeaArea(area);
    for (int k = 0; k < 5; ++k) {
        // Up to five orders, each needing a larger reserve of both resources. With 2500 funds
        // still unspent, passes 0, 1 and 2 go ahead and pass 3 stops at 3000. The balance is read
        // anew each time, so spending ends the loop sooner.
        if (!(int64_t{k} * 1000 < rec.Funds && int64_t{k} * 1000 < rec.Materials)) break;
        int attributes = 0;
        if (land) {
            RecountArea(area);
            attributes = SlotAttributes(area);
            // Full sea or air room removes that branch from the choice, so that no order is paid
            // for units that could not be placed. The counts are retaken each pass because the
            // previous one may have added units.
            if (area.SeaCount >= area.SeaCap) attributes &= ~kProducesShips;
            if (area.AirCount >= area.AirCap) attributes &= ~kProducesAircraft;
            if (PlanningLog())
                DebugLog(area.Rec->Name.Str() + SJ(" 必要度：") + std::to_string(need) +
                         SJ(" 生産属性:") + std::to_string(attributes));
        }
        if (need > 0 && attributes == 0) UrgentFlag(rec) = 1;
        // An area that cannot produce, such as a sea area, passes its need on: the wanted kind
        // goes into the camp's queue, where an area with factories can serve it.
        if (attributes == 0 || OwnerHasHostile(area)) {
            if (need > 0) {
                const TArmsRec* arms =
                    ctx_.Arms(ChooseProductionArms(ctx_, products_, owner, attributes));
                if (arms != nullptr) AddRequest(rec, arms->Kind, 0);
            }
            continue;
        }
        if (!(need > 0 || !RequestsEmpty(rec))) continue;
        int a = ChooseProductionArms(ctx_, products_, owner, attributes);
        a = TrainInstead(area, a);
        const TArmsRec* arms = ctx_.Arms(a);
        if (PlanningLog())
            DebugLog(SJ("必要兵器") + rec.Name.Str() + " " + area.Rec->Name.Str() + " " +
                     (arms != nullptr ? arms->Name.Str() : std::string("-1")));
        // Goes on to the next pass instead of leaving, since the kind is drawn at random and
        // another draw may give something affordable.
        if (arms == nullptr || !CanPay(rec, arms->Price1, arms->Price2)) continue;
        const int s = ProductionSlot(area, *arms);
        if (s < 0) continue;
        TInst& inst = *area.Slots[s];
        if (ProducingAt(inst) >= inst.Rec.Capacity / 2) continue;
        Pay(rec, arms->Price1, arms->Price2);
        UrgentFlag(rec) = 0;
        const int extra = ExtraUnits(area);
        // Hard mode adds one more unit, but just where the area already has extras: 3 extras give
        // 4 units normally and 5 in hard mode, while 0 extras give one unit in both.
        const int n = extra < 1 ? 0 : extra + (ctx_.HardMode() ? 1 : 0);
        CreateUnits(area, inst, a, n + 1, SJ("生産："));
        RemoveRequest(rec, arms->Kind);
    }
}

void TProductionPlanner::Modification(TArea& area) {
    TCamp& owner = *area.Owner;
    TCampRec& rec = *owner.Rec;
    if (OwnerHasHostile(area)) return;
    for (TInst* inst : area.Slots) {
        if (!IsUsedSlot(inst)) continue;
        // Works on a copy, so the loop stays valid if starting a modification changes the
        // installation's list.
        const TButaiList units = inst->Units;
        for (TButai* unit : units) {
            // Tries the last upgrade entry first. The state is tested again on each pass, so a
            // unit that has left standby gets no second modification.
            for (int u = kUpgradeCount - 1; u >= 0; --u) {
                if (unit->Arms == nullptr || unit->State != kStateStandby) break;
                const int target = FindArms(unit->Arms->Upgrades[u].View());
                const TArmsRec* to = ctx_.Arms(target);
                if (to == nullptr || to->DevState != 1) continue;
                if (unit->Camp != &owner || !products_.CanProduce(owner.Index, target)) continue;
                if (unit->Prototype != 0) continue;
                // Half the price difference has to be in hand: going from 500 to 900 needs 200. A
                // cheaper target gives a negative figure, which any balance of 0 or more meets.
                const int64_t cost_f = (int64_t{to->Price1} - unit->Arms->Price1) / 2;
                const int64_t cost_m = (int64_t{to->Price2} - unit->Arms->Price2) / 2;
                if (!(rec.Funds >= cost_f && rec.Materials >= cost_m)) continue;
                if (ctx_.Random(4) != 0) continue;
                // StartModify must stay on the left of the condition; behind PlanningLog it would
                // run just when logging is on.
                if (StartModify(*unit, u) && PlanningLog())
                    DebugLog(SJ("改造：") + area.Rec->Name.Str() + " " +
                             unit->Arms->ShortName.Str() + ">" + to->ShortName.Str());
            }
        }
    }
}

void TProductionPlanner::Loading(TArea& area) {
    const TButaiList* slot0 = Slot0Units(area);
    if (slot0 == nullptr) return;
    // The same copied list serves for carriers and cargo, so loading a unit cannot upset either
    // loop.
    const TButaiList units = *slot0;
    for (TButai* carrier : units) {
        if (carrier->Arms == nullptr || carrier->Arms->CarryCapacity <= 0) continue;
        if (carrier->State != kStateStandby || carrier->Camp == nullptr ||
            carrier->Camp == ctx_.Player)
            continue;
        if (!IsAllied(CampRelation(*carrier->Camp, *area.Owner))) continue;
        for (TButai* cargo : units) {
            if (cargo == carrier || cargo->Camp == nullptr || cargo->Camp == ctx_.Player) continue;
            if (cargo->Carrier != nullptr || cargo->State != kStateStandby ||
                cargo->Arms == nullptr)
                continue;
            if (!IsAllied(CampRelation(*cargo->Camp, *carrier->Camp))) continue;
            if (cargo->Arms->Kind != carrier->Arms->CarryKind || cargo->Arms->Loadable == 0)
                continue;
            // Asked again before each unit, as every successful load takes a place; a full carrier
            // ends its own search and the next one begins.
            if (CarriedCount(*carrier) >= CarrierPlaces(*carrier)) break;
            if (LoadCarrier(*carrier, *cargo) && PlanningLog())
                DebugLog(SJ("搭載：") + carrier->Arms->ShortName.Str() + "<" +
                         cargo->Arms->ShortName.Str());
        }
    }
}

// The order of the steps sets priorities: replenishment and construction come before new
// production, so weapons are bought with what is left.
void TProductionPlanner::Armament(TArea& area) {
    TCamp& owner = *area.Owner;
    if (PlanningLog()) DebugLog(area.Rec->Name.Str() + SJ("軍備COM"));
    if (const TButaiList* slot0 = Slot0Units(area)) {
        const TButaiList units = *slot0;
        for (TButai* unit : units) {
            if (unit->Camp == nullptr || unit->Camp == ctx_.Player) continue;
            if (!IsAllied(CampRelation(*unit->Camp, owner))) continue;
            // Hostility is judged from the unit's own camp, which may be an ally of the owner with
            // other enemies.
            if (HasHostile(area, *unit->Camp)) continue;
            Replenish(*unit);
        }
    }
    Construction(area);
    // A capital holding less than a tenth of the camp's power is urgent: with Power 5000, a
    // garrison of 480 is below 500. This has to come before ProductionNeed, which reads the flag.
    if (area.Rec->Name.View() == owner.Rec->CapitalName.View() &&
        area.GarrisonPower < owner.Power / 10)
        UrgentFlag(*owner.Rec) = 1;
    ProductionNeed(area);
    Modification(area);
    Loading(area);
    ctx_.Show(area.Index);
}

void TProductionPlanner::Run() {
    order_ = ShuffledAreaOrder(ctx_);
    ResetUnitsAndFronts();
    WeighCamps();
    for (int i : order_) {
        TArea* area = ctx_.World.AreaObjects[i];
        if (area == nullptr || !IsComputerCamp(ctx_, area->Owner) || OwnerHasHostile(*area))
            continue;
        GarrisonAndEmergency(*area);
    }
    // Runs after the emergency pass and before the armament pass, which reads AllyBalance.
    // Development likewise takes its funds ahead of ordinary armament.
    AllianceBalance();
    StartDevelopment();
    for (int i : order_) {
        TArea* area = ctx_.World.AreaObjects[i];
        // Unlike the emergency pass, this one includes areas with hostile units; the steps inside
        // Armament make that test themselves where they need it.
        if (area == nullptr || !IsComputerCamp(ctx_, area->Owner)) continue;
        Armament(*area);
    }
}

}  // namespace

void PlanProduction(const TPlanningContext& ctx) {
    TProductionPlanner planner(ctx);
    planner.Run();
}

/*
 * Makes the spending choices of the computer camps: which arms to produce, which to develop and
 * what to build in an area. The choosers filter by development state, allowed kinds or cost, then
 * take the strongest candidate or draw one by weight. They answer with an index into the arms or
 * installation types, or -1 for no choice; ChooseDevelopment instead leaves its pick in
 * camp.DevTarget and returns how many candidates it had. Funds are only compared here, not spent.
 * Draws come from ctx.Random, so an added or dropped draw shifts the numbers that later choices
 * get.
 */
#include "ai/production_choice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ai/area_sums.h"
#include "media/int_utils.h"
#include "media/log.h"
#include "media/sjis.h"
#include "world/operations.h"
#include "world/vocabulary.h"

// Wanted share of each kind, in parts of 66. The entries add up to 66, the divisor in
// ChooseProductionArms, so the two must change together. A weight of 6 asks for about 9 percent of
// the camp's units; the last kind has 0 and never shows a deficit.
const std::array<int, 22> kForceMixWeight = {2, 2, 6, 4, 2, 2, 2, 2, 6, 2, 4,
                                             6, 2, 6, 2, 4, 2, 2, 2, 2, 4, 0};

namespace {

constexpr int kProductionChoiceNames = 101;

// Summed in 64 bits and then clamped, so that large attack values cannot wrap round and upset the
// ranking.
int AttackSum(const TArmsRec& arms) {
    int64_t sum = 0;
    for (int32_t a : arms.Attack) sum += a;
    return ClampToInt32(sum);
}

// A missing attribute rules out its kinds, and whatever is not ruled out passes. Kind 5 lies in
// both the ship and the aircraft set, so it needs both attributes. A kind outside 0 to 21 is not
// refused.
bool KindAllowed(int kind, int attributes) {
    if ((attributes & kProducesLand) == 0 && kind >= 8 && kind <= 16) return false;
    if ((attributes & kProducesShips) == 0 && ((kind >= 17 && kind <= 21) || kind == 5))
        return false;
    if ((attributes & kProducesAircraft) == 0 && kind >= 0 && kind <= 7) return false;
    return true;
}

// Having exactly the price is enough here, while the arms choices below want strictly more than
// the price.
bool CanPay(const TCampRec& camp, int64_t funds, int64_t materials) {
    return camp.Funds >= funds && camp.Materials >= materials;
}

}  // namespace

// Item i owns the numbers from bounds[i] up to, but not including, bounds[i + 1]. Weights 2, 0, 3
// give bounds 0, 2, 2, 5: a draw of 0 or 1 takes the first item, 2 to 4 the third, and a zero
// weight is never taken. If all weights are zero, no range holds the draw and the result is -1. An
// empty list gives 0, which callers can mistake for an index. `weights` needs an entry for each
// item.
int PickWeighted(const TPlanningContext& ctx, const std::vector<int>& items,
                 const std::vector<int>& weights) {
    uint32_t total = 0;
    std::vector<uint32_t> bounds{0};
    for (int w : weights) bounds.push_back(total += static_cast<uint32_t>(w));
    const int32_t a = ctx.Random(static_cast<int32_t>(total));
    for (size_t i = 0; i < items.size(); ++i) {
        const auto lo = static_cast<int32_t>(bounds[i]), hi = static_cast<int32_t>(bounds[i + 1]);
        if (lo <= a && a < hi) return items[i];
    }
    return items.empty() ? 0 : -1;
}

int ChooseProductionArms(const TPlanningContext& ctx, const TProductIndex& products,
                         const TCamp& camp, int attributes) {
    const int c = camp.Index;
    int total = 0;
    for (int k = 0; k < 22; ++k) total += products.UnitsOfKind(c, k);
    // A camp without units would divide by zero below; with 1 its deficits are simply the wanted
    // shares.
    if (total == 0) total = 1;
    std::array<bool, 22> buildable{};
    for (int p = 0; p < kProductionChoiceNames; ++p) {
        const TArmsRec* arms = ctx.Arms(products.ArmsAt(c, p));
        if (arms != nullptr && arms->DevState == 1 && arms->Kind >= 0 && arms->Kind < 22)
            buildable[arms->Kind] = true;
    }
    std::array<double, 22> deficit{};
    for (int k = 0; k < 22; ++k) {
        // Percentage points missing from the wanted share. With 20 units, one of them of kind 2,
        // that is 6/66 - 1/20, or about 4.09. A factory with the aircraft attribute triples this
        // to 12.27, and the weight becomes 12.
        const double d =
            (kForceMixWeight[k] / 66.0 - static_cast<double>(products.UnitsOfKind(c, k)) / total) *
            100.0;
        deficit[k] = d > 0 ? d : 0;
        if (!KindAllowed(k, attributes)) deficit[k] = 0;
        if ((attributes & kProducesAircraft) != 0 && k <= 7) deficit[k] *= 3;
        if (!buildable[k]) deficit[k] = 0;
    }
    std::vector<int> kinds, weights;
    for (int k = 0; k < 22; ++k) {
        kinds.push_back(k);
        weights.push_back(static_cast<int>(std::nearbyint(deficit[k])));
    }
    // The draw is made even if a request replaces its result.
    int kind = PickWeighted(ctx, kinds, weights);
    for (const TCampRequest& request : camp.Rec->Requests) {
        if (request.Code < 0 || request.Code >= 22) continue;
        // The last request with a deficit wins. The unrounded deficit is tested, so a kind whose
        // weight rounded to 0 can still be requested.
        if (deficit[request.Code] != 0) kind = request.Code;
    }
    // Reached when all weights are zero. The later test overrides the earlier, so land comes
    // before aircraft and aircraft before ships.
    if (kind < 0) {
        if (attributes & kProducesShips) kind = 20;
        if (attributes & kProducesAircraft) kind = 0;
        if (attributes & kProducesLand) kind = 8;
    }
    if (kind < 0) return -1;
    if (PlanningLog()) DebugLog(SJ("生産検討 ") + KindName(kind));
    int best = -1, best_sum = 0;
    for (int p = 0; p < kProductionChoiceNames; ++p) {
        const int index = products.ArmsAt(c, p);
        const TArmsRec* arms = ctx.Arms(index);
        if (arms == nullptr || arms->DevState != 1) continue;
        const bool affordable =
            arms->Price1 < camp.Rec->Funds && arms->Price2 < camp.Rec->Materials;
        const bool candidate = (arms->Kind == kind && affordable) || (kind == 8 && arms->Kind == 9);
        if (!candidate) continue;
        const int sum = AttackSum(*arms);
        // The first candidate is taken even with an attack sum of 0; after that only a higher sum
        // replaces it, so ties go to the earlier name.
        if (best < 0 || sum > best_sum) {
            best = index;
            best_sum = sum;
        }
    }
    return best;
}

// Goes through the whole product list, not just the first 101 names, for arms ready in under three
// turns. Prices are not looked at, so a caller that must pay has to check them. Arms that score 0
// or less are never chosen.
int ChooseEmergencyArms(const TPlanningContext& ctx, const TProductIndex& products,
                        const TCamp& camp, int attributes) {
    int best = -1;
    int64_t best_score = 0;
    for (int p = 0; p < kProductCount; ++p) {
        const int index = products.ArmsAt(camp.Index, p);
        const TArmsRec* arms = ctx.Arms(index);
        if (arms == nullptr || arms->DevState != 1 || arms->ProdTurns >= 3) continue;
        if (!KindAllowed(arms->Kind, attributes)) continue;
        int64_t score = 0;
        if (arms->Category == kCategoryLand) {
            // Defence multiplies Attack[1] by its logarithm: Defense 7 and Attack[1] 20 give 3 *
            // 20 * 0.25 = 15. The 0.5 makes the later truncation round a positive score. A Defense
            // of -1 or less has no finite logarithm, which the isfinite test turns into a score of
            // 0.
            const double x =
                std::log2(static_cast<double>(arms->Defense) + 1.0) * arms->Attack[1] * 0.25 + 0.5 +
                arms->Attack[0] + arms->Attack[3] + arms->Attack[4];
            score = std::isfinite(x) ? static_cast<int64_t>(std::clamp(x, -2.0e9, 2.0e9)) : 0;
        } else if (arms->Category == kCategorySea || arms->Category == kCategoryAir) {
            // Each value is divided on its own, so remainders are lost: 19 and 19 give 2, not 3.
            score = arms->Attack[0] / 10 + arms->Attack[1] / 10 + arms->Attack[3] / 10 +
                    arms->Attack[4] / 10;
        }
        for (int favoured : {10, 2, 8}) {
            // A favoured kind gets ten times its score on draws 6 to 9, four times in ten. The
            // kind is tested first, so other arms use up no draw.
            if (arms->Kind == favoured && ctx.Random(10) > 5) score *= 10;
        }
        if (score > 0 && score > best_score) {
            best = index;
            best_score = score;
        }
    }
    return best;
}

namespace {

bool IsDeveloped(const TPlanningContext& ctx, std::string_view name) {
    const TArmsRec* arms = ctx.Arms(FindArms(name));
    return arms != nullptr && arms->DevState == 1;
}

}  // namespace

// Looks for the lowest ArmsParam31 among the camp's own undeveloped arms, then collects candidates
// at that stage and usually the next. DevTarget is cleared first, so a camp with no candidate does
// not keep its old target.
int ChooseDevelopment(const TPlanningContext& ctx, TCamp& camp) {
    camp.DevTarget = -1;
    const TCampRec& rec = *camp.Rec;
    const std::string_view name = rec.Name.View();
    int tier = 9;
    for (int i = 0; i < ctx.ArmsCount(); ++i) {
        const TArmsRec& arms = ctx.Tables.Arms[i];
        if (arms.DeveloperName.View() != name || arms.DevState != 0) continue;
        if (arms.ArmsParam31 < tier) {
            tier = arms.ArmsParam31;
            if (PlanningLog()) DebugLog(rec.Name.Str() + SJ("開発段階：") + std::to_string(tier));
        }
    }
    std::vector<int> candidates;
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass is left out only when the first found something and tier is 8 or more.
        // With tier 3, stages 3 and 4 compete together.
        if (pass == 1 && !(candidates.empty() || tier < 8)) break;
        const int wanted = tier + pass;
        for (int p = 0; p < kProductionChoiceNames; ++p) {
            const int index = FindArms(rec.ProductNames[p].View());
            const TArmsRec* arms = ctx.Arms(index);
            // The first name that finds no arms ends the list; later names are not read.
            if (arms == nullptr) break;
            if (arms->DeveloperName.View() != name || arms->DevState != 0) continue;
            const std::string_view before = arms->Predecessor.View();
            // A predecessor must itself be developed, unless the field holds the name that stands
            // for none.
            if (before != EmptySlotTypeName() && !IsDeveloped(ctx, before)) continue;
            if (!(arms->Price1 < rec.Funds && arms->DevCost < rec.Research)) continue;
            if (arms->ArmsParam31 != wanted) continue;
            candidates.push_back(index);
        }
    }
    // Strength decides across both stages, so a stronger candidate of the next stage goes first.
    // The stable sort leaves equals in the order found, lower stage first.
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        return AttackSum(ctx.Tables.Arms[a]) > AttackSum(ctx.Tables.Arms[b]);
    });
    if (!candidates.empty()) {
        camp.DevTarget = candidates.front();
        if (PlanningLog())
            DebugLog(rec.Name.Str() + SJ("開発：") + std::to_string(camp.DevTarget) +
                     ctx.Tables.Arms[camp.DevTarget].Name.Str());
    }
    return static_cast<int>(candidates.size());
}

namespace {

bool IsResearchSlot(const TInst* inst) {
    return IsUsedSlot(inst) && (inst->Rec.InstParam1 & 2) != 0;
}

// An index outside the table, negative ones included, gives nullptr, so callers can pass on a
// lookup result and test only the pointer.
const TInstRec* InstType(const TPlanningContext& ctx, int index) {
    return index >= 0 && index < std::clamp(ctx.Tables.InstTypeCount, 0, kMaxInstTypes)
               ? &ctx.Tables.InstTypes[index]
               : nullptr;
}

}  // namespace

// Tries three things in order: upgrading a research slot, an aircraft factory on a vacant lot,
// then a random upgrade. A step that finds nothing affordable falls through to the next.
int ChooseConstruction(const TPlanningContext& ctx, const TArea& area) {
    const TCamp* owner = area.Owner;
    if (owner == nullptr || owner->Rec == nullptr) return -1;
    const TCampRec& rec = *owner->Rec;
    int research = -1;
    for (int j = 1; j < kSlotCount; ++j) {
        if (IsResearchSlot(area.Slots[j])) research = j;
    }
    if (research != -1) {
        int in_map = 0;
        for (int i = 0; i < ctx.AreaCount(); ++i) {
            const TArea* a = ctx.World.AreaObjects[i];
            if (a == nullptr) continue;
            for (int j = 1; j < kSlotCount; ++j) in_map += IsResearchSlot(a->Slots[j]) ? 1 : 0;
        }
        // The count covers the whole map, whoever owns the slots, and the half is rounded down:
        // with 7 areas the upgrade is tried only while fewer than 3 exist.
        if (in_map < ctx.AreasOfCamp(owner->Index) / 2) {
            const int t = FindInstType(area.Slots[research]->Rec.UpgradeTo[0].View());
            const TInstRec* type = InstType(ctx, t);
            if (type != nullptr && CanPay(rec, type->BuildCost1, type->BuildCost2)) {
                if (PlanningLog()) DebugLog(type->TypeName.Str());
                return t;
            }
        }
    }
    bool airfield = false, vacant = false;
    for (int j = 0; j < kSlotCount; ++j) {
        const TInst* inst = area.Slots[j];
        if (!IsUsedSlot(inst)) continue;
        if ((inst->Rec.InstFlags & kInstFlagAirfield) != 0) airfield = true;
        // Slot 0 counts when looking for an airfield but is not accepted as a vacant lot.
        if (j > 0 && inst->Rec.TypeName.View() == VacantLotTypeName()) vacant = true;
    }
    if (!airfield && vacant) {
        const int t = FindInstType(SJ("航空工場"));
        const TInstRec* type = InstType(ctx, t);
        if (type != nullptr && CanPay(rec, type->BuildCost1, type->BuildCost2)) {
            if (PlanningLog()) DebugLog(SJ("航空工場"));
            return t;
        }
    }
    std::vector<int> candidates, weights;
    std::string listed;
    for (const TInst* inst : area.Slots) {
        if (!IsUsedSlot(inst) || inst->Rec.BuildLeft > 0) continue;
        for (const TString32& upgrade : inst->Rec.UpgradeTo) {
            const int t = FindInstType(upgrade.View());
            const TInstRec* type = InstType(ctx, t);
            if (type == nullptr) continue;
            // Zero leaves the type open to all camps; another value reserves it for the camp with
            // that index.
            if (type->InstParam16 != 0 && type->InstParam16 != owner->Index) continue;
            if (!CanPay(rec, type->BuildCost1, type->BuildCost2)) continue;
            // Next to hostile areas only type 0 may be built. The two earlier steps do not apply
            // this limit.
            if (area.HostileNeighbours > 0 && t != 0) continue;
            if (PlanningLog()) DebugLog(type->TypeName.Str());
            // A type offered by two slots is entered twice and so has twice the chance.
            candidates.push_back(t);
            weights.push_back(1);
            listed += type->TypeName.Str() + " ";
        }
    }
    // Needed before the draw, since PickWeighted answers 0 for an empty list and 0 is a valid type
    // here.
    if (candidates.empty()) return -1;
    const int choice = PickWeighted(ctx, candidates, weights);
    if (PlanningLog()) {
        const TInstRec* type = InstType(ctx, choice);
        DebugLog(AreaName(&area) + SJ("建設検討施設=") + listed + ":" +
                 (type != nullptr ? type->TypeName.Str() : std::string("-1")));
    }
    return choice;
}

// The world commands of the scenario scripts.
#include "world/world_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/int_utils.h"
#include "media/log.h"
#include "media/random.h"
#include "media/sjis.h"
#include "script/script_text.h"
#include "script/script_vars.h"
#include "world/command_args.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_ops.h"

namespace {

using TContext = TWorldCommandContext;

constexpr int kProductScan = 101;  // product names the script commands look at
// Lowest area index that the theatre scans and the capital choice look at; CreateButai falls back
// to transport only below it.
constexpr int kTheatreFirst = 79;

std::string_view Arg(const TScriptLine& line, int k) {
    return CommandArg(line, k);
}

std::string Upper(std::string_view text) {
    return UpperScript(text);
}

// Names that match nothing come back as null, so each command tests its objects before use and
// logs the mismatch itself.
TArea* AreaArg(TContext& c, std::string_view name) {
    return c.World->FindAreaObj(name);
}
TCamp* CampArg(TContext& c, std::string_view name) {
    return c.World->FindCampObj(name);
}

// Unlike LetterIndex, which gives 0 for an unknown letter, this gives -1, so a command can tell a
// wrong letter from the first category.
int CategoryOfLetter(std::string_view letter) {
    for (int i = 0; i < kCategoryCount; ++i) {
        if (CategoryLetter(i) == letter) return i;
    }
    return -1;
}

// Compares the whole text with each kind letter; -1 lets the caller refuse an unknown kind.
int KindOfLetter(std::string_view letter) {
    for (int i = 0; i < kKindCount; ++i) {
        if (KindLetter(i) == letter) return i;
    }
    return -1;
}

// The range condition "移<" + n or "移>" + n of the ordering commands; an empty
// condition keeps every unit.
struct TRangeCondition {
    int Sign = 0;  // -1 below, +1 above, 0 none
    int32_t Limit = 0;
};

// The sign is the byte right after the letter, and the number follows it: "移<500" gives {-1, 500}.
// A text that is too short, has another sign or holds no number yields no condition, so it lets
// every unit through instead of failing.
TRangeCondition ParseRangeCondition(std::string_view text) {
    const std::string& move = SJ("移");
    if (text.size() <= move.size() + 1 || text.substr(0, move.size()) != move) return {};
    const char sign = text[move.size()];
    const auto limit = ParseScriptInt(text.substr(move.size() + 1), true);
    if (!limit || (sign != '<' && sign != '>')) return {};
    return {sign == '<' ? -1 : 1, *limit};
}

// Both comparisons are strict: a range equal to the limit passes neither form.
bool PassesRange(const TRangeCondition& cond, const TArmsRec& arms) {
    if (cond.Sign < 0) return arms.Range < cond.Limit;
    if (cond.Sign > 0) return arms.Range > cond.Limit;
    return true;
}

// NewUnit has already given the unit the area owner's camp. A camp named by the script replaces
// it, and a null camp leaves the owner in place.
void CreatedBy(TButai& unit, TCamp* camp) {
    unit.Assigned = 1;
    if (camp != nullptr) SetCamp(unit, camp);
}

// A new aircraft carrier asks its camp for carrier aircraft.
void RequestCarrierAircraft(const TButai& unit, TCamp* camp) {
    if (camp != nullptr && unit.Arms != nullptr && unit.Arms->Kind == kKindAircraftCarrier)
        AddRequest(*camp->Rec, kKindCarrierAircraft, 0);
}

// --- alliances --------------------------------------------------------------

void LogRelations(const TCamp& camp) {
    std::string line = "Relations of " + camp.Rec->Name.Str() + ":";
    for (int i = 3; i < CampCount; ++i) {
        line += " " + std::to_string(CampRelation(camp, *camp.World->CampObjects[i]));
    }
    DebugLog(line);
}

// Whether an area is closed to the camp is decided by a callback in the context. If none is set,
// no area counts as closed and the alliance change goes ahead.
bool OwnsClosedTheatreArea(TContext& c, const TCamp& camp) {
    if (!c.IsClosedTo) return false;
    for (int a = kTheatreFirst; a < AreaCount; ++a) {
        const TArea* area = c.World->AreaAt(a);
        if (area != nullptr && area->Owner == &camp && c.IsClosedTo(*area, camp)) return true;
    }
    return false;
}

// SETALLIANCE and SETANTIWAR: `peace` works on PeaceMask and pulls in nobody.
void ChangeBloc(TContext& c, const TScriptLine& line, bool peace, std::string_view command) {
    TCamp* camp = CampArg(c, Arg(line, 1));
    const auto bit = IntArg(Arg(line, 2));
    if (camp == nullptr || !bit) {
        LogError("Not Match Name @ " + std::string(command));
        return;
    }
    // Bound by reference, so the same joining and leaving code writes to whichever mask the
    // command is meant for.
    int32_t& mask = peace ? camp->Rec->PeaceMask : camp->Rec->AllianceMask;
    const int32_t b = *bit;
    // A value of 1 or more joins the bloc, anything else leaves it.
    if (b >= 1) {
        // Nothing happens, and no relations are logged, when the camp holds a theatre area closed
        // to it or already has all the bits.
        if (OwnsClosedTheatreArea(c, *camp) || (mask & b) == b) return;
        mask |= b;
        const TCamp* leader = c.World->CampAt(BlocLeaderIndex(b));
        if (!peace && leader != nullptr) {
            // Camps allied with the bloc's leader join along with the new member. For bit 2 the
            // leader is camp 4, and each camp from 3 on that is allied with it gets bit 2 as well.
            // A bit without a leader pulls in nobody.
            for (int i = 3; i < CampCount; ++i) {
                TCamp* other = c.World->CampObjects[i];
                if (other == leader || other == camp) continue;
                if (IsAllied(CampRelation(*other, *leader))) other->Rec->AllianceMask |= b;
            }
        }
    } else {
        // Negating in 64 bits avoids overflow for the lowest 32-bit value. With -2 and a mask of
        // 3, `remove` is 2 and the mask becomes 1; with 0 nothing is removed.
        const int32_t remove = static_cast<int32_t>(-int64_t{b});
        if ((mask & remove) == remove) mask &= ~remove;
    }
    LogRelations(*camp);
}

void SetAlliance(TContext& c, const TScriptLine& line) {
    ChangeBloc(c, line, false, "SetAlliance");
}
void SetAntiWar(TContext& c, const TScriptLine& line) {
    ChangeBloc(c, line, true, "SetAntiWar");
}

// A guarded form of SetAlliance: it acts only if the bloc has a name and a camp of that name
// exists, and it ignores the bloc's own leader. The sign is dropped just for the lookup;
// SetAlliance reads the line again and sees whether to join or leave.
void SetUnion(TContext& c, const TScriptLine& line) {
    const auto bit = IntArg(Arg(line, 2));
    if (!bit) return;
    const std::string_view bloc = BlocName(std::abs(*bit));
    if (bloc.empty() || FindCamp(bloc) < 0) return;
    if (Arg(line, 1) == bloc) return;
    SetAlliance(c, line);
}

// --- unit creation ----------------------------------------------------------

void CreateButai(TContext& c, const TScriptLine& line) {
    TArea* area = AreaArg(c, Arg(line, 1));
    const int arms = FindArms(Arg(line, 2));
    if (area == nullptr || arms < 0 || area->Slots[0] == nullptr) {
        LogError("Not Match Name @ CreateButai");
        return;
    }
    TCamp* camp = CampArg(c, Arg(line, 3));
    const TArmsRec& row = ArmsTable[arms];
    TButai* unit = nullptr;
    // Room is judged by the class of the arms category, so an area that is full for aircraft may
    // still take a land unit.
    if (HasRoom(*area, CategoryClassBit(row.Category))) {
        unit = NewUnit(*area->Slots[0], arms);
        if (unit != nullptr) {
            const std::string option = Upper(Arg(line, 4));
            if (option == "PROTO") unit->Prototype = 1;
            if (option == "CSAIRBORNE") unit->State = kStateAirborne;
            RequestCarrierAircraft(*unit, camp);
        }
    } else if (row.Category == kCategoryAir && area->Index < kTheatreFirst) {
        unit = NewUnit(*area->Slots[0], arms);
        if (unit != nullptr) ConvertToTroopTransport(*unit);
    }
    if (unit == nullptr) {
        LogError("Not Enter @ CreateButai");
        return;
    }
    CreatedBy(*unit, camp);
}

// The camp's developed product of kind `kind` that `better` prefers (first wins ties).
template <typename Better>
int PickProduct(const TCamp& camp, int count, int kind, Better better) {
    int best = -1;
    for (int i = 0; i < count; ++i) {
        const int a = FindArms(camp.Rec->ProductNames[i].View());
        if (a < 0 || ArmsTable[a].DevState != 1 || ArmsTable[a].Kind != kind) continue;
        if (!better(ArmsTable[a], best)) continue;
        best = a;
    }
    return best;
}

// Creates a carrier ship and fills it with aircraft. It takes the cheapest carrier the camp has
// developed and the most expensive aircraft of each of the two types, by Price1.
void CreateAc(TContext& c, const TScriptLine& line) {
    TArea* area = AreaArg(c, Arg(line, 1));
    TCamp* camp = CampArg(c, Arg(line, 2));
    int carrier = -1, fighter = -1, attacker = -1;
    if (camp != nullptr) {
        carrier = PickProduct(*camp, kProductCount, kKindAircraftCarrier,
                              [](const TArmsRec& a, int best) {
                                  return best < 0 || a.Price1 < ArmsTable[best].Price1;
                              });
        fighter = PickProduct(
            *camp, kProductCount, kKindCarrierAircraft, [](const TArmsRec& a, int best) {
                // Carrier aircraft are split by their stronger attack value: Attack[0] above
                // Attack[3] goes here, the reverse goes to `attacker`, and equal values fit
                // neither.
                return a.Attack[3] < a.Attack[0] && (best < 0 || a.Price1 > ArmsTable[best].Price1);
            });
        attacker = PickProduct(
            *camp, kProductCount, kKindCarrierAircraft, [](const TArmsRec& a, int best) {
                return a.Attack[0] < a.Attack[3] && (best < 0 || a.Price1 > ArmsTable[best].Price1);
            });
    }
    // An unknown camp leaves `carrier` at -1, so this test also guarantees a valid camp for the
    // code below.
    if (area == nullptr || carrier < 0 || area->Slots[0] == nullptr) {
        LogError("Not Match Name @ CreateButai");
        return;
    }
    if (!HasRoom(*area, CategoryClassBit(ArmsTable[carrier].Category))) {
        LogError("Not Enter @ CreateButai");
        return;
    }
    TButai* ship = NewUnit(*area->Slots[0], carrier);
    if (ship == nullptr) return;
    CreatedBy(*ship, camp);
    for (int place = 0; place < CarrierPlaces(*ship); ++place) {
        // Even places take fighters and odd ones attackers: a ship with 5 places asks for three
        // fighters and two attackers. If a type is missing, its places are skipped, and
        // LoadCarrier puts the remaining planes into the first free places.
        const int type = place % 2 == 0 ? fighter : attacker;
        if (type < 0) {
            LogError("No Aircraft Type @ CreateAC");
            continue;
        }
        // Each plane is first based at slot 0 like any new unit; LoadCarrier then marks it as
        // loaded, and it keeps that base.
        TButai* plane = NewUnit(*area->Slots[0], type);
        if (plane == nullptr) continue;
        CreatedBy(*plane, camp);
        LoadCarrier(*ship, *plane);
    }
}

// Rates an arms row at full strength, for comparison only. The land formula resembles UnitPower
// but uses log2: Defense 15 gives 4, so Attack[1] of 40 adds 40. All other categories, missiles
// included, get the sum of their tenths.
int RateArms(const TArmsRec& a) {
    if (a.Category == kCategoryLand) {
        const double x = std::log2(static_cast<double>(a.Defense) + 1.0) * a.Attack[1] * 0.25 +
                         0.5 + a.Attack[0] + a.Attack[3] + a.Attack[4];
        // Converting a double that does not fit the integer type is undefined, so infinities and
        // NaN become 0 and the rest is limited first.
        return std::isfinite(x) ? ClampToInt32(static_cast<int64_t>(std::clamp(x, -2.0e9, 2.0e9)))
                                : 0;
    }
    return a.Attack[0] / 10 + a.Attack[1] / 10 + a.Attack[3] / 10 + a.Attack[4] / 10;
}

// Only an installation that still has HP counts, so a destroyed one no longer supports its
// production class.
bool AreaProducesClass(const TArea& area, int32_t prodClass) {
    for (const TInst* inst : area.Slots) {
        if (IsUsedSlot(inst) && inst->Rec.HP != 0 && inst->Rec.InstClass == prodClass) return true;
    }
    return false;
}

// The best arms of `kind` among the camp's first 101 products that fit the area.
// `forCreation` adds the range limit and the production class test.
int BestArmsOfKind(TContext& c, TCamp& camp, TArea& area, int kind, bool forCreation) {
    int best = -1, best_rating = 0;
    for (int i = 0; i < kProductScan; ++i) {
        const std::string_view name = camp.Rec->ProductNames[i].View();
        // Gaps and end markers are passed over rather than ending the scan, since DelProduct can
        // leave a marker in the middle of the list.
        if (name.empty() || name == EmptySlotTypeName()) continue;
        const int a = FindArms(name);
        if (a < 0) continue;
        const TArmsRec& arms = ArmsTable[a];
        if (arms.Kind != kind || arms.DevState != 1) continue;
        // For camps up to index 8 only arms they developed themselves count; camps above that may
        // use any product on their list.
        if (camp.Index <= 8 && arms.DeveloperName.View() != camp.Rec->Name.View()) continue;
        // A negative limit means no limit. An arms row whose range equals the limit is accepted.
        if (forCreation && c.CatRangeLimit >= 0 && arms.Range < c.CatRangeLimit) continue;
        if (!HasRoom(area, CategoryClassBit(arms.Category))) continue;
        // On creation, arms whose production class the area lacks are rated 0. As a candidate must
        // beat a best_rating that starts at 0, such arms can never be chosen.
        const int rating =
            forCreation && !AreaProducesClass(area, arms.ProdClass) ? 0 : RateArms(arms);
        // The strict comparison lets the earlier product win between equal ratings.
        if (rating > best_rating) {
            best = a;
            best_rating = rating;
        }
    }
    return best;
}

// The optional chance argument: true when the roll says nothing happens.
bool ChanceFails(std::string_view text) {
    if (text.empty()) return false;
    const auto chance = IntArg(text);
    if (!chance) return false;
    return *chance < Random(100);
}

// Creates the best unit of a kind without cost or building time. The chance is rolled before the
// names are checked, so a failed roll leaves no error in the log, and neither does finding no
// suitable product.
void CreateButaiCat(TContext& c, const TScriptLine& line) {
    if (ChanceFails(Arg(line, 4))) return;
    TArea* area = AreaArg(c, Arg(line, 1));
    const int kind = KindOfLetter(Arg(line, 2));
    TCamp* camp = CampArg(c, Arg(line, 3));
    if (area == nullptr || kind < 0 || camp == nullptr || area->Slots[0] == nullptr) {
        LogError("Not Match Name @ CreateButaiCat");
        return;
    }
    const int arms = BestArmsOfKind(c, *camp, *area, kind, true);
    if (arms < 0) return;
    TButai* unit = NewUnit(*area->Slots[0], arms);
    if (unit == nullptr) return;
    CreatedBy(*unit, camp);
    // This reads the unit's arms row, so it has to come before the conversion below, which
    // replaces that row with a transport ship.
    RequestCarrierAircraft(*unit, camp);
    // Anything outside the sea category, boats included, travels as a troop transport when placed
    // in a sea area.
    if (unit->Arms->Category != kCategorySea && IsSeaArea(*area)) ConvertToTroopTransport(*unit);
}

// Unlike CreateButaiCat, this goes through production: the camp must own the area, a production
// slot must be available, the price is deducted and the unit needs its turns to finish.
void ProductButaiCat(TContext& c, const TScriptLine& line) {
    if (ChanceFails(Arg(line, 5))) return;
    TArea* area = AreaArg(c, Arg(line, 1));
    const int kind = KindOfLetter(Arg(line, 2));
    TCamp* camp = CampArg(c, Arg(line, 3));
    if (area == nullptr || kind < 0 || camp == nullptr || area->Slots[0] == nullptr) {
        LogError("Not Match Name @ ProductButaiCat");
        return;
    }
    if (area->Owner != camp) return;
    const int arms = BestArmsOfKind(c, *camp, *area, kind, false);
    if (arms < 0) return;
    const TArmsRec& row = ArmsTable[arms];
    if (ProductionSlot(*area, row) < 0) return;
    const bool cheat = Upper(Arg(line, 4)) == "CHEAT";
    TCampRec& stocks = *camp->Rec;
    // Both stocks must exceed the price, not just equal it. CHEAT lifts only this test; the price
    // is still deducted below.
    if (!cheat && !(row.Price1 < stocks.Funds && row.Price2 < stocks.Materials)) return;
    stocks.Funds = ClampToInt32(int64_t{stocks.Funds} - row.Price1);
    stocks.Materials = ClampToInt32(int64_t{stocks.Materials} - row.Price2);
    TButai* unit = NewUnit(*area->Slots[0], arms);
    if (unit == nullptr) return;
    // NewUnit has already assigned the owner's camp, which was tested to be `camp`, so no further
    // SetCamp is needed.
    unit->TurnsLeft = row.ProdTurns;
    unit->State = kStateProducing;
}

// --- areas, capitals, installations -----------------------------------------

void ChangeArea(TContext& c, const TScriptLine& line) {
    TArea* area = AreaArg(c, Arg(line, 1));
    TCamp* camp = CampArg(c, Arg(line, 2));
    if (area == nullptr || camp == nullptr) {
        LogError("Not Match Name @ ChangeArea");
        return;
    }
    TransferArea(*camp, *area);
}

// The slot number is checked before it is used as an index. The value is stored as given; 0 makes
// the installation count as missing for CheckInstIsExists and AreaProducesClass.
void SetInstHp(TContext& c, const TScriptLine& line) {
    TArea* area = AreaArg(c, Arg(line, 1));
    const auto slot = IntArg(Arg(line, 2));
    const auto value = IntArg(Arg(line, 3));
    if (area == nullptr || !slot || *slot < 0 || *slot >= kSlotCount || !value ||
        !IsUsedSlot(area->Slots[*slot])) {
        DebugLog("Err @ SetInstHP");
        return;
    }
    area->Slots[*slot]->Rec.HP = *value;
}

// Along with the name, two script variables belonging to the camp are reset: for camp 3 these are
// 503 and 453. Both capital commands go through here so that name and variables change together.
void MakeCapital(TCamp& camp, const TArea& area) {
    camp.Rec->CapitalName = area.Rec->Name;
    ScriptVars[500 + camp.Index] = 0;
    ScriptVars[450 + camp.Index] = 0;
}

// Ownership of the area is not tested here, whereas ResetCapitalSuite picks only areas that the
// camp owns.
void ResetCapital(TContext& c, const TScriptLine& line) {
    TCamp* camp = CampArg(c, Arg(line, 1));
    TArea* area = AreaArg(c, Arg(line, 2));
    if (camp == nullptr || area == nullptr) {
        LogError("Not Match Name @ ResetCapital");
        return;
    }
    MakeCapital(*camp, *area);
}

// Multiplies the area's integrity by the summed building cost: integrity 50 with costs of 100 and
// 300 gives 20000. The 64-bit type leaves room for large products.
int64_t CapitalWorth(const TArea& area) {
    int64_t cost = 0;
    for (const TInst* inst : area.Slots) {
        if (inst != nullptr) cost += inst->Rec.BuildCost1;
    }
    return int64_t{AreaIntegrity(area)} * cost;
}

// Picks a new capital from the camp's own theatre areas, the one with the greatest worth first. If
// there is no candidate, the present capital stays.
void ResetCapitalSuite(TContext& c, const TScriptLine& line) {
    TCamp* camp = CampArg(c, Arg(line, 1));
    if (camp == nullptr) {
        LogError("Not Match Name @ ResetCapitalSuite");
        return;
    }
    const std::string_view preferred = Arg(line, 2);
    std::vector<TArea*> candidates;
    for (int a = kTheatreFirst; a < AreaCount; ++a) {
        TArea* area = c.World->AreaAt(a);
        // The named area is left out of the ranking. It returns only with PREFERENCE, so without
        // that word the argument names an area to avoid.
        if (area != nullptr && area->Owner == camp && area->Rec->Name.View() != preferred)
            candidates.push_back(area);
    }
    // The sort is stable, so of two areas with equal worth the one with the lower index stays in
    // front.
    std::stable_sort(candidates.begin(), candidates.end(), [](const TArea* x, const TArea* y) {
        return CapitalWorth(*x) > CapitalWorth(*y);
    });
    if (Upper(Arg(line, 3)) == "PREFERENCE") {
        TArea* first = AreaArg(c, preferred);
        // The named area goes ahead of every ranked one regardless of its worth, but only if it
        // passes the same ownership and index tests.
        if (first != nullptr && first->Owner == camp && first->Index >= kTheatreFirst)
            candidates.insert(candidates.begin(), first);
    }
    if (!candidates.empty()) MakeCapital(*camp, *candidates.front());
}

// BUILDINST: the slot that upgrades into the type, else the first free one.
void BuildInstAt(TArea& area, std::string_view typeName, bool cheat) {
    const int type = FindInstType(typeName);
    if (type < 0) {
        LogError("Not Match Name @ BuildInst");
        return;
    }
    int slot = -1;
    // Runs from the last slot downwards and stops at the first hit, so the highest slot that can
    // be upgraded into the type is used.
    for (int j = kSlotCount - 1; j >= 0 && slot < 0; --j) {
        const TInst* inst = area.Slots[j];
        if (inst == nullptr) continue;
        for (const TString32& to : inst->Rec.UpgradeTo) {
            if (to.View() == typeName) slot = j;
        }
    }
    // The loop condition skips this search when an upgrade slot was found; otherwise the lowest
    // free slot wins.
    for (int j = 0; j < kSlotCount && slot < 0; ++j) {
        TInst* inst = area.Slots[j];
        if (inst == nullptr) continue;
        if (inst->Rec.TypeName.View() == EmptySlotTypeName()) {
            const int32_t area_index = inst->Rec.AreaIndex, slot_index = inst->Rec.SlotIndex;
            const TString32 owner = inst->Rec.OwnerName;
            // An unused slot is first turned into the type in row 0. That assignment replaces the
            // whole record, so the slot's place and owner are saved before it and written back
            // afterwards. A vacant lot needs no such preparation.
            inst->Rec = InstTypeTable[0];
            inst->Rec.AreaIndex = area_index;
            inst->Rec.SlotIndex = slot_index;
            inst->Rec.OwnerName = owner;
            slot = j;
        } else if (inst->Rec.TypeName.View() == VacantLotTypeName()) {
            slot = j;
        }
    }
    if (slot < 0) {
        LogError("No InstSlot @ BuildInst");
        return;
    }
    // CHEAT builds through BuildNow, while the normal way only starts a construction.
    if (cheat) {
        BuildNow(*area.Slots[slot], type);
    } else {
        StartConstruction(*area.Slots[slot], type);
    }
}

void BuildInst(TContext& c, const TScriptLine& line) {
    TArea* area = AreaArg(c, Arg(line, 1));
    if (area == nullptr || FindInstType(Arg(line, 2)) < 0) {
        LogError("Not Match Name @ BuildInst");
        return;
    }
    BuildInstAt(*area, Arg(line, 2), Upper(Arg(line, 3)) == "CHEAT");
}

// Accepts only the word AIRPORT. It takes the first used airfield slot below level 3, builds its
// first upgrade through BuildNow and stops, so one call upgrades one airfield at most.
void UpgradeBuild(TContext& c, const TScriptLine& line) {
    TArea* area = AreaArg(c, Arg(line, 1));
    if (area == nullptr) {
        LogError("Not Match Name @ UpgradeBuild");
        return;
    }
    if (Upper(Arg(line, 2)) != "AIRPORT") return;
    for (const TInst* inst : area->Slots) {
        if (!IsUsedSlot(inst) || (inst->Rec.InstFlags & kInstFlagAirfield) == 0 ||
            inst->Rec.UpgradeLevel >= 3)
            continue;
        // A copy, not a view: building can overwrite the installation's record, and a view into
        // its UpgradeTo text would change in the middle of the work.
        const std::string target = inst->Rec.UpgradeTo[0].Str();
        BuildInstAt(*area, target, true);
        return;
    }
}

// --- product lists ----------------------------------------------------------

void AddProduct(TContext& c, const TScriptLine& line) {
    TCamp* camp = CampArg(c, Arg(line, 1));
    const int arms = FindArms(Arg(line, 2));
    if (camp == nullptr || arms < 0) {
        LogError("Not Match Name @ AddProduct");
        return;
    }
    TString32* products = camp->Rec->ProductNames;
    for (int i = 0; i < kProductScan; ++i) {
        if (products[i].View() != EmptySlotTypeName()) continue;
        // Only a reused end marker moves on: a gap left by DELPRODUCT is filled
        // without overwriting the product after it.
        const bool was_end = i + 1 >= kProductCount || products[i + 1].View().empty() ||
                             FindArms(products[i + 1].View()) < 0;
        products[i] = ArmsTable[arms].Name;
        if (was_end && i + 1 < kProductCount) products[i + 1].Set(EmptySlotTypeName());
        return;
    }
}

// Replaces the first match with the marker and does not shift the later products, so code that
// walks the list has to step over such gaps.
void DelProduct(TContext& c, const TScriptLine& line) {
    TCamp* camp = CampArg(c, Arg(line, 1));
    if (camp == nullptr) {
        LogError("Not Match Name @ DelProduct");
        return;
    }
    const std::string_view name = Arg(line, 2);
    for (int i = 0; i < kProductScan; ++i) {
        if (camp->Rec->ProductNames[i].View() == name) {
            camp->Rec->ProductNames[i].Set(EmptySlotTypeName());
            return;
        }
    }
}

// --- units in an area -------------------------------------------------------

// The units based at the area's slot 0 (a copy, so that commands may remove some).
TButaiList Slot0Units(const TArea& area) {
    return area.Slots[0] != nullptr ? area.Slots[0]->Units : TButaiList{};
}

// Removes at most one unit per call: the first aircraft of the camp at slot 0 whose range is below
// the given value. Carrier aircraft are spared, and since RemoveUnit is used, any cargo stays in
// the world.
void DelButai(TContext& c, const TScriptLine& line) {
    TArea* area = AreaArg(c, Arg(line, 1));
    TCamp* camp = CampArg(c, Arg(line, 2));
    const auto range = IntArg(Arg(line, 3));
    if (area == nullptr || camp == nullptr || !range) {
        LogError("Not Match Name @ DelButai");
        return;
    }
    for (TButai* unit : Slot0Units(*area)) {
        if (unit->Camp != camp || unit->Arms == nullptr) continue;
        if (unit->Arms->Category != kCategoryAir || unit->Arms->Kind == kKindCarrierAircraft)
            continue;
        if (unit->Arms->Range >= *range) continue;
        // Logged before the removal, because the unit through which the name is read is freed by
        // the next call.
        DebugLog("ADVDelButai " + unit->Arms->Name.Str());
        RemoveUnit(unit);
        return;
    }
}

// Sets the garrison of all the camp's units based at slot 0 to this area; new units start with -1
// there.
void EnforcedButai(TContext& c, const TScriptLine& line) {
    TArea* area = AreaArg(c, Arg(line, 1));
    TCamp* camp = CampArg(c, Arg(line, 2));
    if (area == nullptr || camp == nullptr) {
        LogError("Not Match Name @ EnforcedButai");
        return;
    }
    for (TButai* unit : Slot0Units(*area)) {
        if (unit->Camp == camp) unit->GarrisonArea = area->Index;
    }
}

// Move orders are carried out by a callback in the context. If it is not set, the order is logged
// and dropped.
void OrderMove(TContext& c, TButai& unit, int target) {
    if (!c.ReserveMove) {
        LogError("No Move Orders @ " + unit.Name.Str());
        return;
    }
    c.ReserveMove(unit, target, 0, 3);
}

// Sends a random share of the camp's units of one category to the target. Units are first filtered
// by reach and range condition, then shuffled, and the given percentage is taken from the front.
void CommandButai(TContext& c, const TScriptLine& line) {
    TArea* from = AreaArg(c, Arg(line, 1));
    TCamp* camp = CampArg(c, Arg(line, 2));
    const int category = CategoryOfLetter(Arg(line, 3));
    const auto percent = IntArg(Arg(line, 4));
    TArea* target = AreaArg(c, Arg(line, 5));
    if (from == nullptr || camp == nullptr || category < 0 || !percent || target == nullptr) {
        LogError("Not Match Name @ CommandButai");
        return;
    }
    const TRangeCondition cond = ParseRangeCondition(Arg(line, 6));
    // The cast reads the table entry as an unsigned 16-bit number, so a stored -1 becomes 65535
    // and is beyond the reach of any smaller range.
    const int distance = static_cast<uint16_t>(LandDistance[from->Index][target->Index]);
    TButaiList candidates;
    for (TButai* unit : Slot0Units(*from)) {
        if (unit->Camp != camp || unit->Arms == nullptr || unit->Arms->Category != category)
            continue;
        if (unit->Arms->Range < distance || !PassesRange(cond, *unit->Arms)) continue;
        // Set on each unit that qualifies, including those that the draw below does not pick.
        unit->UnitRef2 = 1;
        candidates.push_back(unit);
    }
    const int n = static_cast<int>(candidates.size());
    // With no candidates the loop body does not run, so Random is not asked for a number out of
    // zero.
    for (int i = 0; i < n; ++i) std::swap(candidates[i], candidates[Random(n)]);
    // The share is rounded down: 50 percent of 7 units is 3. The clamp handles percentages below 0
    // or above 100, which would otherwise index outside the list.
    const int64_t k = std::clamp<int64_t>(int64_t{n} * *percent / 100, 0, n);
    for (int64_t i = 0; i < k; ++i) {
        TButai& unit = *candidates[i];
        unit.UnitRef3 = -1;
        // Old destination and route are wiped before the new order is placed, so nothing of a
        // former order remains.
        ClearOrders(unit);
        OrderMove(c, unit, target->Index);
    }
}

// Orders every matching unit, without a percentage or a distance test. The type is matched by
// ArmsIndex, which a transport conversion leaves alone, while the range condition reads the row
// the unit has at present.
void CommandEachButai(TContext& c, const TScriptLine& line) {
    TArea* from = AreaArg(c, Arg(line, 1));
    TCamp* camp = CampArg(c, Arg(line, 2));
    const int arms = FindArms(Arg(line, 3));
    TArea* target = AreaArg(c, Arg(line, 4));
    if (from == nullptr || camp == nullptr || arms < 0 || target == nullptr) {
        LogError("Not Match Name @ CommandEachButai");
        return;
    }
    TRangeCondition cond = ParseRangeCondition(Arg(line, 5));
    if (cond.Sign > 0) cond = {};  // only the "below" form is meant here
    for (TButai* unit : Slot0Units(*from)) {
        if (unit->Camp != camp || unit->ArmsIndex != arms || unit->Arms == nullptr) continue;
        if (!PassesRange(cond, *unit->Arms)) continue;
        OrderMove(c, *unit, target->Index);
    }
}

// Counts the camp's units at slot 0, either of one type or with ALL of every type. On a wrong name
// the result variable keeps its former value.
void CountEachButai(TContext& c, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "CountEachButai");
    if (!result) return;
    TArea* area = AreaArg(c, Arg(line, 2));
    TCamp* camp = CampArg(c, Arg(line, 3));
    const bool all = Upper(Arg(line, 4)) == "ALL";
    const int arms = all ? -1 : FindArms(Arg(line, 4));
    if (area == nullptr || camp == nullptr || (!all && arms < 0)) {
        LogError("Not Match Name @ CountEachButai");
        return;
    }
    int32_t count = 0;
    for (const TButai* unit : Slot0Units(*area)) {
        if (unit->Camp == camp && (all || unit->ArmsIndex == arms)) ++count;
    }
    ScriptVars[*result] = count;
}

// Adds up raw attack values of units at slot 0 that belong to camps allied with the given one.
// Strength and morale play no part. The letter selects the value, and an unknown letter gives the
// sum of Attack[1].
void GetPower(TContext& c, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "GetPower");
    if (!result) return;
    TArea* area = AreaArg(c, Arg(line, 2));
    TCamp* camp = CampArg(c, Arg(line, 3));
    if (area == nullptr || camp == nullptr) {
        LogError("Not Match Name @ GetPower");
        return;
    }
    const std::string_view letter = Arg(line, 4);
    int64_t sum = 0;
    for (const TButai* unit : Slot0Units(*area)) {
        if (unit->Camp == nullptr || unit->Arms == nullptr) continue;
        if (!IsAllied(CampRelation(*unit->Camp, *camp))) continue;
        const TArmsRec& arms = *unit->Arms;
        if (letter == SJ("海")) {
            sum += arms.Attack[3];
        } else if (letter == SJ("空")) {
            // Units other than aircraft contribute only a seventh, cut to a whole number: an
            // Attack[0] of 20 counts as 2.
            sum += arms.Category == kCategoryAir ? arms.Attack[0] : arms.Attack[0] / 7;
        } else if (letter == SJ("輸")) {
            const TArmsRec* carried = ArmsRecAt(unit->SavedArmsIndex);
            // Counts only units that now show the troop transport row, using Attack[1] of the arms
            // they really are. The aircraft transport uses the following row and is therefore left
            // out.
            if (unit->Arms == ArmsRecAt(TransportArmsIndex) && carried != nullptr)
                sum += carried->Attack[1];
        } else {
            sum += arms.Attack[1];
        }
    }
    ScriptVars[*result] = ClampToInt32(sum);
}

// --- queries ----------------------------------------------------------------

void CheckInstIsExists(TContext& c, const TScriptLine& line) {
    // Cleared before the arguments are checked, so a wrong name reads as "does not exist" rather
    // than as the answer to an earlier query.
    ScriptVars[kVarQueryResult] = 0;
    TArea* area = AreaArg(c, Arg(line, 1));
    const std::string_view type = Arg(line, 2);
    if (area == nullptr || FindInstType(type) < 0) {
        LogError("Not Match Name @ CheckInstIsExists");
        return;
    }
    for (const TInst* inst : area->Slots) {
        if (IsUsedSlot(inst) && inst->Rec.TypeName.View() == type && inst->Rec.HP != 0) {
            ScriptVars[kVarQueryResult] = 1;
            return;
        }
    }
}

// Home areas per camp, for CHECKINVADED.
bool IsHomeArea(int camp, int area) {
    switch (camp) {
        case 3:
            return (area >= 24 && area <= 30) || area == 58;
        case 4:
            return area >= 20 && area <= 23;
        case 5:
            return (area >= 31 && area <= 38) || area == 87;
        case 6:
            return area >= 42 && area <= 48;
        case 7:
            return area >= 49 && area <= 53;
        case 8:
            return area == 88;
        default:
            return false;
    }
}

// Answers 1 as soon as the invader owns one home area of the other camp. Only ownership is looked
// at, not units. Wrong names give 0 without an error in the log.
void CheckInvaded(TContext& c, const TScriptLine& line) {
    ScriptVars[kVarQueryResult] = 0;
    TCamp* home = CampArg(c, Arg(line, 1));
    TCamp* invader = CampArg(c, Arg(line, 2));
    if (home == nullptr || invader == nullptr) return;
    // IsHomeArea knows areas for camps 3 to 8 only, so for other camps the scan could find
    // nothing.
    if (home->Index < 3 || home->Index > 8) return;
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = c.World->AreaAt(a);
        if (area != nullptr && area->Owner == invader && IsHomeArea(home->Index, a)) {
            ScriptVars[kVarQueryResult] = 1;
            return;
        }
    }
}

// The second camp is given indirectly: the argument must refer to a script variable, and that
// variable holds the camp's index. If either camp is not found, the result variable is not
// written.
void CheckIff(TContext& c, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "CheckIFF");
    if (!result) return;
    TCamp* camp = CampArg(c, Arg(line, 2));
    const auto var = VarRef(Arg(line, 3));
    TCamp* other = var ? c.World->CampAt(ScriptVars[*var]) : nullptr;
    if (camp == nullptr || other == nullptr) {
        LogError("Not Match Name @ CheckIFF");
        return;
    }
    ScriptVars[*result] = CampRelation(*camp, *other);
}

void CreateButaiMaxRange(TContext& c, const TScriptLine& line) {
    const auto value = IntArg(Arg(line, 1));
    if (!value) {
        LogError("Bad Value @ CreateButaiMaxRange");
        return;
    }
    // Stored in the context, so it stays in force for later CREATEBUTAICAT commands run with the
    // same context. A negative value lifts the limit.
    c.CatRangeLimit = *value;
}

void GameClear(TContext&, const TScriptLine&) {
    ScriptVars[kVarGameOverCode] = 4;
}

}  // namespace

// Only a single bit has a leader. A combination such as 3 gives -1, and ChangeBloc then changes
// the named camp alone.
int BlocLeaderIndex(int bit) {
    switch (bit) {
        case 1:
            return 3;
        case 2:
            return 4;
        case 4:
            return 5;
        default:
            return -1;
    }
}

// An empty name means that the value is not one single bloc bit, and SetUnion then does nothing.
std::string_view BlocName(int bit) {
    switch (bit) {
        case 1:
            return SJ("ドイツ");
        case 2:
            return SJ("イギリス");
        case 4:
            return SJ("ソ連");
        default:
            return {};
    }
}

// The command table, built on first use and shared afterwards. The names are in capitals because
// RunWorldCommand converts the script's word before it compares.
const std::vector<TWorldCommand>& WorldCommands() {
    static const std::vector<TWorldCommand> commands = {
        {"CREATEBUTAI", CreateButai},
        {"CHANGEAREA", ChangeArea},
        {"SETALLIANCE", SetAlliance},
        {"SETANTIWAR", SetAntiWar},
        {"SETINSTHP", SetInstHp},
        {"RESETCAPITAL", ResetCapital},
        {"BUILDINST", BuildInst},
        {"ADDPRODUCT", AddProduct},
        {"DELPRODUCT", DelProduct},
        {"CHECKINSTISEXISTS", CheckInstIsExists},
        {"ENFORCEDBUTAI", EnforcedButai},
        {"CHECKIFF", CheckIff},
        {"GETPOWER", GetPower},
        {"COMMANDBUTAI", CommandButai},
        {"CREATEBUTAICAT", CreateButaiCat},
        {"CHECKINVADED", CheckInvaded},
        {"RESETCAPITALSUITE", ResetCapitalSuite},
        {"SETUNION", SetUnion},
        {"CREATEAC", CreateAc},
        {"DELBUTAI", DelButai},
        {"PRODUCTBUTAICAT", ProductButaiCat},
        {"COMMANDEACHBUTAI", CommandEachButai},
        {"COUNTEACHBUTAI", CountEachButai},
        {"GAMECLEAR", GameClear},
        {"UPGRADEBUILD", UpgradeBuild},
        {"CREATEBUTAIMAXRANGE", CreateButaiMaxRange},
    };
    // The parameter commands are appended after the ones above. The search stops at the first
    // match, so for a name in both lists the entry above would win.
    static const std::vector<TWorldCommand> all = [] {
        std::vector<TWorldCommand> list = commands;
        for (const TWorldCommand& command : WorldParameterCommands()) list.push_back(command);
        return list;
    }();
    return all;
}

// The return value tells whether the name is a world command, not whether it succeeded. It is also
// true when there is no world and the command is not run, or when the command rejects its
// arguments.
bool RunWorldCommand(TWorldCommandContext& context, const TScriptLine& line) {
    const std::string name = UpperScript(line.Field(0));
    for (const TWorldCommand& command : WorldCommands()) {
        if (command.Name == name) {
            if (context.World != nullptr) command.Run(context, line);
            return true;
        }
    }
    return false;
}

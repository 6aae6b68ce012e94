// The parameter and query commands of the scenario scripts: camp, area and arms
// parameters read and set, units and areas counted, powers summed, units handed to
// another camp or moved, relations and affinities set.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "media/int_utils.h"
#include "media/log.h"
#include "media/sjis.h"
#include "script/script_text.h"
#include "script/script_vars.h"
#include "world/camp_affinity.h"
#include "world/command_args.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_commands.h"
#include "world/world_ops.h"

namespace {

using TContext = TWorldCommandContext;

// Last field read as an area name. SumForce starts at field 3 and so takes up to nine areas;
// CountNamedAreas starts at field 2 and takes up to ten.
constexpr int kLastAreaArg = 11;

std::string_view Arg(const TScriptLine& line, int k) {
    return CommandArg(line, k);
}

// The areas the counting commands leave out: the reserve of units far from the war.
bool IsReserveArea(std::string_view name) {
    static const std::array<std::string, 7> reserve = {
        SJ("ヌナブト"),   SJ("グリーンランド"), SJ("アイスランド"), SJ("ケベック"),
        SJ("ラブラドル"), SJ("ワシントン"),     SJ("ニューヨーク")};
    return std::find(reserve.begin(), reserve.end(), name) != reserve.end();
}

// Returns a copy, not a reference, so whatever a caller does to the units cannot disturb the list
// it is walking. An area without a slot 0 gives an empty list.
TButaiList Slot0Units(const TArea& area) {
    return area.Slots[0] != nullptr ? area.Slots[0]->Units : TButaiList{};
}

// A unit without a camp is allied with nobody.
bool AlliedWith(const TButai& unit, const TCamp& camp) {
    return unit.Camp != nullptr && IsAllied(CampRelation(*unit.Camp, camp));
}

bool IsTransportForm(const TButai& unit) {
    // Compares row addresses, which works because Arms points into the arms table. The null test
    // comes first so that a unit without arms cannot match a transport row that was not found.
    return unit.Arms != nullptr && unit.Arms == ArmsRecAt(TransportArmsIndex);
}

// The land attack of what a troop transport carries (0 for any other unit).
int64_t CarriedLandPower(const TButai& unit) {
    if (!IsTransportForm(unit)) return 0;
    // While a unit travels in transport form its Arms is the transport row, so the row of what it
    // carries has to be looked up through SavedArmsIndex.
    const TArmsRec* carried = ArmsRecAt(unit.SavedArmsIndex);
    return carried != nullptr ? carried->Attack[1] : 0;
}

// The power of the units at the area's slot 0 that are allied with the camp.
int64_t AlliedPowerAt(const TArea& area, const TCamp& camp) {
    // Summed in 64 bits; SumForce and CheckOdds narrow to 32 bits only when they store their
    // result.
    int64_t sum = 0;
    for (const TButai* unit : Slot0Units(area)) {
        if (AlliedWith(*unit, camp)) sum += UnitPower(*unit);
    }
    return sum;
}

// --- camp parameters --------------------------------------------------------

// Neighbour links that lead from an area owned by `from` to an area owned by `to`.
int32_t BorderLinks(const TWorld& world, const TCamp& from, const TCamp& to) {
    // Counts links, not areas: one area of `from` that touches three areas of `to` adds 3. A
    // neighbour name that matches no area adds nothing.
    int32_t links = 0;
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        if (area == nullptr || area->Owner != &from) continue;
        for (int k = 0; k < kNeighbourCount; ++k) {
            const TArea* other = world.FindAreaObj(area->Rec->NeighbourNames[k].View());
            if (other != nullptr && other->Owner == &to) ++links;
        }
    }
    return links;
}

// The key is tried in a fixed order: "CAPITAL", a parameter field, an installation type, then a
// camp name. The first match wins, so a camp that shared its name with an installation type would
// be read as the type. A key that matches none of them leaves the result variable as it was.
void GetCampPara(TContext& c, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "GetCampPara");
    if (!result) return;
    TCamp* camp = c.World->FindCampObj(Arg(line, 2));
    if (camp == nullptr) {
        LogError("Not Match Name @ GetCampPara");
        return;
    }
    const std::string_view key = Arg(line, 3);
    int32_t& out = ScriptVars[*result];
    if (key == "CAPITAL") {
        out = FindArea(camp->Rec->CapitalName.View());
    } else if (const int32_t* field = CampParamField(*camp->Rec, key)) {
        out = *field;
    } else if (FindInstType(key) >= 0) {
        // Ownership is taken from the area the installation stands in, so the count follows the
        // area when it changes hands.
        int32_t count = 0;
        for (const TInst* inst : c.World->AllInst) {
            if (inst->Area != nullptr && inst->Area->Owner == camp &&
                inst->Rec.TypeName.View() == key)
                ++count;
        }
        out = count;
    } else if (const TCamp* other = c.World->FindCampObj(key)) {
        // The camp named by the key is the `from` side: the links counted start in its areas and
        // end in areas of the camp in field 2.
        out = BorderLinks(*c.World, *other, *camp);
    }
}

// Field 3 is either a plain operand, which replaces the parameter, or an operator followed by an
// operand, which changes it. A parameter name that is not known is passed over without an error
// line.
void SetCampPara(TContext& c, const TScriptLine& line) {
    TCamp* camp = c.World->FindCampObj(Arg(line, 1));
    if (camp == nullptr) {
        LogError("Not Match Name @ SetCampPara");
        return;
    }
    int32_t* field = CampParamField(*camp->Rec, Arg(line, 2));
    if (field == nullptr) return;
    const std::string_view value = Arg(line, 3);
    const char sign = value.empty() ? '\0' : value[0];
    // A leading sign is taken as the operator, not as part of the number. With the parameter at
    // 100, "5" sets it to 5, "+5" gives 105 and "-5" gives 95 rather than setting -5.
    const bool changes =
        sign == '+' || sign == '-' || sign == '*' || sign == '/' || sign == '&' || sign == '^';
    const auto operand = OperandArg(c, changes ? value.substr(1) : value);
    if (!operand) {
        LogError("Bad Value @ SetCampPara");
        return;
    }
    // Widened to 64 bits so that no operation below can overflow before it is clamped. For
    // example, -2147483648 divided by -1 is 2147483648, which fits here and is then clamped to
    // 2147483647.
    const int64_t old = *field, x = *operand;
    switch (changes ? sign : '=') {
        case '+':
            *field = ClampToInt32(old + x);
            break;
        case '-':
            *field = ClampToInt32(old - x);
            break;
        case '*':
            *field = ClampToInt32(old * x);
            break;
        case '/':
            // Tested before dividing; the parameter keeps its old value.
            if (x == 0) {
                LogError("Division by zero @ SetCampPara");
                return;
            }
            *field = ClampToInt32(old / x);
            break;
        // The bit operations need no clamp: both operands are sign-extended 32-bit values, so the
        // upper half of the result only repeats its sign and the cast loses nothing.
        case '&':
            *field = static_cast<int32_t>(old & x);
            break;
        case '^':
            *field = static_cast<int32_t>(old ^ x);
            break;
        default:
            *field = *operand;
            break;
    }
}

// --- area and arms parameters -----------------------------------------------

void GetAreaPara(TContext& c, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "GetAreaPara");
    if (!result) return;
    const TArea* area = c.World->FindAreaObj(Arg(line, 2));
    if (area == nullptr) {
        LogError("Not Match Name @ GetAreaPara");
        return;
    }
    // "CAMP" is the one key known here; with another key the variable keeps its value. An area
    // without an owner gives -1, which cannot be mistaken for the camp with index 0.
    if (Arg(line, 3) == "CAMP")
        ScriptVars[*result] = area->Owner != nullptr ? area->Owner->Index : -1;
}

void SetAreaPara(TContext& c, const TScriptLine& line) {
    TArea* area = c.World->FindAreaObj(Arg(line, 1));
    if (area == nullptr) {
        LogError("Not Match Name @ SetAreaPara");
        return;
    }
    // Keys other than "DEF" are ignored without an error line, before the operand is evaluated.
    if (Arg(line, 2) != "DEF") return;
    const auto value = OperandArg(c, Arg(line, 3));
    if (!value) {
        LogError("Bad Value @ SetAreaPara");
        return;
    }
    area->Rec->LevelBonus = *value;
    // Must follow the assignment, so that the recount sees the new bonus.
    RecountArea(*area);
}

void GetArmsInfo(TContext&, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "GetArmsInfo");
    if (!result) return;
    const int arms = FindArms(Arg(line, 2));
    if (arms < 0) {
        LogError("Not Match Name @ GetArmsInfo");
        return;
    }
    const std::string_view key = Arg(line, 3);
    if (key == "NEEDDVP") {
        // The record holds the predecessor as a name, and the script receives its table index. A
        // negative result means that no row has that name.
        ScriptVars[*result] = FindArms(ArmsTable[arms].Predecessor.View());
    } else if (const int32_t* field = ArmsParamField(ArmsTable[arms], key)) {
        ScriptVars[*result] = *field;
    }
}

void SetArmsInfo(TContext& c, const TScriptLine& line) {
    const int arms = FindArms(Arg(line, 1));
    if (arms < 0) {
        LogError("Not Match Name @ SetArmsInfo");
        return;
    }
    TArmsRec& row = ArmsTable[arms];
    // Unlike SetCampPara, this command has no operators: the operand replaces the field, and one
    // that cannot be read stores 0.
    const std::string_view key = Arg(line, 2);
    if (key == "NEEDDVP") {
        // Stored as a name cut to 32, without checking that such arms exist. An unknown name is
        // accepted here and shows up later as a negative index when GetArmsInfo reads "NEEDDVP".
        row.Predecessor.Set(CutScriptText(Arg(line, 3), 32));
    } else if (int32_t* field = ArmsParamField(row, key)) {
        *field = OperandArg(c, Arg(line, 3)).value_or(0);
    }
}

// --- relations --------------------------------------------------------------

void CampRelationCommand(TContext& c, const TScriptLine& line) {
    TCamp* a = c.World->FindCampObj(Arg(line, 1));
    TCamp* b = c.World->FindCampObj(Arg(line, 2));
    const auto value = OperandArg(c, Arg(line, 3));
    // Both camps and the value are checked together before anything is written, so a bad line
    // cannot leave the relation changed on one side only.
    if (a == nullptr || b == nullptr || !value) {
        LogError("Not Match Name @ CampRelation");
        return;
    }
    // Each camp's record has its own row of relations, so both directions are written to keep the
    // pair in agreement. The value replaces the whole set of relation flags; earlier flags are not
    // merged in.
    a->Rec->Relations[b->Index] = *value;
    b->Rec->Relations[a->Index] = *value;
}

void ChangeAisyo(TContext& c, const TScriptLine& line) {
    const TCamp* a = c.World->FindCampObj(Arg(line, 1));
    const TCamp* b = c.World->FindCampObj(Arg(line, 2));
    const auto value = OperandArg(c, Arg(line, 3));
    if (a == nullptr || b == nullptr || !value) {
        LogError("Not Match Name @ ChangeAisyo");
        return;
    }
    // Only the direction from the first camp to the second is set, so a mutual change takes two
    // commands. The table entry receives the low 8 bits: 300 is stored as 44 and -1 as 255.
    CampAffinity[a->Index][b->Index] = static_cast<uint8_t>(*value);
}

// --- counts and sums --------------------------------------------------------

void CountButai(TContext& c, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "CountButai");
    if (!result) return;
    // The camp is compared as text with the name saved in each unit and is never looked up, so a
    // misspelt name gives 0 without an error line.
    const std::string_view camp = Arg(line, 2);
    int32_t count = 0;
    for (const TButai* unit : c.World->AllButai) {
        // Units that stand in no area are left out; this test also guards the use of the area's
        // record below.
        if (unit->Area == nullptr || unit->CampName.View() != camp) continue;
        if (!IsReserveArea(unit->Area->Rec->Name.View())) ++count;
    }
    ScriptVars[*result] = count;
}

void CountArea(TContext& c, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "CountArea");
    if (!result) return;
    // Cleared before the camp is looked up, so that after an error the script finds 0 and not a
    // value left by an earlier command.
    ScriptVars[*result] = 0;
    const TCamp* camp = c.World->FindCampObj(Arg(line, 2));
    if (camp == nullptr) {
        LogError("Not Match Name @ CountArea");
        return;
    }
    int32_t count = 0;
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = c.World->AreaAt(a);
        if (area != nullptr && area->Owner == camp && !IsReserveArea(area->Rec->Name.View()))
            ++count;
    }
    ScriptVars[*result] = count;
}

void SumForce(TContext& c, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "SumForce");
    if (!result) return;
    ScriptVars[*result] = 0;
    const TCamp* camp = c.World->FindCampObj(Arg(line, 2));
    if (camp == nullptr) {
        LogError("Not Match Name @ SumForce");
        return;
    }
    int64_t sum = 0;
    // Fields that name no area are skipped, so a line may list fewer areas than the limit. An area
    // named twice is counted twice.
    for (int k = 3; k <= kLastAreaArg; ++k) {
        if (const TArea* area = c.World->FindAreaObj(Arg(line, k)))
            sum += AlliedPowerAt(*area, *camp);
    }
    ScriptVars[*result] = ClampToInt32(sum);
}

// CHECKAREAISCAMP and CHECKAREAISALLIED: the named areas whose owner `counts`.
template <typename Counts>
void CountNamedAreas(TContext& c, const TScriptLine& line, std::string_view command,
                     Counts counts) {
    // The answer goes to the fixed query variable instead of one named in the line. That is why
    // the camp is already in field 1 and the areas start at field 2.
    ScriptVars[kVarQueryResult] = 0;
    const TCamp* camp = c.World->FindCampObj(Arg(line, 1));
    if (camp == nullptr) {
        LogError("Not Match Name @ " + std::string(command));
        return;
    }
    int32_t count = 0;
    for (int k = 2; k <= kLastAreaArg; ++k) {
        const TArea* area = c.World->FindAreaObj(Arg(line, k));
        // Areas without an owner are passed over first, because `counts` takes its owner by
        // reference.
        if (area != nullptr && area->Owner != nullptr && counts(*area->Owner, *camp)) ++count;
    }
    ScriptVars[kVarQueryResult] = count;
}

// Comparing addresses is enough, since a world has one TCamp object for each camp record.
void CheckAreaIsCamp(TContext& c, const TScriptLine& line) {
    CountNamedAreas(c, line, "CheckAreaIsCamp",
                    [](const TCamp& owner, const TCamp& camp) { return &owner == &camp; });
}

void CheckAreaIsAllied(TContext& c, const TScriptLine& line) {
    CountNamedAreas(c, line, "CheckAreaIsAllied", [](const TCamp& owner, const TCamp& camp) {
        return IsAllied(CampRelation(owner, camp));
    });
}

// Measures how strongly a camp's side could attack an area. Its own side is the allied power at
// slot 0 plus the allied units heading there, each with the land attack of its cargo; the other
// side is the enemy power at slot 0. The script receives the ratio less 2, as a whole number.
void CheckOdds(TContext& c, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "CheckOdds");
    if (!result) return;
    ScriptVars[*result] = 0;
    const TArea* area = c.World->FindAreaObj(Arg(line, 2));
    const TCamp* camp = c.World->FindCampObj(Arg(line, 3));
    if (area == nullptr || camp == nullptr) {
        LogError("Not Match Name @ CheckOdds");
        return;
    }
    int64_t own = AlliedPowerAt(*area, *camp), enemy = 0;
    for (const TButai* unit : Slot0Units(*area)) {
        // AlliedPowerAt has counted these units in their transport form, so only the cargo is
        // added here.
        if (AlliedWith(*unit, *camp)) own += CarriedLandPower(*unit);
        // Enemy means a relation of exactly 0. This is narrower than IsHostile, which also accepts
        // kRelationMajorInvolved on its own.
        if (unit->Camp != nullptr && CampRelation(*unit->Camp, *camp) == 0)
            enemy += UnitPower(*unit);
    }
    for (const TButai* unit : c.World->AllButai) {
        // Reinforcements are found through their destination in the list of all units, because
        // they may still be based anywhere.
        if (unit->DestArea != area->Index || !AlliedWith(*unit, *camp)) continue;
        own += UnitPower(*unit) + CarriedLandPower(*unit);
    }
    // An undefended area counts as power 1, which avoids a division by zero and makes the odds
    // there almost equal to the attacker's own power.
    enemy = std::max<int64_t>(enemy, 1);
    // With 900 against 200 the ratio 4.5 gives 2.5, stored as 2. With 100 against 200 it gives
    // -1.5, stored as -1, because the cast cuts towards zero. Ratios between 1 and 3 therefore all
    // read as 0.
    const double odds = static_cast<double>(own) / static_cast<double>(enemy) - 2.0;
    ScriptVars[*result] = ClampToInt32(static_cast<int64_t>(odds));
}

void IsEnablePrd(TContext& c, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "IsEnablePrd");
    if (!result) return;
    ScriptVars[*result] = 0;
    const TArea* area = c.World->FindAreaObj(Arg(line, 2));
    if (area == nullptr) {
        LogError("Not Match Name @ IsEnablePrd");
        return;
    }
    char key[8];
    // Builds the prefix of the query text with the index padded to three digits: area 7 gives
    // "A007.", and the first query is then "A007.IsEnemy".
    std::snprintf(key, sizeof key, "A%03d.", area->Index);
    // A nonzero "IsEnemy" answer ends the command with the 0 stored above, so "IsPrd" is asked
    // only when that answer is 0.
    if (AreaQuery(*c.World, std::string(key) + "IsEnemy") != 0) return;
    ScriptVars[*result] = AreaQuery(*c.World, std::string(key) + "IsPrd");
}

void IsExistAirport(TContext& c, const TScriptLine& line) {
    const auto result = ResultVar(line, 1, "IsExistAirport");
    if (!result) return;
    ScriptVars[*result] = 0;
    const TArea* area = c.World->FindAreaObj(Arg(line, 2));
    if (area == nullptr) {
        LogError("Not Match Name @ IsExistAirport");
        return;
    }
    // The result is the airfield's upgrade level, not a plain yes or no. The loop does not stop at
    // the first airfield, so with several of them the one in the highest slot decides.
    for (const TInst* inst : area->Slots) {
        if (IsUsedSlot(inst) && (inst->Rec.InstFlags & kInstFlagAirfield) != 0)
            ScriptVars[*result] = inst->Rec.UpgradeLevel;
    }
}

void ProductDouble(TContext& c, const TScriptLine& line) {
    TArea* area = c.World->FindAreaObj(Arg(line, 1));
    const auto value = OperandArg(c, Arg(line, 2));
    if (area == nullptr || !value) {
        LogError("Not Match Name @ ProductDouble");
        return;
    }
    // The operand is stored as it stands; nothing is multiplied here, whatever the command's name
    // suggests.
    area->Rec->AreaParam380 = *value;
}

// --- units handed over and moved --------------------------------------------

void CaptureButai(TContext& c, const TScriptLine& line) {
    TArea* area = c.World->FindAreaObj(Arg(line, 1));
    const TCamp* camp = c.World->FindCampObj(Arg(line, 2));
    if (area == nullptr || camp == nullptr) {
        LogError("Not Match Name @ CaptureButai");
        return;
    }
    // Without a camp in field 3 the units go to the owner of the area. If field 3 is given, it
    // must name a known camp, otherwise the command ends before any unit changes hands.
    TCamp* to = area->Owner;
    if (!Arg(line, 3).empty()) {
        to = c.World->FindCampObj(Arg(line, 3));
        if (to == nullptr) {
            LogError("Not Match Name @ CaptureButai");
            return;
        }
    }
    // Field 4 narrows the transfer to sea units when it holds the letter of that category; with
    // other text there, units of every category are taken.
    const bool sea_only = Arg(line, 4) == CategoryLetter(kCategorySea);
    for (TButai* unit : Slot0Units(*area)) {
        // Units without arms are skipped, since the category test below reads their arms row.
        if (unit->Camp != camp || unit->Arms == nullptr) continue;
        if (sea_only && unit->Arms->Category != kCategorySea) continue;
        SetCamp(*unit, to);
    }
}

void CaptureButaiAll(TContext& c, const TScriptLine& line) {
    const TCamp* camp = c.World->FindCampObj(Arg(line, 1));
    TCamp* to = c.World->FindCampObj(Arg(line, 2));
    if (camp == nullptr || to == nullptr) {
        LogError("Not Match Name @ CaptureButaiAll");
        return;
    }
    // Walks a copy, so that nothing SetCamp does can disturb the loop.
    const TButaiList units = c.World->AllButai;
    for (TButai* unit : units) {
        // Only units outside their own camp's territory change hands. Those standing in an area
        // the camp still owns stay with it, as do units that are in no area.
        if (unit->Camp == camp && unit->Area != nullptr && unit->Area->Owner != camp)
            SetCamp(*unit, to);
    }
}

void TransferButai(TContext& c, const TScriptLine& line) {
    const TArea* from = c.World->FindAreaObj(Arg(line, 1));
    const TCamp* camp = c.World->FindCampObj(Arg(line, 2));
    const TArea* to = c.World->FindAreaObj(Arg(line, 3));
    // The destination's slot 0 becomes the new base of the units, so an area without one is
    // refused before the first unit moves.
    if (from == nullptr || camp == nullptr || to == nullptr || to->Slots[0] == nullptr) {
        LogError("Not Match Name @ TransferButai");
        return;
    }
    // The list is copied because rebasing a unit can change the list of the installation it
    // leaves. The copy is then walked from its last unit to its first.
    const TButaiList units = Slot0Units(*from);
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        TButai* unit = *it;
        if (unit->Camp != camp) continue;
        // Units in any other state stay where they are, even when they belong to the named camp.
        if (unit->State != kStateStandby && unit->State != kStateLoaded) continue;
        SetBase(*unit, to->Slots[0]);
    }
}

// --- the strategy screen and the battle -------------------------------------

void RefreshAreaColor(TContext& c, const TScriptLine&) {
    // The redraw callback is optional; without one the command does nothing.
    if (c.RedrawMap) c.RedrawMap();
}

void Banned(TContext& c, const TScriptLine&) {
    // There are attackers to stop only while the context carries a battle; at other times the
    // command has no effect.
    if (c.BattleAttackers == nullptr) return;
    for (TButai* unit : *c.BattleAttackers) {
        // Clearing Pending tells the phase that the unit has no move or battle left to finish. Its
        // orders are cleared as well, so the attack is called off and not merely put off.
        unit->Pending = 0;
        ClearOrders(*unit);
    }
}

}  // namespace

const std::vector<TWorldCommand>& WorldParameterCommands() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. A new command needs a handler with the same two parameters and a row here, with its
    // name in capitals like the others.
    static const std::vector<TWorldCommand> commands = {
        {"COUNTBUTAI", CountButai},
        {"COUNTAREA", CountArea},
        {"GETCAMPPARA", GetCampPara},
        {"SETCAMPPARA", SetCampPara},
        {"GETAREAPARA", GetAreaPara},
        {"SETAREAPARA", SetAreaPara},
        {"CAMPRELATION", CampRelationCommand},
        {"SUMFORCE", SumForce},
        {"PRODUCTDOUBLE", ProductDouble},
        {"CHECKAREAISCAMP", CheckAreaIsCamp},
        {"CHECKAREAISALLIED", CheckAreaIsAllied},
        {"GETARMSINFO", GetArmsInfo},
        {"SETARMSINFO", SetArmsInfo},
        {"CAPTUREBUTAI", CaptureButai},
        {"CAPTUREBUTAIALL", CaptureButaiAll},
        {"CHANGEAISYO", ChangeAisyo},
        {"REFRESHAREACOLOR", RefreshAreaColor},
        {"BANNED", Banned},
        {"CHECKODDS", CheckOdds},
        {"TRANSFERBUTAI", TransferButai},
        {"ISENABLEPRD", IsEnablePrd},
        {"ISEXISTAIRPORT", IsExistAirport},
    };
    return commands;
}

/*
 * Carries the world through the start of a turn and gathers what the player is told about it.
 * RunInfoPhase calls the steps in a fixed order, and they hand results to each other through
 * shared state: the camps' stocks and income factors, the units, and the global area, weapon and
 * script variable tables. Income is paid and debts are cleared first, so that the player's figures
 * can be taken as a difference. Construction, production and development then advance, and the
 * statistics are built on their outcome. The attitude flags drawn from those statistics decide the
 * subsidies, and the weather comes last.
 */
#include "turn/info_phase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "dialogs/dialog_lines.h"
#include "media/log.h"
#include "media/random.h"
#include "media/sjis.h"
#include "media/text_layout.h"
#include "script/script_vars.h"
#include "turn/camp_stats.h"
#include "turn/weather.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_ops.h"

namespace {

// A seat holding this many units takes no more: AdvanceProduction then halts the countdown of
// units that would arrive there.
constexpr size_t kMaxUnitsAtSeat = 1000;
// How many entries of the player's ProductNames are compared in AdvanceDevelopment; it must not
// exceed the size of that table.
constexpr int kCheckedProducts = 101;

// The sum is formed in 64 bits and then limited, so a large gain stops at the end of the 32-bit
// range instead of wrapping. For example, 2147483000 + 1000 gives 2147483647.
int32_t AddClamped(int32_t stock, int64_t gain) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(stock) + gain,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// round(integrity × income × factor) div 100, halves to even.
int64_t IncomeShare(int integrity, int32_t income, double factor) {
    const double x = std::nearbyint(static_cast<double>(integrity) * income * factor);
    // The bound keeps the conversion to int64_t defined for extreme incomes. The division after it
    // drops the fraction: integrity 55, income 130 and factor 1.5 make 10725, which gives 107.
    const double bounded = std::clamp(x, -9.0e15, 9.0e15);
    return static_cast<int64_t>(bounded) / 100;
}

std::string Figure(int64_t value) {
    char text[32];
    // Padded to at least six characters, so that the figures line up: 1500 becomes two blanks and
    // "1500". Longer numbers are not cut.
    std::snprintf(text, sizeof text, "%6lld", static_cast<long long>(value));
    return text;
}

void AddStocks(TCampRec& camp, int64_t funds, int64_t materials, int64_t research) {
    camp.Funds = AddClamped(camp.Funds, funds);
    camp.Materials = AddClamped(camp.Materials, materials);
    camp.Research = AddClamped(camp.Research, research);
}

}  // namespace

void RevealPlayerNeighbours(const TWorld& world, const TCamp& player) {
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        if (area == nullptr || area->Owner != &player) continue;
        const int used = UsedNeighbourCount(*area->Rec);
        for (int k = 0; k < used; ++k) {
            // Index 0 is passed over along with indices beyond the loaded areas. Visible is only
            // ever set here, so an area once revealed stays so when the player loses the land next
            // to it.
            const int n = area->Rec->NeighbourIndex[k];
            if (n > 0 && n < AreaCount) AreaTable[static_cast<size_t>(n)].Visible = 1;
        }
    }
}

void SetIncomeFactors(const TWorld& world, const TCamp& player, bool hardMode) {
    for (int c = 0; c < CampCount; ++c) {
        TCamp* camp = world.CampAt(c);
        if (camp == nullptr) continue;
        // The factor is written anew each turn from the current mode, and PayIncome reads it from
        // the owner of the area.
        camp->IncomeFactor = (hardMode && camp != &player) ? 1.5 : 1.0;
    }
}

void PayIncome(const TWorld& world) {
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        if (area == nullptr || area->Owner == nullptr || area->Owner->Rec == nullptr) continue;
        const double factor = area->Owner->IncomeFactor;
        for (const TInst* inst : area->Slots) {
            // A ruined installation earns nothing. Shares are cut to whole numbers for each
            // installation, not for the camp's total: two installations with income 3 in an area
            // of integrity 50 pay 1 + 1, not 3.
            if (!IsUsedSlot(inst) || inst->Rec.HP <= 0) continue;
            const TInstRec& r = inst->Rec;
            AddStocks(*area->Owner->Rec, IncomeShare(AreaIntegrity(*area), r.Income1, factor),
                      IncomeShare(AreaIntegrity(*area), r.Income2, factor),
                      IncomeShare(AreaIntegrity(*area), r.Income3, factor));
        }
    }
}

int ProductionBonus(const TCamp& player, bool hardMode) {
    if (!hardMode) return 0;
    // The player's area count is taken from the script variables, not counted in the world here,
    // so the bonus is as current as that variable. The index is checked because it depends on the
    // camp.
    const int var = kVarCampAreaCount + player.Index;
    if (var < 0 || var >= kScriptVarCount) return 0;
    // The result serves as a chance out of 100: a player holding a quarter of the areas in play
    // gives the other camps a bonus of 25.
    const double share = 100.0 * ScriptVars[static_cast<size_t>(var)] / kAreasInPlay;
    return static_cast<int>(std::nearbyint(share));
}

void ClearDebts(const TWorld& world) {
    for (int c = 0; c < CampCount; ++c) {
        TCamp* camp = world.CampAt(c);
        if (camp == nullptr || camp->Rec == nullptr) continue;
        // This has to follow PayIncome, so that income first works off a debt: -300 with an income
        // of 500 leaves 200, while -300 with an income of 100 ends at 0.
        camp->Rec->Funds = std::max(camp->Rec->Funds, 0);
        camp->Rec->Materials = std::max(camp->Rec->Materials, 0);
        camp->Rec->Research = std::max(camp->Rec->Research, 0);
    }
}

void AdvanceConstruction(const TWorld& world, const TCamp& player,
                         std::vector<std::string>& messages, const TConstructionHooks& hooks) {
    for (int a = 0; a < AreaCount; ++a) {
        TArea* area = world.AreaAt(a);
        if (area == nullptr) continue;
        for (int j = 0; j < kSlotCount; ++j) {
            TInst* inst = area->Slots[static_cast<size_t>(j)];
            if (!IsUsedSlot(inst) || area->SlotShared[static_cast<size_t>(j)] != 0) continue;
            // A ruin with a target other than 0 waits with its turns unchanged until it has been
            // repaired. A ruin whose target is 0 goes on counting down.
            if (inst->Rec.HP < 1 && inst->Rec.BuildTarget != 0) continue;
            if (!ConstructionTick(*inst, hooks)) continue;
            // TypeName is read after the tick and so names the finished type. A site that became a
            // vacant lot is no news worth a message.
            if (area->Owner == &player && !(inst->Rec.TypeName.View() == VacantLotTypeName())) {
                messages.push_back(area->Rec->Name.Str() + SJ("に") + inst->Rec.TypeName.Str() +
                                   SJ("が完成しました"));
            }
        }
    }
}

void AdvanceProduction(TWorld& world, const TCamp& player, int bonus) {
    // The list is walked directly, so nothing called in this loop may add units to it or remove
    // them.
    for (TButai* unit : world.AllButai) {
        if (unit->State != kStateProducing && unit->State != kStateModifying) continue;
        if (unit->Base == nullptr || unit->Base->Rec.HP <= 0 || unit->Area == nullptr) continue;
        TInst* seat = unit->Area->Slots[0];
        // The checks come before the countdown, so a unit held up by a ruined base or a full seat
        // loses no progress and goes on later.
        if (seat == nullptr || seat->Units.size() >= kMaxUnitsAtSeat) continue;

        unit->TurnsLeft -= 1;
        // The draw comes first, whether or not the extra step could apply.
        if (Random(100) < bonus && unit->TurnsLeft > 1 && unit->Camp != &player) {
            // The extra step never finishes a unit by itself: 4 turns become 3 and then 2, but 2
            // become 1 and stay there, because the condition needs more than one turn left.
            unit->TurnsLeft -= 1;
        }
        if (unit->TurnsLeft > 0) continue;

        if (unit->State == kStateModifying) {
            TArmsRec* target = ArmsRecAt(unit->TargetArms);
            // A target that is no weapon row is logged, and the unit keeps its old weapon. It is
            // still released to standby below instead of being stuck in modification.
            if (target == nullptr) {
                LogError("modification target " + std::to_string(unit->TargetArms) +
                         " is no arms row @" + unit->Name.Str());
            } else {
                // The pointer and the row index describe the same weapon and must change together.
                unit->Arms = target;
                unit->ArmsIndex = unit->TargetArms;
            }
        }
        // The finished unit moves from the slot that made it to the area's slot 0; one already at
        // slot 0 needs no move.
        if (unit->SlotIndex != 0) SetBase(*unit, seat);
        unit->State = kStateStandby;
        unit->TurnsLeft = 0;
        const std::string shortName = unit->Arms != nullptr ? unit->Arms->ShortName.Str() : "";
        const std::string campName =
            unit->Camp != nullptr && unit->Camp->Rec != nullptr ? unit->Camp->Rec->Name.Str() : "";
        DebugLog(SJ("新部隊 ") + shortName + " " + campName + "@" + unit->Area->Rec->Name.Str());
    }
}

void AdvanceDevelopment(const TWorld& world, const TCamp& player, int bonus,
                        std::vector<std::string>& messages) {
    // Development is matched to the player by camp name, so player.Rec must not be null here.
    const std::string playerName = player.Rec->Name.Str();
    for (int i = 0; i < ArmsCount; ++i) {
        TArmsRec& arms = ArmsTable[static_cast<size_t>(i)];
        // State 2 is a development in progress. Completion below sets it to 1, and
        // StopRuinedDevelopment in the maintenance sets it back to 0.
        if (arms.DevState != 2) continue;
        const TInst* lab = DevelopmentLab(world, arms);
        // Without a working laboratory the countdown rests and DevLeft is kept.
        if (lab == nullptr || lab->Rec.HP <= 0) continue;

        arms.DevLeft -= 1;
        const bool byPlayer = arms.DeveloperName.View() == playerName;
        // The number is drawn for the player's own developments too, which keeps the sequence of
        // random numbers independent of the developer. As in production, the extra step cannot
        // complete the work.
        if (Random(100) < bonus && arms.DevLeft > 1 && !byPlayer) arms.DevLeft -= 1;
        if (arms.DevLeft >= 1) continue;

        // This one weapon also makes a second one available, which gets state 1 without a
        // countdown of its own.
        if (arms.Name.View() == SJ("M4A1_ｼｬｰﾏﾝ中戦車")) {
            if (TArmsRec* sibling = ArmsRecAt(FindArms(SJ("シャーマンMk.2"))))
                sibling->DevState = 1;
        }
        arms.DevState = 1;
        arms.DevLeft = 0;
        // Another camp's weapon is reported only when the player's product list names it.
        if (!byPlayer) {
            for (int k = 0; k < kCheckedProducts; ++k) {
                if (!(player.Rec->ProductNames[k].View() == arms.Name.View())) continue;
                messages.push_back(arms.DeveloperName.Str() + SJ("から") + arms.ShortName.Str() +
                                   SJ("の提供を受けました"));
            }
        } else {
            messages.push_back(DisplayName(arms.ShortName.View()) + SJ("の開発が完了しました"));
        }
    }
}

void ClearFinishedActivities(const TWorld& world) {
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        if (area == nullptr) continue;
        for (TInst* inst : area->Slots) {
            if (!IsUsedSlot(inst)) continue;
            int32_t& activity = inst->Rec.Activity;
            // Activity holds kActivityDeveloping plus the row of the weapon being developed, so
            // subtracting the base gives the row. The entry is cleared once that weapon has state
            // 1, which is why this step follows AdvanceDevelopment.
            if (activity >= kActivityDeveloping && activity < kActivityProducing) {
                const TArmsRec* arms = ArmsRecAt(activity - kActivityDeveloping);
                if (arms != nullptr && arms->DevState == 1) activity = 0;
            }
            // Production is over when no unit is left at the installation; AdvanceProduction has
            // by then moved the finished ones to slot 0.
            if ((activity & kActivityProducing) != 0 && inst->Units.empty()) activity = 0;
        }
    }
}

void PaySubsidies(const TWorld& world) {
    for (int i = 4; i <= 6; ++i) {
        TCamp* camp = world.CampAt(i);
        // Camp 4 maps to area 78, camp 5 to 77 and camp 6 to 76, whoever owns those areas.
        const TArea* area = world.AreaAt(82 - i);
        if (camp == nullptr || camp->Rec == nullptr || area == nullptr) continue;
        if (camp->Rec->AttitudeFlags == 0) continue;
        for (const TInst* inst : area->Slots) {
            if (inst == nullptr) continue;
            // Paid in full, without the integrity, hit point and income factor rules of PayIncome,
            // and without research. The areas' owners are not charged for it.
            AddStocks(*camp->Rec, inst->Rec.Income1, inst->Rec.Income2, 0);
        }
    }
}

void RollWeather(const TWorld& world, int month) {
    for (int a = 0; a < AreaCount; ++a) {
        TArea* area = world.AreaAt(a);
        if (area != nullptr) RollAreaWeather(*area->Rec, month, ColdWave);
    }
}

void RunInfoPhase(TWorld& world, TCamp& player, std::vector<std::string>& messages,
                  const TInfoPhaseHooks& hooks) {
    // Both outputs start empty, so reports still waiting in `messages` from an earlier call are
    // lost.
    DialogLines.Clear();
    messages.clear();
    if (hooks.CentreOnCapital) hooks.CentreOnCapital();
    const bool hardMode = ScriptVars[kVarHardMode] == 1;

    RevealPlayerNeighbours(world, player);
    SetIncomeFactors(world, player, hardMode);
    // A copy, not a reference: the figures below are the difference to it. As they are taken after
    // ClearDebts, a debt written off counts as gain: from -300 with an income of 100 the stock
    // ends at 0 and the figure is 300.
    const TCampRec before = *player.Rec;
    PayIncome(world);
    const int bonus = ProductionBonus(player, hardMode);
    ClearDebts(world);
    // The order is funds, research, materials, which is not the order of the parameters of
    // AddStocks.
    DialogLines.Add(Figure(static_cast<int64_t>(player.Rec->Funds) - before.Funds));
    DialogLines.Add(Figure(static_cast<int64_t>(player.Rec->Research) - before.Research));
    DialogLines.Add(Figure(static_cast<int64_t>(player.Rec->Materials) - before.Materials));

    AdvanceConstruction(world, player, messages, hooks.Construction);
    AdvanceProduction(world, player, bonus);
    for (TButai* unit : world.AllButai) unit->UnitRef2 = -1;
    AdvanceDevelopment(world, player, bonus, messages);
    ClearFinishedActivities(world);

    TCampStats& stats = InfoCampStats();
    // Built after construction and production, so that the figures include what was finished this
    // turn. UpdateAttitudeFlags needs them, and PaySubsidies needs its flags.
    stats.Build(world);
    stats.Log();
    UpdateAttitudeFlags(world, player, stats);
    PaySubsidies(world);

    const int month = WeatherMonth(ScriptVars[kVarTurn]);
    // The weather is rolled with ColdWave as it stands before DecideColdWave runs further down.
    RollWeather(world, month);
    if (hooks.RedrawMap) hooks.RedrawMap();
    DecideColdWave(month, messages);

    for (int a = 0; a < AreaCount; ++a) {
        if (TArea* area = world.AreaAt(a)) {
            // Plans and routes kept for the areas were made for last turn's world, so they are
            // marked as no longer valid.
            area->PlanValid = 0;
            area->RouteValid = 0;
        }
    }
    DebugLog(SJ("Info:エンド"));
}

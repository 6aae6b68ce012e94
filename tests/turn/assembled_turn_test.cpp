// A turn of the demo campaign through the game's own wiring (InstallGameParts, the
// real Info phase, computer planning, battles and Move phase), without the scenes:
// an order is carried out, a wreck is removed, morale is worn and restored by the
// rule's amounts, the cold wave decays, and a demolished airfield's aircraft go.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "app/game_parts.h"
#include "combat/move_orders.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "tests/support/game_folder.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_ops.h"

namespace {

TButai* UnitWithId(const TWorld& world, int32_t id) {
    for (TButai* unit : world.AllButai)
        if (unit->Id == id) return unit;
    return nullptr;
}

// No neighbour of the area belongs to a camp that is not allied with its owner.
bool Interior(const TWorld& world, const TArea& area) {
    for (int k = 0; k < UsedNeighbourCount(*area.Rec); ++k) {
        const TArea* next = world.AreaAt(area.Rec->NeighbourIndex[k]);
        if (next == nullptr || next->Owner == nullptr ||
            !IsAllied(CampRelation(*next->Owner, *area.Owner)))
            return false;
    }
    return true;
}

bool IsLand(const TButai& unit) {
    return unit.Arms != nullptr && unit.Arms->Category == kCategoryLand;
}

TEST(AssembledTurn, OrdersWrecksMoraleColdWaveAndCapacity) {
    if (!TDemoGameFolder::Available()) GTEST_SKIP() << "no demo content built";
    SetErrorLogFile("");
    THeadlessPlatform platform;
    SetPlatform(&platform);
    const TDemoGameFolder folder("assembled");
    TStartOptions options;
    options.GameDir = folder.String();
    InstallGameParts(options);
    TSlgPhaseWork& work = SlgPhaseWork();
    work.CreateScene = nullptr;  // every event point passes at once
    AutoPlay = true;
    ScriptVars.fill(0);

    struct TPlan {
        int32_t mover = -1, wreck = -1, resting = -1, worn = -1;
        int32_t worn_from = 0;
        int worn_loss = 0;
        int target = -1;
        std::vector<int32_t> grounded;  // aircraft of the demolished airfield
        bool done = false;
    } plan;
    struct TSeen {
        bool taken = false;
        int mover_area = -1;
        bool wreck_gone = false;
        int32_t resting_morale = -1, worn_morale = -1;
        int32_t cold_wave = -1;
        int grounded_left = -1;
    } seen;

    // After the computer's operations, before the Faction phase: the test's own
    // orders and conditions.
    const auto operations = work.ComputerOperations;
    work.ComputerOperations = [&](TSLGMode& slg) {
        operations(slg);
        if (plan.done || ScriptVars[kVarTurn] != 1) return;
        plan.done = true;
        TWorld& world = slg.World;
        for (TButai* unit : world.AllButai) {
            if (unit->Area == nullptr || unit->Camp == nullptr || !IsLand(*unit)) continue;
            if (unit->State != kStateStandby || unit->DestArea != -1) continue;
            if (HasHostile(*unit->Area, *unit->Camp)) continue;
            const TArea& here = *unit->Area;
            if (!IsAllied(CampRelation(*unit->Camp, *here.Owner))) continue;
            if (plan.mover < 0) {
                // To an area of the same owner next door, by land.
                for (int k = 0; k < UsedNeighbourCount(*here.Rec) && plan.target < 0; ++k) {
                    const TArea* next = world.AreaAt(here.Rec->NeighbourIndex[k]);
                    if (next != nullptr && next->Owner == here.Owner && !IsSeaArea(*next) &&
                        !HasHostile(*next, *unit->Camp))
                        plan.target = next->Index;
                }
                if (plan.target >= 0) {
                    ReserveMove(*unit, plan.target, 0, kMoveGo);
                    if (unit->DestArea == plan.target)
                        plan.mover = unit->Id;
                    else
                        plan.target = -1;
                }
                continue;
            }
            if (plan.wreck < 0) {
                unit->Strength = 0;
                unit->GarrisonArea = -1;
                plan.wreck = unit->Id;
            } else if (plan.resting < 0 && Interior(world, here)) {
                unit->Morale = 40;
                plan.resting = unit->Id;
            }
        }
        // A unit under repair (so it attacks nobody) in a hostile camp's area.
        for (TButai* unit : world.AllButai) {
            if (plan.worn >= 0) break;
            if (unit->Camp == nullptr || unit->Camp->Index < 3 || !IsLand(*unit) ||
                unit->Strength == 0 || unit->Id == plan.wreck || unit->Id == plan.mover)
                continue;
            for (int a = kTheatreFirstArea; a < AreaCount && plan.worn < 0; ++a) {
                TArea* area = world.AreaAt(a);
                if (area == nullptr || area->Owner == nullptr || area->Owner->Index < 3) continue;
                const int r = CampRelation(*unit->Camp, *area->Owner);
                if (!IsHostile(r)) continue;
                SetBase(*unit, area->Slots[0]);
                ClearOrders(*unit);
                unit->State = kStateModifying;
                unit->Morale = 50;
                plan.worn = unit->Id;
                plan.worn_from = 50;
                plan.worn_loss = (r & kRelationMajorInvolved) != 0 ? 2 : 5;
            }
        }
        // A theatre airfield with aircraft at slot 0 is demolished.
        for (int a = kTheatreFirstArea; a < AreaCount && plan.grounded.empty(); ++a) {
            TArea* area = world.AreaAt(a);
            if (area == nullptr || area->Slots[0] == nullptr) continue;
            // One airfield, so that its demolition leaves no room for aircraft.
            TInst* airfield = nullptr;
            int airfields = 0;
            for (TInst* inst : area->Slots) {
                if (inst != nullptr && (inst->Rec.InstFlags & kInstFlagAirfield) != 0) {
                    airfield = inst;
                    ++airfields;
                }
            }
            if (airfields != 1) continue;
            std::vector<int32_t> aircraft;
            for (const TButai* unit : area->Slots[0]->Units)
                if (unit->Arms != nullptr && unit->Arms->Category == kCategoryAir &&
                    unit->Carrier == nullptr && unit->DestArea == -1)
                    aircraft.push_back(unit->Id);
            if (aircraft.empty()) continue;
            for (int32_t id : aircraft) UnitWithId(world, id)->State = kStateModifying;
            StartConstruction(*airfield, 1);
            plan.grounded = aircraft;
        }
        ColdWave = 2;
    };
    // Event point 6 comes right after the Move phase: look at what it left.
    const auto messages = work.TakeScriptMessages;
    work.TakeScriptMessages = [&]() {
        auto* slg = dynamic_cast<TSLGMode*>(MainForm->SLGMode);
        if (!seen.taken && plan.done && slg != nullptr && ScriptVars[kVarEventPoint] == 6) {
            seen.taken = true;
            const TWorld& world = slg->World;
            if (const TButai* mover = UnitWithId(world, plan.mover))
                seen.mover_area = mover->Area != nullptr ? mover->Area->Index : -1;
            seen.wreck_gone = UnitWithId(world, plan.wreck) == nullptr;
            if (const TButai* u = UnitWithId(world, plan.resting)) seen.resting_morale = u->Morale;
            if (const TButai* u = UnitWithId(world, plan.worn)) seen.worn_morale = u->Morale;
            seen.cold_wave = ColdWave;
            seen.grounded_left = 0;
            for (int32_t id : plan.grounded) seen.grounded_left += UnitWithId(world, id) != nullptr;
        }
        return messages ? messages() : std::vector<std::string>{};
    };
    {
        TMainForm form(options);
        form.SelectedHead = 0;
        form.NewGameSeed = 77;
        form.RootMode->State = 5;
        platform.SetCapsLock(true);  // the report and message dialogs page on
        for (int i = 0; i < 20000 && !seen.taken; ++i) {
            form.Iterate();
            platform.Advance(20);
        }
    }
    ASSERT_TRUE(plan.done);
    ASSERT_TRUE(seen.taken);
    ASSERT_GE(plan.mover, 0);
    EXPECT_EQ(seen.mover_area, plan.target) << "the order was carried out";
    EXPECT_TRUE(seen.wreck_gone) << "the wreck was removed";
    // Friendly ground without enemies: + (100 - 40) / 2 + 5.
    EXPECT_EQ(seen.resting_morale, 40 + 30 + 5);
    ASSERT_GE(plan.worn, 0);
    EXPECT_EQ(seen.worn_morale, plan.worn_from - plan.worn_loss);
    EXPECT_EQ(seen.cold_wave, 1) << "the cold wave decays by one";
    ASSERT_FALSE(plan.grounded.empty());
    EXPECT_EQ(seen.grounded_left, 0) << "no airfield is left for the aircraft";
    AutoPlay = false;
    SlgPhaseWork() = TSlgPhaseWork{};
    SetPlatform(nullptr);
}

}  // namespace

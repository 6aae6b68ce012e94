/*
 * Runs the information phase on the small fixture world and compares what a pass leaves in the
 * records with fixed figures: income, the countdowns of production, modification and development,
 * cleared marks, visibility, weather and report lines. The tests write straight into the shared
 * tables, with most records found by name, and then call RunPhase, which also returns the
 * messages. Because those tables and the script variables are global and the phase changes them in
 * place, tests with several cases call SetUp again before each one.
 */
#include "turn/info_phase.h"

#include <gtest/gtest.h>

#include "dialogs/dialog_lines.h"
#include "media/random.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "tests/support/turn_fixture.h"
#include "turn/camp_stats.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

using TInfoPhaseTest = TTurnTest;
using Lines = std::vector<std::string>;

struct TIncomeCase {
    const char* what;
    int blueCityHpPercent;  // every installation of BlueCity at this share of MaxHP
    bool factoryRuined;
    int funds, research, materials;
};

TEST_F(TInfoPhaseTest, PlayerIncomeFollowsIntegrityAndShowsThreeFigures) {
    // In the last row half of 65, 5 and 55 is 32.5, 2.5 and 27.5, and the fractions are dropped.
    const TIncomeCase cases[] = {
        // The capital seat yields 10 more materials than its type.
        {"intact", 100, false, 65, 5, 55},
        // 800 of 900 HP: 88 %, and the ruined factory pays nothing.
        {"factory ruined", 100, true, 48, 4, 30},
        {"half", 50, false, 32, 2, 27},
    };
    for (const TIncomeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int j = 0; j < 4; ++j) {
            TInstRec& r = Slot("BlueCity", j).Rec;
            r.HP = r.MaxHP * c.blueCityHpPercent / 100;
        }
        if (c.factoryRuined) Slot("BlueCity", 3).Rec.HP = 0;
        const TCampRec before = *PlayerCamp->Rec;
        RunPhase();
        EXPECT_EQ(PlayerCamp->Rec->Funds - before.Funds, c.funds);
        EXPECT_EQ(PlayerCamp->Rec->Research - before.Research, c.research);
        EXPECT_EQ(PlayerCamp->Rec->Materials - before.Materials, c.materials);
        char expected[3][16];
        // The dialog lines are compared with their padding: 65 has to appear with four spaces
        // before it.
        std::snprintf(expected[0], 16, "%6d", c.funds);
        std::snprintf(expected[1], 16, "%6d", c.research);
        std::snprintf(expected[2], 16, "%6d", c.materials);
        EXPECT_EQ(DialogLines.Lines(), (Lines{expected[0], expected[1], expected[2]}));
    }
}

TEST_F(TInfoPhaseTest, HardLevelRaisesComputerIncomeAndClearsDebts) {
    ScriptVars[1029] = 1;
    TCampRec& red = *Camp("Red").Rec;
    // Red earns 90, which turns these 100 into 190; one turn's 60 materials cannot cover a debt of
    // 500.
    red.Funds = 100;
    red.Materials = -500;
    red.Research = 0;
    const int32_t blueFunds = PlayerCamp->Rec->Funds;
    RunPhase();
    // City 50 and works 10 funds at factor 1.5: 75 + 15.
    EXPECT_EQ(red.Funds, 190);
    EXPECT_EQ(red.Materials, 0);                        // -500 + 60 is a debt, which is dropped
    EXPECT_EQ(red.Research, 7);                         // round(750) div 100
    EXPECT_EQ(PlayerCamp->Rec->Funds - blueFunds, 65);  // the player keeps factor 1
}

TEST_F(TInfoPhaseTest, ProductionBonusIsThePlayersShareOfTheAreasInPlay) {
    // The word of camp 3, the player's, counts its areas: 50 of 113 is 44.2 %, and with the second
    // argument false there is no bonus at all.
    ScriptVars[1050 + 3] = 50;
    EXPECT_EQ(ProductionBonus(*PlayerCamp, false), 0);
    EXPECT_EQ(ProductionBonus(*PlayerCamp, true), 44);  // 44.2
    ScriptVars[1050 + 3] = 113;
    EXPECT_EQ(ProductionBonus(*PlayerCamp, true), 100);
}

struct TProductionCase {
    const char* unit;
    bool fullBonus;
    int turnsLeft;
    int expectLeft;
    int expectState;
};

TEST_F(TInfoPhaseTest, ProductionCountsDownWithTheBonusStepForComputerCamps) {
    // Red's regular step comes first and the bonus step after it: 3 goes to 2 and then to 1, while
    // 2 goes to 1 and stays there, so the bonus step never completes a unit by itself.
    const TProductionCase cases[] = {
        {"1st Tanks", false, 2, 1, kStateProducing},
        {"1st Tanks", false, 1, 0, kStateStandby},
        {"1st Tanks", true, 3, 2, kStateProducing},  // no bonus step for the player
        {"Red Guard", true, 3, 1, kStateProducing},
        {"Red Guard", true, 2, 1, kStateProducing},  // the bonus step needs more than 1
        {"Red Guard", true, 1, 0, kStateStandby},
        {"Red Guard", false, 2, 1, kStateProducing},
    };
    for (const TProductionCase& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.turnsLeft));
        SetUp();
        if (c.fullBonus) {
            ScriptVars[1029] = 1;
            ScriptVars[1050 + 3] = 113;
        }
        TButai& unit = Unit(c.unit);
        unit.State = kStateProducing;
        unit.TurnsLeft = c.turnsLeft;
        RunPhase();
        EXPECT_EQ(unit.TurnsLeft, c.expectLeft);
        EXPECT_EQ(unit.State, c.expectState);
    }
}

// A ruined base freezes the countdown without cancelling it; losing the unit is left to
// DestroyLostProduction in the maintenance pass.
TEST_F(TInfoPhaseTest, ProductionStopsWhileTheBaseIsRuined) {
    TButai& unit = Unit("1st Tanks");
    unit.State = kStateProducing;
    unit.TurnsLeft = 1;
    unit.Base->Rec.HP = 0;
    RunPhase();
    EXPECT_EQ(unit.State, kStateProducing);
    EXPECT_EQ(unit.TurnsLeft, 1);
}

TEST_F(TInfoPhaseTest, CompletedUnitMovesToTheSeatOfItsArea) {
    TButai& wing = Unit("1st Wing");
    ASSERT_EQ(wing.SlotIndex, 2);
    wing.State = kStateProducing;
    wing.TurnsLeft = 1;
    RunPhase();
    EXPECT_EQ(wing.State, kStateStandby);
    EXPECT_EQ(wing.Base, &Slot("BlueCity", 0));
    // Unit and installation refer to each other, so the base, the slot index and both unit lists
    // have to change together.
    EXPECT_EQ(wing.SlotIndex, 0);
    EXPECT_FALSE(Slot("BlueCity", 2).HasUnit(&wing));
    EXPECT_TRUE(Slot("BlueCity", 0).HasUnit(&wing));
}

TEST_F(TInfoPhaseTest, ModificationTakesTheNewArmsButKeepsTheOldMaximum) {
    TButai& unit = Unit("Red Guard");
    const int tank = FindArms("Tank");
    unit.State = kStateModifying;
    unit.TargetArms = tank;
    unit.TurnsLeft = 1;
    // The strength is below the maximum, so a refill on completion would show.
    unit.MaxStrength = 7;
    unit.Strength = 5;
    RunPhase();
    EXPECT_EQ(unit.State, kStateStandby);
    EXPECT_EQ(unit.Arms, &ArmsTable[static_cast<size_t>(tank)]);
    EXPECT_EQ(unit.ArmsIndex, tank);
    EXPECT_EQ(unit.MaxStrength, 7);
    EXPECT_EQ(unit.Strength, 5);
}

TEST_F(TInfoPhaseTest, ModificationToAMissingRowKeepsTheArms) {
    TButai& unit = Unit("Red Guard");
    // The modification still ends on time; with no row to switch to, the unit keeps its old
    // pointer into the table.
    TArmsRec* old = unit.Arms;
    unit.State = kStateModifying;
    unit.TargetArms = 480;
    unit.TurnsLeft = 1;
    RunPhase();
    EXPECT_EQ(unit.Arms, old);
    EXPECT_EQ(unit.State, kStateStandby);
}

// A development state of 2 means in progress and 1 finished; the area and slot name the
// installation that does the work.
struct TDevelopmentCase {
    const char* arms;
    const char* developer;
    const char* area;
    int slot;
    int devLeft;
    bool labRuined;
    int expectState;
    int expectLeft;
    Lines expectMessages;
};

TEST_F(TInfoPhaseTest, DevelopmentCompletesWithTheMessageOfItsDeveloper) {
    // The countdown reaches 0 in the same pass that brings the message. A ruined installation
    // leaves both state and count as they were.
    const TDevelopmentCase cases[] = {
        // The player's own development shows the name with spaces and slashes.
        {"Tank", "Blue", "BlueCity", 3, 1, false, 1, 0, {"Tank 1/2の開発が完了しました"}},
        {"Tank", "Blue", "BlueCity", 3, 2, false, 2, 1, {}},
        {"Tank", "Blue", "BlueCity", 3, 1, true, 2, 1, {}},
        // Developed elsewhere: a message only when the player may produce it.
        {"Tank", "Red", "RedCity", 1, 1, false, 1, 0, {"RedからTank_1%2の提供を受けました"}},
        {"Red Tank", "Red", "RedCity", 1, 1, false, 1, 0, {}},
    };
    for (const TDevelopmentCase& c : cases) {
        SCOPED_TRACE(std::string(c.arms) + " by " + c.developer);
        SetUp();
        TArmsRec& arms = Arms(c.arms);
        // The underscore and the percent sign show which form of the name a message uses: "Tank
        // 1/2" for the player's own work and the stored "Tank_1%2" for a delivery.
        arms.ShortName.Set("Tank_1%2");
        arms.DeveloperName.Set(c.developer);
        arms.DevState = 2;
        arms.DevArea = Area(c.area).Index;
        arms.DevSlot = c.slot;
        arms.DevLeft = c.devLeft;
        if (c.labRuined) Slot(c.area, c.slot).Rec.HP = 0;
        EXPECT_EQ(Utf8Lines(RunPhase()), c.expectMessages);
        EXPECT_EQ(arms.DevState, c.expectState);
        EXPECT_EQ(arms.DevLeft, c.expectLeft);
    }
}

TEST_F(TInfoPhaseTest, ShermanDevelopmentAlsoReleasesItsBritishVersion) {
    TArmsRec& tank = Arms("Tank");
    TArmsRec& rifles = Arms("Rifles");
    // One name is in half-width and the other in full-width katakana, so the release cannot rest
    // on equal spelling.
    tank.Name.Set(SJ("M4A1_ｼｬｰﾏﾝ中戦車"));
    rifles.Name.Set(SJ("シャーマンMk.2"));
    NoteWorldNamesChanged();
    rifles.DevState = 0;
    tank.DeveloperName.Set("Blue");
    tank.DevState = 2;
    tank.DevArea = Area("BlueCity").Index;
    tank.DevSlot = 3;
    tank.DevLeft = 1;
    RunPhase();
    EXPECT_EQ(tank.DevState, 1);
    EXPECT_EQ(rifles.DevState, 1);
}

TEST_F(TInfoPhaseTest, FinishedActivitiesAreCleared) {
    const int tank = FindArms("Tank");
    TArmsRec& arms = ArmsTable[static_cast<size_t>(tank)];
    arms.DevState = 2;
    arms.DeveloperName.Set("Blue");
    arms.DevArea = Area("BlueCity").Index;
    arms.DevSlot = 3;
    arms.DevLeft = 1;
    // An activity of this kind is the base code plus the arms index, so the phase can find the row
    // and see whether it is still being developed.
    Slot("BlueCity", 3).Rec.Activity = kActivityDeveloping + tank;
    Slot("RedCity", 1).Rec.Activity = kActivityDeveloping + FindArms("Red Tank");
    Arms("Red Tank").DevState = 2;
    Arms("Red Tank").DevArea = -1;  // not progressing
    Slot("BlueCity", 2).Units.clear();
    Slot("BlueCity", 2).Rec.Activity = kActivityProducing;
    ASSERT_FALSE(Slot("BlueCity", 0).Units.empty());
    // This mark stays because units stand here, while slot 2 was emptied and loses the same mark.
    Slot("BlueCity", 0).Rec.Activity = kActivityProducing;
    RunPhase();
    EXPECT_EQ(Slot("BlueCity", 3).Rec.Activity, 0);
    EXPECT_EQ(Slot("RedCity", 1).Rec.Activity, kActivityDeveloping + FindArms("Red Tank"));
    EXPECT_EQ(Slot("BlueCity", 2).Rec.Activity, 0);
    EXPECT_EQ(Slot("BlueCity", 0).Rec.Activity, kActivityProducing);
}

TEST_F(TInfoPhaseTest, PlayerNeighboursBecomeVisible) {
    // Hiding everything first makes the neighbours' 1 the work of the phase; Field borders no area
    // of the player and stays hidden.
    for (int a = 0; a < AreaCount; ++a) AreaTable[static_cast<size_t>(a)].Visible = 0;
    RunPhase();
    EXPECT_EQ(Area("RedCity").Rec->Visible, 1);
    EXPECT_EQ(Area("BlueSea").Rec->Visible, 1);
    EXPECT_EQ(Area("Field").Rec->Visible, 0);
}

TEST_F(TInfoPhaseTest, MessagesComeInPhaseOrderAndRouteFlagsAreCleared) {
    ScriptVars[1001] = 30;  // 21 December
    ColdWave = 1;
    TInstRec& works = Slot("BlueCity", 3).Rec;
    // Slot 3 finishes a building and a development in the same pass; the building is reported
    // first and the cold wave last.
    works.BuildTarget = FindInstType("BigFactory");
    works.BuildLeft = 1;
    TArmsRec& tank = Arms("Tank");
    tank.DeveloperName.Set("Blue");
    tank.DevState = 2;
    tank.DevArea = Area("BlueCity").Index;
    tank.DevSlot = 3;
    tank.DevLeft = 1;
    Area("RedCity").PlanValid = 1;
    Area("RedCity").RouteValid = 1;
    EXPECT_EQ(Utf8Lines(RunPhase()),
              (Lines{"BlueCityにBigFactoryが完成しました", "Tankの開発が完了しました",
                     "寒波のため作戦行動に影響が出ています"}));
    EXPECT_EQ(Area("RedCity").PlanValid, 0);
    EXPECT_EQ(Area("RedCity").RouteValid, 0);
}

TEST_F(TInfoPhaseTest, SameSeedSameTurn) {
    for (TArea* area : {&Area("BlueCity"), &Area("RedCity"), &Area("Isle")}) area->Rec->Climate = 1;
    SetRandomSeed(99);
    RunPhase();
    std::vector<int32_t> first;
    for (int a = 0; a < AreaCount; ++a) first.push_back(AreaTable[static_cast<size_t>(a)].Weather);
    // The seed is compared too: a different count of random draws would show there even with equal
    // weather.
    const uint32_t seedAfter = RandomSeed();

    SetUp();
    for (TArea* area : {&Area("BlueCity"), &Area("RedCity"), &Area("Isle")}) area->Rec->Climate = 1;
    SetRandomSeed(99);
    RunPhase();
    std::vector<int32_t> second;
    for (int a = 0; a < AreaCount; ++a) second.push_back(AreaTable[static_cast<size_t>(a)].Weather);
    EXPECT_EQ(first, second);
    EXPECT_EQ(RandomSeed(), seedAfter);
}

}  // namespace

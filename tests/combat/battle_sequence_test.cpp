// The battles of the Faction phase on a small world built in code, with a host that
// answers every dialog and scene at once: land attacks won and lost, a sea battle,
// an air attack on an installation, attacks called off, the battle scenes' values and
// the watchdog.
#include "combat/battle_sequence.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "combat/combat_round.h"
#include "combat/move_orders.h"
#include "media/log.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "tests/support/combat_world.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_commands.h"

namespace {

// Runs the battles of a turn on a small world, with host functions that stand in for dialogs,
// scenes and fights and answer at once. A test gives orders, calls RunBattles, and then checks the
// units, the areas and what the host recorded. The sequence and the host share two fields: the
// host writes `step` to say where to go on and sets `posted` to ask for another step, and
// RunBattles keeps stepping while something was posted. Scenes, confirmations and fights are
// recorded as they happen, so their number and order can be checked afterwards.
struct TBattleSeen {
    int32_t Point, Area, Attacker, Defender, Kind;
};

class BattleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number keeps test processes running at the same time from sharing one log.
        log_path_ = (std::filesystem::temp_directory_path() /
                     ("tarvex-battles-" + std::to_string(::getpid()) + ".log"))
                        .string();
        // A file left by an earlier run would otherwise show up in Errors().
        std::filesystem::remove(log_path_);
        SetErrorLogFile(log_path_);
        // The script variables are global and the battles write into them, so each test starts
        // from zeros.
        ScriptVars.fill(0);
        w.AddCamp("Reserve", 0);
        w.AddCamp("Neutral", 0);
        w.AddCamp("Outsider", 0);
        red = &w.AddCamp("Red", 1);
        blue = &w.AddCamp("Blue", 2);
        grey = &w.AddCamp("Grey", 0, 1);
        home = &w.AddArea("Home", *red);
        front = &w.AddArea("Front", *blue);
        // Both sea areas belong to neither Red nor Blue, so a sea battle there is decided by the
        // units present and not by who owns the area.
        sea = &w.AddArea("Sea", *w.World.CampAt(1), "海");
        coast = &w.AddArea("Coast", *w.World.CampAt(1), "海");
        // The orders given through Order each cross a single link: Home to Front, or Coast to Sea.
        w.LinkBoth(*home, *front);
        w.LinkBoth(*home, *sea);
        w.LinkBoth(*coast, *sea);
        w.SetInst(*front, 1, "Factory", 0, 0, 100).Rec.InstClass = 1;
        // The values are lopsided on purpose: a tank attacks with 200 against a defence of 1,
        // rifles with 1 against 50. The winner is then settled whatever the rolls, helped in some
        // tests by a Strength of 1.
        tank = &w.AddArms("Tank", kCategoryLand, 8, 10);
        tank->Attack[1] = 200;
        tank->Attack[2] = 50;
        tank->Defense = 50;
        tank->Mobility = 30;
        rifles = &w.AddArms("Rifles", kCategoryLand, kKindInfantry, 10);
        rifles->Attack[1] = 1;
        rifles->Defense = 1;
        rifles->Mobility = 1;
        ship = &w.AddArms("Cruiser", kCategorySea, 18, 10);
        ship->Attack[3] = 500;
        ship->Defense = 40;
        ship->Mobility = 20;
        bomber = &w.AddArms("Bomber", kCategoryAir, 3, 10);
        bomber->Attack[2] = 300;
        bomber->Mobility = 20;
        info.Attackers.clear();
        host.PostStep = [this] { posted = true; };
        host.RunBattleEvents = [this](int32_t point) {
            // Recorded before the hook below runs, so a hook that sees one entry knows it is in
            // the first scene.
            seen.push_back({ScriptVars[1002], ScriptVars[1012], ScriptVars[1015], ScriptVars[1016],
                            ScriptVars[1019]});
            if (before_battle && point == kEventBeforeBattle) before_battle();
            // The scene's return, as the strategy mode turns it into the next step.
            step = point == kEventBeforeBattle ? kStepDecide : kStepAfterBattle;
            posted = true;
        };
        // Unlike the scenes and the fight, a confirmation leaves `step` alone; it just lets the
        // sequence carry on.
        host.Confirm = [this](const std::vector<std::string>& lines, int32_t context) {
            confirmations.push_back({context, lines});
            posted = true;
        };
        host.FightBattle = [this](TCombatInfo& battle, bool shown) {
            ++battles;
            last_shown = shown;
            fought_area = battle.Area;
            fought_domain = battle.DefDomain;
            // Reports the battle as over without touching any unit, which is what the watchdog
            // test needs.
            if (!fight_for_real) {
                step = kStepAfterEvent;
                posted = true;
                return;
            }
            TCombatRound round(battle, shown);
            // The round must be set up before either form of the fight is run.
            round.SetupRound();
            if (shown) {
                round.FightShown(false);
            } else {
                round.FightAutomatic();
            }
            step = kStepAfterEvent;
            posted = true;
        };
        // Does not set `posted`, so the loop in RunBattles runs out once the sequence is done.
        host.Finished = [this] { ++finished; };
    }
    void TearDown() override {
        // Logging is turned off before the file is deleted, so that nothing later writes to it.
        SetErrorLogFile("");
        std::filesystem::remove(log_path_);
    }

    // Orders `unit` to slot `slot` of `target` the way the Command phase does.
    void Order(TButai& unit, TArea& target, int slot = 0) {
        ReserveMove(unit, target.Index, slot, kMoveGo | kMoveReturn);
    }
    // The Faction phase's battles, every posted step run at once.
    void RunBattles() {
        // A new sequence is built on each call, while the fixture's counters carry over. A test
        // that runs two turns therefore sees totals.
        TBattleSequence sequence(w.World, info, step, host);
        sequence.BuildConflictList();
        for (int guard = 0; posted && guard < 100000; ++guard) {
            // Cleared before the step, because the host answers inside Step; clearing it
            // afterwards would lose that answer and end the phase early.
            posted = false;
            sequence.Step();
        }
    }
    // Returns an empty string when nothing was logged and the file does not exist.
    std::string Errors() {
        std::ifstream in(log_path_, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    TCombatWorld w;
    TCamp *red = nullptr, *blue = nullptr, *grey = nullptr;
    TArea *home = nullptr, *front = nullptr, *sea = nullptr, *coast = nullptr;
    TArmsRec *tank = nullptr, *rifles = nullptr, *ship = nullptr, *bomber = nullptr;
    TCombatInfo info;
    int32_t step = 0;
    TBattleHost host;
    bool posted = false;
    bool fight_for_real = true;
    // Runs inside the scene before a battle, where a campaign script could change the world.
    std::function<void()> before_battle;
    std::vector<TBattleSeen> seen;
    // The context code of each confirmation with the lines it showed.
    std::vector<std::pair<int32_t, std::vector<std::string>>> confirmations;
    int battles = 0, finished = 0;
    bool last_shown = false;
    const TArea* fought_area = nullptr;
    int fought_domain = -1;

  private:
    std::string log_path_;
};

TEST_F(BattleTest, LandAttackWonMovesTheAttackerIn) {
    TButai& attacker = w.AddUnit(*home, 0, *tank, red);
    TButai& defender = w.AddUnit(*front, 0, *rifles, blue);
    defender.Strength = 1;
    Order(attacker, *front);
    RunBattles();
    EXPECT_EQ(battles, 1);
    EXPECT_FALSE(last_shown) << "two computer camps: the automatic form";
    EXPECT_EQ(fought_area, front);
    EXPECT_EQ(defender.Strength, 0);
    EXPECT_EQ(attacker.Area, front) << "the winner completes its move";
    EXPECT_EQ(finished, 1);
    // The scenes before and after, with the battle's values at #950 + n.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Point, kEventBeforeBattle);
    EXPECT_EQ(seen[1].Point, kEventAfterBattle);
    EXPECT_EQ(seen[0].Area, front->Index);
    EXPECT_EQ(seen[0].Attacker, red->Index);
    EXPECT_EQ(seen[0].Defender, blue->Index);
    EXPECT_EQ(seen[0].Kind, 1);  // a land attack
    // The area owner words #0..#199 are untouched by the battle values.
    EXPECT_EQ(ScriptVars[front->Index], blue->Index);
}

TEST_F(BattleTest, LandAttackLostLeavesTheDefenderStanding) {
    TButai& attacker = w.AddUnit(*home, 0, *rifles, red);
    attacker.Strength = 1;
    TButai& defender = w.AddUnit(*front, 0, *tank, blue);
    Order(attacker, *front);
    RunBattles();
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(attacker.Strength, 0);
    EXPECT_GT(defender.Strength, 0);
    EXPECT_EQ(front->Owner, blue);
}

TEST_F(BattleTest, SeaBattleIsFoughtAtSea) {
    TButai& attacker = w.AddUnit(*coast, 0, *ship, red);
    TButai& defender = w.AddUnit(*sea, 0, *ship, blue);
    Order(attacker, *sea);
    RunBattles();
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(fought_area, sea);
    EXPECT_EQ(fought_domain, kDomainSea);
    EXPECT_EQ(seen.at(0).Kind, 2);
    // Two fresh cruisers have 10 each, so a total under 20 means that at least one was hit.
    EXPECT_LT(attacker.Strength + defender.Strength, 20) << "shots were fired";
}

TEST_F(BattleTest, AirAttackOnAnUndefendedInstallation) {
    TButai& raider = w.AddUnit(*home, 0, *bomber, red);
    Order(raider, *front, 1);
    const int hp = front->Slots[1]->Rec.HP;
    RunBattles();
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(seen.at(0).Kind, 4);
    // Slots 0 and 1 start at 100 each. The sum is compared with 200 because the bombs may fall on
    // either of them.
    EXPECT_LT(front->Slots[1]->Rec.HP + front->Slots[0]->Rec.HP, hp + 100)
        << "the bombs hit an installation";
}

TEST_F(BattleTest, PlayersAttackOnANonBelligerentIsCalledOffWithTwoMessages) {
    PlayerCamp = red;
    red->Rec->PeaceMask = 1;  // at peace with Grey
    SetOwner(*front, grey);
    TButai& attacker = w.AddUnit(*home, 0, *tank, red);
    w.AddUnit(*front, 0, *rifles, grey);
    // The move rules refuse such an order; a script's order gets through.
    attacker.DestArea = attacker.Route[0] = front->Index;
    attacker.DestSlot = 0;
    RunBattles();
    EXPECT_EQ(battles, 0);
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0].first, kConfirmCalledOff);
    ASSERT_EQ(confirmations[0].second.size(), 2u);
    // The first line names the area and says that a country with a neutrality pact is there; the
    // second says that the operation is called off.
    EXPECT_EQ(confirmations[0].second[0], "Front" + SJ("には中立条約国がいます"));
    EXPECT_EQ(confirmations[0].second[1], SJ("作戦を中止します"));
    EXPECT_EQ(attacker.Area, home);
}

TEST_F(BattleTest, BannedInTheScriptBeforeTheBattleCallsItOff) {
    TButai& attacker = w.AddUnit(*home, 0, *tank, red);
    w.AddUnit(*front, 0, *rifles, blue);
    Order(attacker, *front);
    TWorldCommandContext context;
    context.World = &w.World;
    // Points the command at the attackers of the battle in progress, so that BANNED can cancel
    // their orders from inside the scene.
    context.BattleAttackers = &info.Attackers;
    before_battle = [&] {
        TScriptLine line;
        SplitLine("BANNED", line);
        RunWorldCommand(context, line);
    };
    RunBattles();
    EXPECT_EQ(battles, 0);
    EXPECT_EQ(attacker.DestArea, -1);
    EXPECT_EQ(attacker.Area, home);
    ASSERT_EQ(seen.size(), 2u) << "the after-battle scene still runs";
}

TEST_F(BattleTest, AUnitRemovedByTheBattleSceneIsForgotten) {
    TButai& attacker = w.AddUnit(*home, 0, *tank, red);
    TButai& second = w.AddUnit(*home, 0, *tank, red);
    w.AddUnit(*front, 0, *rifles, blue);
    Order(attacker, *front);
    Order(second, *front);
    before_battle = [&] {
        // The size check limits the removal to the first scene; a later one would pass a unit that
        // is already gone.
        if (seen.size() == 1) RemoveUnit(&attacker);  // as DELBUTAI would
    };
    RunBattles();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(battles, 1) << "the other attacker still fights";
    EXPECT_EQ(second.Area, front);
}

TEST_F(BattleTest, PlayersOwnAttackIsConfirmedAndShown) {
    PlayerCamp = red;
    TButai& attacker = w.AddUnit(*home, 0, *tank, red);
    w.AddUnit(*front, 0, *rifles, blue).Strength = 1;
    Order(attacker, *front);
    RunBattles();
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0].first, kConfirmPlayerAttacks);
    EXPECT_EQ(confirmations[0].second.at(0), "Red" + SJ("軍が"));
    EXPECT_EQ(battles, 1);
    EXPECT_TRUE(last_shown);
    // The attacked camp thinks worse of the attacker.
    EXPECT_EQ(CampTable[blue->Index].Relations[red->Index], 0);
}

TEST_F(BattleTest, UndefendedRuinedAreaIsClaimedWithoutABattle) {
    TButai& attacker = w.AddUnit(*home, 0, *tank, red);
    for (TInst* inst : front->Slots) inst->Rec.HP = 0;
    Order(attacker, *front);
    RunBattles();
    EXPECT_EQ(battles, 0);
    // Moving in and claiming go together here: no defender and no standing installation leave
    // nothing to fight.
    EXPECT_EQ(front->Claimant, red->Index);
    EXPECT_EQ(attacker.Area, front);
}

// The installations fell before the last defender: the defenders are still fought,
// and once they are gone the next attack claims the area.
TEST_F(BattleTest, ARuinedAreaIsFoughtOverWhileUnitsDefendIt) {
    TButai& attacker = w.AddUnit(*home, 0, *tank, red);
    TButai& defender = w.AddUnit(*front, 0, *rifles, blue);
    defender.Strength = 1;
    for (TInst* inst : front->Slots) inst->Rec.HP = 0;
    Order(attacker, *front);
    RunBattles();
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(fought_area, front);
    EXPECT_EQ(defender.Strength, 0);
    EXPECT_EQ(attacker.Area, front) << "the winner moves into the ruins";
    EXPECT_EQ(front->Claimant, -1) << "no claim while the area was defended";

    // The next turn it attacks where it stands, as idle units in foreign areas do.
    RemoveUnit(&defender);
    attacker.DestArea = front->Index;
    attacker.DestSlot = 0;
    attacker.Route[0] = front->Index;
    RunBattles();
    // Still the one battle of the first turn: the second run claimed the ruins without a fight.
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(front->Claimant, red->Index);
}

TEST_F(BattleTest, WatchdogEndsAPhaseThatDoesNotProgress) {
    // A battle dialog that never fights leaves the attacker pending for ever.
    fight_for_real = false;
    TButai& attacker = w.AddUnit(*home, 0, *tank, red);
    w.AddUnit(*front, 0, *rifles, blue);
    Order(attacker, *front);
    RunBattles();
    EXPECT_EQ(finished, 1);
    // The attacker's order stays pending after each empty fight, so the same battle returns until
    // the limit is reached. The phase then ends once, with the order cancelled and a line in the
    // log.
    EXPECT_EQ(battles, TBattleSequence::kMaxBattles);
    EXPECT_EQ(attacker.DestArea, -1) << "the Move phase must not walk it in without a battle";
    EXPECT_NE(Errors().find("Err:battles: more than"), std::string::npos);
}

}  // namespace

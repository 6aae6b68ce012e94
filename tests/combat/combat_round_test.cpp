// The rules of a battle round on chosen numbers: the firing order, the initiative,
// rocket salvos, the shots against ships, installations and the weather, morale in
// both forms, airborne drops, the damage words and the message texts.
#include "combat/combat_round.h"

#include <gtest/gtest.h>

#include <vector>

#include "media/random.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "tests/support/combat_world.h"
#include "world/operations.h"
#include "world/vocabulary.h"

namespace {

// Builds a small world with a land area and a sea area owned by Red, and a battle record, info, in
// which Blue attacks Red. A test makes weapons with Arms(), puts units into the battle with
// Place(), adjusts info and then builds a TCombatRound on it. The round works on info itself, so a
// change to info after construction still counts, and results such as the initiative are read back
// from it. Units must be placed before SetupRound() fills the shot queue.
class RoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order of the camps fixes their indexes: Major gets 1 and Blue gets 3, which the test
        // of the attacked-by bits depends on.
        w.AddCamp("Reserve", 0);
        major = &w.AddCamp("Major", 0);
        w.AddCamp("Major2", 0);
        blue = &w.AddCamp("Blue", 1);
        red = &w.AddCamp("Red", 2);
        field = &w.AddArea("Field", *red);
        sea = &w.AddArea("Sea", *red, "海");
        info.Area = field;
        info.TargetInst = field->Slots[0];
        info.AtkCamp = blue;
        info.DefCamp = red;
    }

    // Gives the weapon middling attack values so that a test only changes what it is about.
    // Attack[2] is left alone, and speed goes to ArmsParam23: 0 still gives one shot a round, a
    // negative value gives none.
    TArmsRec& Arms(const char* name, int category, int kind, int speed = 0) {
        TArmsRec& arms = w.AddArms(name, category, kind);
        arms.ArmsParam23 = speed;
        arms.Attack[0] = arms.Attack[1] = arms.Attack[3] = arms.Attack[4] = 50;
        arms.CanBombard = (kind == 3 || kind == 7 || kind == 11 || kind == 12 || kind == 13 ||
                           kind == 17 || kind == 18 || kind == 19);
        return arms;
    }
    // Creates the unit in slot 0 of the area and enters it in info. Placing a second unit on the
    // same side and place replaces the first in the battle, but the first stays in the area.
    TButai& Place(int side, int place, TArmsRec& arms, TArea* area = nullptr) {
        TButai& unit = w.AddUnit(*(area ? area : field), 0, arms, side == 0 ? blue : red);
        info.PlaceOf(side, place) = &unit;
        unit.Side = side;
        unit.Place = place;
        return unit;
    }
    // A unit stands in the shot queue once for each shot it may fire, so its number of entries is
    // its rate of fire.
    int Count(const TCombatRound& round, const TButai* unit) {
        int n = 0;
        for (const TButai* u : round.ShotQueue()) n += u == unit;
        return n;
    }

    TCombatWorld w;
    TCamp *major, *blue, *red;
    TArea *field, *sea;
    TCombatInfo info;
};

// The expected counts fit one shot plus one more for each full 20 points of speed: 60 gives 4, 20
// gives 2 and 10 gives 1. The negative speed gives no shot at all.
TEST_F(RoundTest, SpeedDecidesHowOftenAUnitFires) {
    TButai& fast = Place(0, 0, Arms("Fast", 0, 8, 60));
    TButai& slow = Place(0, 1, Arms("Slow", 0, 8, 10));
    TButai& stuck = Place(0, 2, Arms("Stuck", 0, 8, -5));
    TButai& mid = Place(1, 0, Arms("Mid", 0, 8, 20));
    TCombatRound round(info, false);
    round.SetupRound();
    EXPECT_EQ(Count(round, &fast), 4);
    EXPECT_EQ(Count(round, &slow), 1);
    EXPECT_EQ(Count(round, &stuck), 0);
    EXPECT_EQ(Count(round, &mid), 2);
    // Passes come one after the other: the last three entries belong to passes 1-3.
    const auto& queue = round.ShotQueue();
    // The first pass holds Fast, Slow and Mid, the second Fast and Mid, and the last two Fast
    // alone: 3 + 2 + 1 + 1 = 7.
    ASSERT_EQ(queue.size(), 7u);
    EXPECT_EQ(queue[5], &fast);
    EXPECT_EQ(queue[6], &fast);
    // SetupRound() itself charges this point, before any shot is fired.
    EXPECT_EQ(fast.Fatigue, 1);
    EXPECT_EQ(info.Initiative, kInitiativeNone);  // land battles have no scouting
}

TEST_F(RoundTest, AirAgainstLandSpeedsUpTheAttackersAndSlowsTheDefenders) {
    // Only the attacker's domain is changed, which makes this air against land. Attackers in the
    // first five places gain 20 speed and the defender's speed is halved, so 45 becomes 65 (4
    // shots) or 22 (2 shots), while the untouched 45 gives 3.
    info.AtkDomain = kDomainAir;
    TButai& plane = Place(0, 0, Arms("Plane", 2, 2, 45));  // 65 with the bonus
    TButai& sixth = Place(0, 5, Arms("Sixth", 2, 2, 45));  // the sixth place is left alone
    TButai& gun = Place(1, 0, Arms("Gun", 0, 11, 45));     // 22
    TButai& rocket = Place(0, 1, Arms("RocketPlane", 2, 1, 90));
    TCombatRound round(info, false);
    round.SetupRound();
    EXPECT_EQ(Count(round, &plane), 4);
    EXPECT_EQ(Count(round, &sixth), 3);
    EXPECT_EQ(Count(round, &gun), 2);
    EXPECT_EQ(Count(round, &rocket), 1);  // speed 0 in the first five places
}

TEST_F(RoundTest, WithoutScoutingTheDefenderTakesTheInitiativeAndFiresFirst) {
    info.AtkDomain = info.DefDomain = kDomainSea;
    info.Area = sea;
    TButai& attacker = Place(0, 0, Arms("Destroyer", 1, 17, 0), sea);
    TButai& defender = Place(1, 0, Arms("Cruiser", 1, 18, 0), sea);
    // The flag true selects the shown form, in which the round queues effects with message texts;
    // false selects the automatic form.
    TCombatRound round(info, true);
    round.SetupRound();
    EXPECT_EQ(info.Initiative, kInitiativeDefender);
    // Both speeds are 0, so each ship has one shot and the order within the pass is decided by the
    // initiative alone.
    ASSERT_EQ(round.ShotQueue().size(), 2u);
    EXPECT_EQ(round.ShotQueue()[0], &defender);
    EXPECT_EQ(round.ShotQueue()[1], &attacker);
    ASSERT_EQ(round.Effects().size(), 1u);
    EXPECT_EQ(round.Effects()[0].Text(), "Red" + SJ("が先制に成功した！"));
}

TEST_F(RoundTest, AttackedByBitsOfCampsFromThreeUp) {
    // Each defending camp has its own script variable, in which bit (attacker index - 3) is set.
    // Blue has index 3, so the expected value is 1 << 0 = 1.
    const int entry = 950 + red->Index;
    ScriptVars[entry] = 0;
    Place(0, 0, Arms("Tank", 0, 8));
    TCombatRound(info, false).SetupRound();
    EXPECT_EQ(ScriptVars[entry], 1 << (blue->Index - 3));
    info.AtkCamp = major;  // index 1: no bit, and no negative shift
    ScriptVars[entry] = 0;
    TCombatRound(info, false).SetupRound();
    EXPECT_EQ(ScriptVars[entry], 0);
}

// Places 0 to 2 are the front row and 3 to 5 the rear row, so a column c is place c in front and 3
// + c behind. The salvo counter picks the column: 3 aims at c = 2, 2 at c = 1 and 1 at c = 0.
TEST_F(RoundTest, RocketSalvosWalkTheColumnsOfTheRearRow) {
    TButai& launcher = Place(0, 0, Arms("Launcher", 0, 13));
    TArmsRec& tank = Arms("Tank", 0, 8);
    TButai* front[3];
    TButai* rear[3];
    for (int c = 0; c < 3; ++c) {
        front[c] = &Place(1, c, tank);
        rear[c] = &Place(1, 3 + c, tank);
    }
    TCombatRound round(info, false);
    // SetupRound() is not run in this test, so the launcher's firing state is set by hand before
    // each ChooseTarget().
    launcher.EarlyFire = 1;
    for (int salvo = 3; salvo >= 1; --salvo) {
        launcher.Salvos = salvo;
        EXPECT_EQ(round.ChooseTarget(launcher).Unit, rear[salvo - 1]) << salvo;
    }
    rear[1]->Strength = 0;  // the rear row lives on, column 2 is empty: no shot
    launcher.Salvos = 2;
    EXPECT_FALSE(round.ChooseTarget(launcher).Any());
    // Salvos is still 2, so the shot moves to the same column of the front row, front[1].
    for (TButai* unit : rear) unit->Strength = 0;  // rear row dead: the front row
    EXPECT_EQ(round.ChooseTarget(launcher).Unit, front[1]);
}

TEST_F(RoundTest, RocketLauncherFiresThreeSalvosInARow) {
    TButai& launcher = Place(0, 0, Arms("Launcher", 0, 13, 0));
    // The speed of -1 keeps the tank out of the queue, so the launcher's single entry is the whole
    // queue.
    Place(1, 3, Arms("Tank", 0, 8, -1));
    TCombatRound round(info, false);
    round.SetupRound();
    ASSERT_EQ(round.ShotQueue().size(), 1u);
    int shots = 0;
    // The launcher has one entry but stays at the front until its salvos are spent, so FireNext()
    // has to be called three times to use that entry up.
    while (!round.ShotQueue().empty() && round.ShotQueue().front() == &launcher) {
        round.FireNext();
        ++shots;
    }
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(launcher.Salvos, 3);            // reset for its next turn of fire
    EXPECT_EQ(launcher.Morale, 100 - 3 * 2);  // fatigue 1: two points a salvo
}

TEST_F(RoundTest, ShipAttacksWithoutTheInitiativeLoseAFifth) {
    info.Area = sea;
    TArmsRec& gunboat = Arms("Gunboat", 1, 18);
    gunboat.Attack[3] = 400;
    gunboat.Mobility = 100;
    TArmsRec& hulk = Arms("Hulk", 1, 21);
    hulk.Mobility = 0;  // cannot dodge: every shot hits
    TButai& firer = Place(0, 0, gunboat, sea);
    TButai& target = Place(1, 0, hulk, sea);
    TCombatRound round(info, false);
    // The seed is set again before the second call, so both calls draw the same random numbers and
    // differ only in the initiative.
    for (uint32_t seed : {1u, 77u, 4242u}) {
        info.Initiative = kInitiativeAttacker;
        SetRandomSeed(seed);
        const int with = round.LossesAgainstShip(firer, target);
        info.Initiative = kInitiativeNone;
        SetRandomSeed(seed);
        const int without = round.LossesAgainstShip(firer, target);
        // The losses must be large, because a pair of zeros would also satisfy the ratio check
        // below. With 360 losses, the call without the initiative should give about 300; the
        // tolerance of 1 covers rounding.
        EXPECT_GT(with, 300);
        EXPECT_NEAR(without, with / 1.2, 1.0) << seed;
    }
}

TEST_F(RoundTest, WeatherCancelsShotsAtShips) {
    info.Area = sea;
    // Keeping the initiative with the attacker leaves the penalty for lacking it out of the
    // results.
    info.Initiative = kInitiativeAttacker;
    struct Case {
        int category, kind, weather, percent;
    };
    // The same weather value acts differently by category: value 1 cancels 30 percent of the shots
    // of category 1 but 10 percent of those of category 2, and the category 0 weapon loses none at
    // value 2.
    const Case cases[] = {
        {1, 18, 0, 0}, {1, 18, 1, 30}, {1, 18, 2, 60}, {1, 18, 4, 60},
        {2, 2, 1, 10}, {2, 2, 3, 25},  {0, 11, 2, 0},
    };
    TArmsRec& hulk = Arms("Hulk", 1, 21);
    TButai& target = Place(1, 0, hulk, sea);
    for (const Case& c : cases) {
        TArmsRec& arms = Arms("Firer", c.category, c.kind);
        arms.Attack[3] = 400;
        arms.Mobility = 100;
        TButai& firer = Place(0, 0, arms, sea);
        sea->Rec->Weather = c.weather;
        TCombatRound round(info, false);
        SetRandomSeed(99);
        constexpr int kShots = 2000;
        int cancelled = 0;
        // A result of 0 is counted as a cancelled shot. The high attack value makes other zeros
        // rare, and the rows that expect 0 percent check this.
        for (int i = 0; i < kShots; ++i) cancelled += round.LossesAgainstShip(firer, target) == 0;
        // With 2000 shots the standard deviation is at most about 1.1 points, so 3.5 allows for
        // chance but still separates 10, 25, 30 and 60 percent.
        EXPECT_NEAR(cancelled * 100.0 / kShots, c.percent, 3.5)
            << "category " << c.category << " weather " << c.weather;
    }
}

TEST_F(RoundTest, MissileIsUsedUpEvenWithoutDamage) {
    info.AtkDomain = kDomainMissile;
    TArmsRec& arms = Arms("Missile", 3, 7);
    // Arms() does not set this value, so it is set to 0 here; the target then keeps its full 100
    // HP and the missile's end cannot come from a successful hit.
    arms.Attack[2] = 0;
    TButai& missile = Place(0, 0, arms);
    TCombatRound round(info, false);
    round.FightAutomatic();
    EXPECT_EQ(missile.Strength, 0);
    EXPECT_EQ(field->Slots[0]->Rec.HP, 100);
}

// The shooter fires once at fatigue 1, which costs two points of morale, 100 to 98. The target
// never fires, so it loses strength but no morale.
TEST_F(RoundTest, AutomaticFormMoraleFallsOnlyThroughFiring) {
    TArmsRec& arms = Arms("Tank", 0, 8, 0);
    arms.Attack[1] = 400;
    TButai& shooter = Place(0, 0, arms);
    TArmsRec& idle_arms = Arms("Idle", 0, 8, -1);
    TButai& target = Place(1, 0, idle_arms);
    TCombatRound round(info, false);
    round.FightAutomatic();
    EXPECT_EQ(shooter.Morale, 98);
    EXPECT_EQ(target.Morale, 100);
    EXPECT_LT(target.Strength, 10);
    // Fatigue rises for the target too, although its speed of -1 gives it no shot.
    EXPECT_EQ(target.Fatigue, 1);
}

TEST_F(RoundTest, ShownFormHitsCostMorale) {
    TButai& target = Place(1, 0, Arms("Tank", 0, 8));
    // The effect is handed straight to PlayEffect(), so no shot or random number is involved; in
    // this form the hit takes strength and morale when it is played.
    TCombatRound round(info, true);
    struct Case {
        int groups, morale, damage;
        uint8_t weak;
        int morale_after, strength_after;
    };
    // The group count sits above the low eight bits of Groups, hence 2 * 256 for two. The last two
    // rows differ only in Weak: a hit without damage still costs the one extra point unless it is
    // marked weak.
    const Case cases[] = {
        {2 * 256, 80, 3, 0, 80 - 61, 7},  // round(2 * 3 * 100 / 10) + 1
        {0, 20, 1, 0, 0, 9},              // c = 1: always; 21 points, floored at 0
        {0, 80, 0, 1, 80, 10},            // a weak shot that did nothing
        {0, 80, 0, 0, 79, 10},
    };
    for (const Case& c : cases) {
        target.Strength = 10;
        target.Morale = c.morale;
        target.Fatigue = 1;
        TEffect hit;
        hit.Kind = kEffectHit;
        hit.Unit = &target;
        hit.Damage = c.damage;
        hit.Groups = c.groups;
        hit.Weak = c.weak;
        round.PlayEffect(hit);
        EXPECT_EQ(target.Morale, c.morale_after) << c.groups << " " << c.morale;
        EXPECT_EQ(target.Strength, c.strength_after);
    }
}

TEST_F(RoundTest, TransportAircraftDropTheirCargoOverHostileGround) {
    TArmsRec& transport = Arms("Transport", 2, 6);
    transport.CarryCapacity = 1;
    TButai& plane = Place(0, 0, transport);
    TButai& paras = w.AddUnit(*field, 0, Arms("Paras", 0, 15), blue);
    // This must succeed, or the later check that the carrier is null would pass without a drop.
    ASSERT_TRUE(LoadCarrier(plane, paras));
    TCombatRound round(info, true);
    round.SetupRound();
    // Clearing the effects of the setup means that whatever is found below was queued by
    // FireNext().
    round.Effects().clear();
    round.FireNext();
    EXPECT_EQ(paras.State, kStateAirborne);
    EXPECT_EQ(paras.Carrier, nullptr);
    // The troops come down at the installation that info names as the target.
    EXPECT_EQ(paras.Base, field->Slots[0]);
    EXPECT_EQ(paras.UnitTail[2], 0);
    ASSERT_FALSE(round.Effects().empty());
    EXPECT_EQ(round.Effects().back().Text(), "Blue" + std::string("Paras") + SJ("は降下成功"));
    EXPECT_EQ(round.Effects().back().Sound, 125);
}

TEST_F(RoundTest, SameSeedSameBattle) {
    TArmsRec& tank = Arms("Tank", 0, 8, 30);
    tank.Attack[1] = 120;
    tank.Defense = 20;
    tank.Mobility = 30;
    TArmsRec& plane = Arms("Plane", 2, 2, 50);
    plane.Attack[1] = 90;
    plane.Mobility = 60;
    for (int p = 0; p < 3; ++p) {
        Place(0, p, tank);
        Place(1, p, p == 1 ? plane : tank);
    }
    // Puts the six units back to the same state, fights with a fixed seed and returns six
    // strengths followed by the final seed.
    auto fight = [&]() {
        std::vector<int> out;
        for (int side : {0, 1}) {
            for (int p = 0; p < 3; ++p) {
                TButai& unit = *info.PlaceOf(side, p);
                unit.Strength = 10;
                unit.Morale = 100;
                unit.Fatigue = 0;
            }
        }
        SetRandomSeed(2024);
        TCombatRound(info, false).FightAutomatic();
        for (int side : {0, 1}) {
            for (int p = 0; p < 3; ++p) out.push_back(info.PlaceOf(side, p)->Strength);
        }
        // The final seed shows that both battles drew equally many random numbers, even where the
        // strengths alone would agree.
        out.push_back(static_cast<int>(RandomSeed()));
        return out;
    };
    const std::vector<int> first = fight();
    EXPECT_EQ(first, fight());
    // Two battles in which nothing happened would also be equal, so some strength must have been
    // lost. Only the first six entries are strengths.
    int lost = 0;
    for (int i = 0; i < 6; ++i) lost += 10 - first[i];
    EXPECT_GT(lost, 0);
}

TEST(CombatRules, DamageWordOfAHitShip) {
    struct Case {
        int strength, losses, max, index;
    };
    // The index fits the percentage left divided by 30, rounded half to even and capped at 3: 16 /
    // 30 rounds to 1, and 200 percent left still gives 3. Index 0 is the heaviest damage.
    const Case cases[] = {
        {100, 86, 100, 0},                  // 14 % left
        {100, 85, 100, 0},                  // 15 %: 0.5 rounds to the even 0
        {100, 84, 100, 1},                  // 16 %
        {100, 55, 100, 2},                  // 45 %: 1.5 rounds to 2
        {100, 10, 100, 3}, {20, 0, 10, 3},  // more strength than the arms' full strength
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShipDamageWordIndex(c.strength, c.losses, c.max), c.index)
            << c.strength - c.losses;
    }
    EXPECT_EQ(CombatDamageWord(0), SJ("大破"));
}

TEST(CombatRules, AirPowerCannotFinishTheAreaSeat) {
    struct Case {
        int losses, hp, max, left;
    };
    // The expected losses stay below hp in each row, so the seat survives. 95 against 100 HP is
    // halved to 47, and 200 comes down to 50.
    const Case cases[] = {
        {40, 100, 100, 40}, {95, 100, 100, 47}, {200, 100, 100, 50}, {1000, 100, 100, 0},
        {2000, 10, 100, 0}, {40000, 10, 0, 5},  {30, 100, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpareAreaSeat(c.losses, c.hp, c.max), c.left) << c.losses << " " << c.hp;
    }
}

TEST(CombatRules, EffectTexts) {
    TEffect effect;
    effect.Format = SJ("%s%sの攻撃");
    effect.Arg1 = "Blue";
    effect.Arg2 = "Tank";
    EXPECT_EQ(effect.Text(), "BlueTank" + SJ("の攻撃"));
    effect.Format = SJ("%sは、%sの損傷を受けた");
    effect.Arg1 = "Tank";
    effect.Arg2 = "3";
    EXPECT_EQ(effect.Text(), "Tank" + SJ("は、") + "3" + SJ("の損傷を受けた"));
    // Ties go to the even neighbour; adding 0.5 and cutting off would turn 2.5 into 3.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
}

}  // namespace

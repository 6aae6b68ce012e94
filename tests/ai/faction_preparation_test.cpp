// The Faction phase preparation: pointless orders dropped, idle units attacking
// where they stand, fighters held back, and bombing raids formed in sixes and cut
// over defended routes.
#include "ai/faction_preparation.h"

#include <gtest/gtest.h>

#include "tests/ai/ai_world.h"
#include "world/operations.h"

namespace {

// Blue's base next to Red's target, bombers and fighters; one per test case.
struct TRaidWorld {
    // Weapon gives all attack values the same number, so the fighter's first one is raised to 30
    // afterwards. The areas are linked both ways because a raid's route leads out and back.
    TRaidWorld() {
        blue = &w.AddCamp("Blue", 1);
        red = &w.AddCamp("Red", 2);
        w.player = &w.AddCamp("Player", 4);
        bomber = &w.Weapon("Bomber", 3, 100, 20);
        bomber->Mobility = 10;
        fighter = &w.Weapon("Fighter", 0, 100, 10);
        fighter->Attack[0] = 30;
        fighter->Mobility = 60;
        base = &w.AddArea("Base", *blue);
        target = &w.AddArea("Target", *red);
        w.LinkBoth(*base, *target);
    }
    // The pointers below lead into this object's own world. A copy would still point into the
    // first one, so copying is ruled out.
    TRaidWorld(const TRaidWorld&) = delete;
    // A raid of `n` bombers of which the first `weak` have half strength.
    std::vector<TButai*> Raid(int n, int weak) {
        std::vector<TButai*> raid;
        for (int i = 0; i < n; ++i) {
            TButai& u = w.AddUnit(*base, 0, *bomber);
            if (i < weak) u.Strength = u.MaxStrength / 2;
            u.DestArea = target->Index;
            u.DestSlot = 0;
            // The route is target, then base: the raid flies out and returns home, while DestArea
            // names the target.
            u.Route[0] = target->Index;
            u.Route[1] = base->Index;
            u.BombingMission = 1;
            raid.push_back(&u);
        }
        return raid;
    }
    TAiWorld w;
    TCamp *blue, *red;
    TArmsRec *bomber, *fighter;
    TArea *base, *target;
};

// Tests on this fixture get a fresh raid world each. The tests with case tables use plain TEST and
// build a new TRaidWorld per case, so units do not pile up from one case to the next.
class FactionPreparationTest : public ::testing::Test, public TRaidWorld {};

TEST(FactionPreparation, RaidsFlyInSixesOverDefendedRoutes) {
    struct Case {
        int size, weak, fighters;  // fighters at the target: 30 cover each
        // With a fighter at the target only full sixes fly: 5 bombers give 0, 8 give 6 and 12 give
        // 12. Without fighters the size does not matter, and 5 or 7 fly complete.
        int flying;
    } cases[] = {{5, 0, 1, 0},   {8, 2, 1, 6}, {6, 0, 1, 6},
                 {12, 0, 1, 12}, {5, 0, 0, 5}, {7, 0, 0, 7}};
    for (const Case& c : cases) {
        TRaidWorld r;
        TAiWorld& w = r.w;
        TArea* target = r.target;
        for (int i = 0; i < c.fighters; ++i) w.AddUnit(*target, 0, *r.fighter);
        const auto raid = r.Raid(c.size, c.weak);
        PrepareFactionPhase(w.Context());
        int flying = 0;
        for (int i = 0; i < c.size; ++i) {
            const TButai& u = *raid[i];
            flying += u.DestArea == target->Index;
            // The weakest are the ones called off; they keep the mission flag.
            if (i < c.weak) {
                EXPECT_EQ(u.DestArea, -1) << c.size;
                EXPECT_EQ(u.BombingMission, 1);
            }
            if (u.DestArea != -1) {
                EXPECT_EQ(u.BombingMission, 0);
            }
        }
        EXPECT_EQ(flying, c.flying) << "raid of " << c.size << ", " << c.fighters << " fighters";
    }
}

// Five bombers against one fighter would all be called off, as the table above shows. The sixth
// aircraft has no mission flag but the same route, and it completes the six, so all of them keep
// their target.
TEST_F(FactionPreparationTest, AUnitOnTheSameRouteJoinsTheRaid) {
    w.AddUnit(*target, 0, *fighter);
    const auto raid = Raid(5, 0);
    TButai& escort = w.AddUnit(*base, 0, *bomber);  // no mission, same route
    escort.DestArea = target->Index;
    escort.Route[0] = target->Index;
    escort.Route[1] = base->Index;
    PrepareFactionPhase(w.Context());
    for (const TButai* u : raid) EXPECT_EQ(u->DestArea, target->Index);
    EXPECT_EQ(escort.DestArea, target->Index);
}

// Both units have their own area as destination, and the first route step tells them apart. One
// starts with the base itself and loses its order; the other goes to the target first and keeps
// its route.
TEST_F(FactionPreparationTest, OrdersToTheOwnAreaAreDroppedUnlessOutAndBack) {
    TButai& stay = w.AddUnit(*base, 0, *bomber);
    stay.DestArea = base->Index;
    stay.Route[0] = base->Index;
    stay.State = kStateOrdered;
    TButai& round_trip = w.AddUnit(*base, 0, *bomber);
    round_trip.DestArea = base->Index;
    round_trip.Route[0] = target->Index;
    round_trip.Route[1] = base->Index;
    PrepareFactionPhase(w.Context());
    // The dropped order leaves the aircraft idle at home: it patrols its own area.
    EXPECT_EQ(stay.State, kStateStandby);
    EXPECT_EQ(stay.Route[1], -1);
    EXPECT_EQ(round_trip.Route[0], target->Index);
    EXPECT_EQ(round_trip.Route[1], base->Index);
}

// Neither unit has an order. The player's tank stands in Red's area and Blue's tank in Red's sea
// area, and each must get the area it already stands in as its destination, with slot 0 chosen
// although slots 1 to 3 of the target are filled.
TEST_F(FactionPreparationTest, IdleUnitsInForeignAreasAttackWhereTheyStand) {
    TArmsRec& tank = w.Weapon("Tank", 8);
    w.SetInst(*target, 1, "空き地");
    w.SetInst(*target, 2, "Works");
    w.SetInst(*target, 3, "Ruin", 0, 0, 0);
    TButai& raider = w.AddUnit(*target, 0, tank, w.player);  // the player's units too
    TArea& sea = w.AddArea("Sea", *red, "海");
    TButai& sailor = w.AddUnit(sea, 0, tank, blue);
    PrepareFactionPhase(w.Context());
    EXPECT_EQ(raider.DestArea, target->Index);
    EXPECT_EQ(raider.DestSlot, 0);  // slot 0 stands first
    EXPECT_EQ(sailor.DestArea, sea.Index);
    EXPECT_EQ(sailor.DestSlot, 0);
}

TEST(FactionPreparation, FightersAreHeldBackWhereFewStayAtHome) {
    struct Case {
        int idle, sent, held;
    } cases[] = {{2, 4, 3}, {3, 4, 0}, {0, 2, 2}};
    for (const Case& c : cases) {
        TRaidWorld r;
        TAiWorld& w = r.w;
        TArmsRec* fighter = r.fighter;
        // Base and Target take indexes 0 and 1 and the fillers 2 to 79, so Front gets 80. The
        // assertion below stops the test if the area no longer has such a high index.
        for (int i = 2; i < 80; ++i) w.AddArea("Filler" + std::to_string(i), *r.blue);
        TArea& front = w.AddArea("Front", *r.blue);
        ASSERT_GE(front.Index, 79);
        std::vector<TButai*> sent;
        for (int i = 0; i < c.idle; ++i) w.AddUnit(front, 0, *fighter).State = kStateLoaded;
        for (int i = 0; i < c.sent; ++i) {
            TButai& u = w.AddUnit(front, 0, *fighter);
            u.DestArea = r.target->Index;
            u.Route[0] = r.target->Index;
            sent.push_back(&u);
        }
        PrepareFactionPhase(w.Context());
        int held = 0;
        for (const TButai* u : sent) held += u->DestArea == -1;
        EXPECT_EQ(held, c.held) << c.idle << " idle, " << c.sent << " sent";
    }
}

}  // namespace

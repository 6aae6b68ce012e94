// Movement rules on a small coastal world: sea links, closed areas, the checks of
// a move order per category, the player's reachability test, arrival at ports and
// landings with the transport forms, and the capacity enforcement.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/area_links.h"
#include "combat/arrival.h"
#include "combat/move_orders.h"
#include "tests/support/combat_world.h"
#include "turn/maintenance.h"
#include "world/operations.h"
#include "world/tables.h"

namespace {

// Port (Blue, port and airfield) faces Sea; Sea and Sea2 are adjacent zones; Isle
// is linked to Sea2; RedPort faces Sea2; Inland lies behind Port; MajorPort belongs
// to a major camp allied with Blue and faces Sea.
class MoveTest : public ::testing::Test {
  protected:
    // Camp and area order fixes the indices the tests rely on. Blue is the fourth camp, index 3,
    // behind the three entries Reserve, Major and Major2, and the arrival test at a destroyed port
    // depends on that. Areas count from 0 in the order they are added, so Port is 0 and Inland is
    // 5.
    void SetUp() override {
        reserve = &w.AddCamp("Reserve", 0);
        major = &w.AddCamp("Major", 1);
        w.AddCamp("Major2", 0);
        blue = &w.AddCamp("Blue", 1, 4);
        neutral = &w.AddCamp("Neutral", 0, 4);
        red = &w.AddCamp("Red", 2);
        PlayerCamp = blue;

        port = &w.AddArea("Port", *blue);
        sea = &w.AddArea("Sea", *reserve, "海");
        sea2 = &w.AddArea("Sea2", *reserve, "海");
        isle = &w.AddArea("Isle", *reserve, "島");
        redPort = &w.AddArea("RedPort", *red);
        inland = &w.AddArea("Inland", *blue);
        majorPort = &w.AddArea("MajorPort", *major);
        neutralLand = &w.AddArea("NeutralLand", *neutral);

        // Slot 1 holds the port and slot 2 the airfield. The final 2 is the room: two fighters
        // fill this airfield in the tests below. RedPort and MajorPort get no airfield, so
        // aircraft cannot stay there.
        portInst = &w.SetInst(*port, 1, "港", kInstFlagPort, 2);
        w.SetInst(*port, 2, "Airfield", kInstFlagAirfield, 2);
        w.SetInst(*redPort, 1, "港", kInstFlagPort, 2);
        majorPortInst = &w.SetInst(*majorPort, 1, "港", kInstFlagPort, 2);

        // Inland must be the first link of Port, because PlayerReachability overwrites Port's
        // neighbour entry 0 and expects it to be the one for Inland.
        w.LinkBoth(*port, *inland);
        w.LinkBoth(*port, *neutralLand);
        w.Link(*port, *sea);  // the port sea zone comes last
        w.Link(*sea, *port);
        w.LinkBoth(*sea, *sea2);
        w.Link(*sea2, *isle);
        w.Link(*isle, *sea2);
        // The island's link count is set by hand after the link to Sea2. With one link, Isle can
        // be reached from Sea2 but not from Sea.
        isle->Rec->IslandLinkCount = 1;
        w.Link(*redPort, *sea2);
        w.Link(*sea2, *redPort);
        w.Link(*majorPort, *sea);
        w.Link(*sea, *majorPort);

        // The last argument is the full strength: infantry gets 8, while the tank and the fighter
        // keep the default that the arrival tests see as 10.
        infantry = &w.AddArms("Infantry", 0, 15, 8);
        tankArms = &w.AddArms("Tank", 0, 8);
        destroyer = &w.AddArms("Destroyer", 1, 17, 1);
        // Both transports have the same category and kind, so the tests tell them apart by record:
        // land units are expected to turn into the first and aircraft into the second.
        transportArms = &w.AddArms("Transport", 1, 21, 1);
        aircraftTransport = &w.AddArms("AirTransport", 1, 21, 1);
        fighter = &w.AddArms("Fighter", 2, 0);
        fighter->Range = 4;
        boatArms = &w.AddArms("Boat", 4, 5);
        missile = &w.AddArms("Missile", 3, 7);
    }

    // The world holds the records, and the pointers below only refer to them. Tests go on adding
    // units and areas while using these pointers, so the world must not move a record once it is
    // added.
    TCombatWorld w;
    TCamp *reserve, *major, *blue, *neutral, *red;
    TArea *port, *sea, *sea2, *isle, *redPort, *inland, *majorPort, *neutralLand;
    TInst *portInst, *majorPortInst;
    TArmsRec *infantry, *tankArms, *destroyer, *transportArms, *aircraftTransport, *fighter,
        *boatArms, *missile;
};

// Each row names fixture members by address. Port to Sea2 is the telling case: both are joined to
// Sea, yet a coast is linked only to its own port sea zone and not to the zone beyond it.
TEST_F(MoveTest, SeaLinks) {
    struct Case {
        TArea** a;
        TArea** b;
        bool linked;
    };
    const Case cases[] = {
        {&port, &sea, true},      // a coast and its port sea zone
        {&sea, &port, true},      // the way back
        {&port, &sea2, false},    // not its port sea zone
        {&sea, &sea2, true},      // adjacent sea zones
        {&sea2, &isle, true},     // a zone linked to the island
        {&isle, &sea2, true},     // island to an adjacent zone
        {&sea, &isle, false},     // not among the island's links
        {&inland, &sea, false},   // no sea access
        {&sea2, &redPort, true},  // another coast
        {&port, &inland, false},  // land to land
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSeaLinked(**c.a, **c.b), c.linked)
            << (*c.a)->Rec->Name.Str() << " > " << (*c.b)->Rec->Name.Str();
    }
}

// Neutral belongs to no side, so its land is closed to Blue, while the hostile RedPort is open.
// One neutral destroyer in RedPort is enough to close it to Blue, but not to Red, who owns it.
TEST_F(MoveTest, AreasClosedByNonBelligerentOwnersOrUnits) {
    EXPECT_TRUE(IsClosedTo(*neutralLand, *blue));
    EXPECT_FALSE(IsClosedTo(*redPort, *blue));
    w.AddUnit(*redPort, 1, *destroyer, neutral);
    EXPECT_TRUE(IsClosedTo(*redPort, *blue));
    EXPECT_FALSE(IsClosedTo(*redPort, *red));
}

// The tank needs a carry capacity before LoadCarrier can succeed. From Inland the only way to Sea
// leads through Port, so the expected route has two steps, and the cargo must receive the same
// route and destination as its carrier.
TEST_F(MoveTest, LandOrderRoutesAndCarriesTheCargo) {
    TButai& tank = w.AddUnit(*inland, 0, *tankArms, blue);
    tankArms->CarryCapacity = 1;
    TButai& rider = w.AddUnit(*inland, 0, *infantry, blue);
    ASSERT_TRUE(LoadCarrier(tank, rider));
    ReserveMove(tank, sea->Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(PlannedRoute(tank), (std::vector<int>{port->Index, sea->Index}));
    EXPECT_EQ(tank.State, kStateOrdered);
    EXPECT_EQ(PlannedRoute(rider), PlannedRoute(tank));
    EXPECT_EQ(rider.DestArea, sea->Index);
    // The rider on its own gets nothing but the launched state.
    ClearOrders(rider);
    // ClearOrders has removed what the rider took over from the tank, so the values checked next
    // come from this order alone.
    ReserveMove(rider, port->Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(rider.DestArea, -1);
    EXPECT_EQ(rider.State, kStateLaunched);
}

// A refused order leaves no destination and no route behind. The same ship then accepts Sea, which
// shows that a refusal does not block later orders.
TEST_F(MoveTest, OrderRefusals) {
    TButai& tank = w.AddUnit(*port, 0, *tankArms, blue);
    ReserveMove(tank, neutralLand->Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(tank.State, kStateStandby);

    TButai& ship = w.AddUnit(*port, 1, *destroyer, blue);
    ReserveMove(ship, sea2->Index, 0, kMoveGo | kMoveReturn);  // not linked to Port
    EXPECT_EQ(ship.DestArea, -1);
    EXPECT_TRUE(PlannedRoute(ship).empty());
    ReserveMove(ship, sea->Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(ship.DestArea, sea->Index);
    EXPECT_EQ(PlannedRoute(ship), (std::vector<int>{sea->Index}));

    TButai& produced = w.AddUnit(*port, 0, *tankArms, blue);
    produced.State = kStateProducing;
    // A leftover destination is planted to show that the refused order wipes it to -1, while the
    // producing state stays as it was.
    produced.DestArea = 5;
    ReserveMove(produced, inland->Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(produced.DestArea, -1);
    EXPECT_EQ(produced.State, kStateProducing);
}

TEST_F(MoveTest, ColdWaveStopsLandAndSeaUnitsInColdAreasOnly) {
    ColdWave = 1;
    inland->Rec->ColdArea = 1;
    TButai& tank = w.AddUnit(*inland, 0, *tankArms, blue);
    TButai& plane = w.AddUnit(*inland, 0, *fighter, blue);
    ReserveMove(tank, port->Index, 0, kMoveGo | kMoveReturn);  // to a warm area
    // The plane starts in the same cold area as the tank and must still get its destination, since
    // the cold wave does not hold aircraft.
    ReserveMove(plane, port->Index, 0, kMoveGo);
    EXPECT_EQ(plane.DestArea, port->Index);
    // ColdWave is not part of the fixture, so it would stay set for later tests. EXPECT checks do
    // not leave the function, so this reset runs even after one of them fails.
    ColdWave = 0;
}

TEST_F(MoveTest, AircraftComeBackUnlessTheTargetHasAnAlliedAirfield) {
    TButai& plane = w.AddUnit(*inland, 0, *fighter, blue);
    // RedPort is hostile and has no airfield, so the order plans the way out and back. The
    // destination is then the start, Inland slot 0, and not the target.
    ReserveMove(plane, redPort->Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(plane.DestArea, inland->Index);
    EXPECT_EQ(plane.DestSlot, 0);
    const std::vector<int> out_and_back = PlannedRoute(plane);
    // back() on an empty vector is undefined, so the test has to stop here if no route was
    // planned.
    ASSERT_FALSE(out_and_back.empty());
    EXPECT_EQ(out_and_back.back(), inland->Index);

    TButai& other = w.AddUnit(*inland, 0, *fighter, blue);
    ReserveMove(other, port->Index, 2, kMoveGo | kMoveReturn);
    EXPECT_EQ(other.DestArea, port->Index);
    EXPECT_EQ(other.DestSlot, 2);
    EXPECT_EQ(PlannedRoute(other), (std::vector<int>{port->Index}));

    TButai& rocket = w.AddUnit(*inland, 0, *missile, blue);
    // A missile gets the single step to its target even though the return flag is set.
    ReserveMove(rocket, redPort->Index, 0, kMoveGo | kMoveReturn);
    EXPECT_EQ(PlannedRoute(rocket), (std::vector<int>{redPort->Index}));
}

TEST_F(MoveTest, RouteToTheFinalAreaAndAFullRoute) {
    TButai& tank = w.AddUnit(*inland, 0, *tankArms, blue);
    ExtendRoute(tank, inland->Index);
    EXPECT_EQ(PlannedRoute(tank), (std::vector<int>{inland->Index}));
    // With all places in use there is no -1 to mark the end, so FinalRouteArea has to stop at the
    // end of the array. Both extensions, one with the area already last and one with a new area,
    // must leave the last place unchanged. Dropping the first step moves the rest forward and
    // frees the last place, which becomes -1.
    std::fill(std::begin(tank.Route), std::end(tank.Route), port->Index);
    ExtendRoute(tank, port->Index);  // must not write past the 100 places
    ExtendRoute(tank, inland->Index);
    EXPECT_EQ(tank.Route[kRouteLength - 1], port->Index);
    EXPECT_EQ(FinalRouteArea(tank), port->Index);
    DropFirstRouteStep(tank);
    EXPECT_EQ(tank.Route[kRouteLength - 1], -1);
}

TEST_F(MoveTest, PlayerReachability) {
    struct Case {
        TArea** from;
        TArea** to;
        // The mask has one bit per category: 1 land, 2 sea, 4 air, 8 missile. CanReach also takes
        // the area where the move began, here the same as the area it leaves, because aircraft
        // must have range left for the way back.
        int moved, range, mask;
        bool ok;
    };
    fighter->Range = 4;
    // Both directions are set because an aircraft pays for both: 3 out and 3 back make 6, which
    // fails with range 4 and passes with range 6. A missile pays only the way out, so range 3 is
    // enough.
    LandDistance[inland->Index][redPort->Index] = 3;
    LandDistance[redPort->Index][inland->Index] = 3;
    const Case cases[] = {
        {&inland, &port, 0, 1, 1, true},        // land, adjacent
        {&inland, &redPort, 0, 9, 1, false},    // land, too far
        {&port, &sea, 0, 0, 2, true},           // a ship leaves port
        {&port, &sea2, 0, 0, 2, false},         // not linked
        {&inland, &port, 0, 1, 4, true},        // an allied airfield in range
        {&inland, &redPort, 0, 4, 4, false},    // 3 out, 3 back > 4
        {&inland, &redPort, 0, 6, 4, true},     // 3 out, 3 back
        {&inland, &redPort, 0, 3, 8, true},     // a missile hits a hostile area
        {&inland, &port, 0, 3, 8, true},        // next door: allowed again (d < 2)
        {&port, &neutralLand, 0, 9, 1, false},  // closed
        {&inland, &port, 0, -1, 1, false},      // no range left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            CanReach((*c.from)->Index, (*c.to)->Index, c.moved, c.range, c.mask, (*c.from)->Index),
            c.ok)
            << (*c.from)->Rec->Name.Str() << " > " << (*c.to)->Rec->Name.Str() << " mask "
            << c.mask;
    }
    // An adjacent step after the first costs the neighbour's value; an unknown value
    // is out of reach rather than a negative cost.
    port->Rec->NeighbourValue[0] = -1;
    // One step is already used, so the neighbour's value counts. Taken as a cost, -1 would give 1
    // - 1 = 0, well within the range of 9, and the area would wrongly pass.
    EXPECT_FALSE(CanReach(port->Index, inland->Index, 1, 9, 4, inland->Index));
}

TEST_F(MoveTest, SelectionStepsAddTheirCost) {
    TButai& tank = w.AddUnit(*inland, 0, *tankArms, blue);
    TButai& plane = w.AddUnit(*inland, 0, *fighter, blue);
    const TButaiList selection{&tank, &plane};
    // The tank gives bit 1 and the fighter bit 4. The range of a selection is that of its weakest
    // member: the tank's 2 against the fighter's 4.
    EXPECT_EQ(SelectionKindMask(selection), 1 | 4);
    tankArms->Range = 2;
    EXPECT_EQ(SelectionRange(selection), 2);
    // The step costs 1 and is charged to the units, so the tank has 2 - 1 = 1 left and the
    // selection's range falls to 1.
    EXPECT_EQ(OrderSelectionStep(selection, inland->Index, port->Index, true), 1);
    EXPECT_EQ(MovedDistance(tank), 1);
    EXPECT_EQ(SelectionRange(selection), 1);
    EXPECT_EQ(plane.DestArea, port->Index);
    // Closing at an allied airfield: the plane stays there, no way back.
    CloseSelection(selection, port->Index);
    EXPECT_EQ(plane.DestArea, port->Index);
    EXPECT_EQ(PlannedRoute(plane), (std::vector<int>{port->Index}));
    EXPECT_EQ(tank.DestArea, port->Index);
    // Closing where the plane has no airfield adds the way back to the start.
    ClearOrders(plane);
    // The plane has only been given orders and has not moved, so it still stands in Inland. Until
    // the selection is closed its destination is RedPort; closing adds the way home and changes
    // the destination to Inland.
    OrderSelectionStep({&plane}, inland->Index, redPort->Index, true);
    EXPECT_EQ(plane.DestArea, redPort->Index);
    CloseSelection({&plane}, redPort->Index);
    EXPECT_EQ(plane.DestArea, inland->Index);
    ASSERT_FALSE(PlannedRoute(plane).empty());
    EXPECT_EQ(PlannedRoute(plane).back(), inland->Index);
}

// --- arrival -------------------------------------------------------------------

class ArrivalTest : public MoveTest {
  protected:
    // Orders `unit` one step to `target`'s slot and lets it arrive.
    void Arrive(TButai& unit, TArea& target, int slot) {
        // Clearing comes first, since it would wipe the destination and the route set below.
        // Writing the order by hand skips the checks of ReserveMove, so the tests can send units
        // where no normal order would take them. With a single step in the route, one ArriveStep
        // is the actual arrival.
        ClearOrders(unit);
        unit.DestArea = target.Index;
        unit.DestSlot = slot;
        unit.Route[0] = target.Index;
        ArriveStep(unit);
    }
};

// Warships need a working port that is not a major ally's, while a transport gets in even where
// the port is destroyed or hostile. A ship that is turned away stays in Sea and loses its
// destination.
TEST_F(ArrivalTest, PortEntry) {
    struct Case {
        const char* what;
        TArea** target;
        int portHp;
        bool transport;
        TCamp** camp;
        bool enters;
    };
    const Case cases[] = {
        {"warship into an allied port", &port, 100, false, &blue, true},
        {"warship into a destroyed port", &majorPort, 0, false, &blue, false},
        {"transport into a destroyed major port", &majorPort, 0, true, &blue, true},
        {"warship into a major ally's port", &majorPort, 100, false, &blue, false},
        {"hostile warship", &port, 100, false, &red, false},
        {"hostile transport", &port, 100, true, &red, true},
    };
    for (const Case& c : cases) {
        TArea& target = **c.target;
        // The strength of the port is set anew for each case, because several rows share one port
        // and would otherwise inherit the value of the row before.
        FindPortInst(target)->Rec.HP = c.portHp;
        TButai& ship = w.AddUnit(*sea, 0, c.transport ? *transportArms : *destroyer, *c.camp);
        Arrive(ship, target, 1);
        EXPECT_EQ(ship.Area == &target, c.enters) << c.what;
        EXPECT_EQ(ship.DestArea, c.enters ? target.Index : -1) << c.what;
        // Removing the ship keeps it from taking up room, or standing as an enemy, in the next
        // case.
        DeleteUnit(&ship);
    }
}

TEST_F(ArrivalTest, TroopTransportLandsAtADestroyedPortAndKeepsItsStrengthShare) {
    portInst->Rec.HP = 0;  // no sea capacity left for a camp of index 3
    for (int transport_strength : {1, 0}) {
        TButai& troops = w.AddUnit(*sea, 0, *infantry, blue);
        ASSERT_TRUE(ConvertToTroopTransport(troops));
        EXPECT_EQ(troops.SavedStrength, 8);
        // The transport has a full strength of 1 and the infantry 8. On landing, the share that is
        // left scales the saved strength: 1 of 1 gives 8, 0 of 1 gives 0.
        troops.Strength = transport_strength;
        Arrive(troops, *port, 1);
        // The order names slot 1, the port, but the troops come ashore in slot 0 and are infantry
        // again.
        EXPECT_EQ(troops.Base, port->Slots[0]);
        EXPECT_EQ(troops.Arms, infantry);
        EXPECT_EQ(troops.Strength, transport_strength == 1 ? 8 : 0);
        DeleteUnit(&troops);
    }
}

TEST_F(ArrivalTest, LandUnitsPutToSeaBecomeTroopTransports) {
    TButai& tank = w.AddUnit(*port, 0, *tankArms, blue);
    // Entering a sea zone turns the tank into a transport. Its own strength, 10, is kept aside so
    // that a later landing can restore it.
    Arrive(tank, *sea, 0);
    EXPECT_EQ(tank.Base, sea->Slots[0]);
    EXPECT_EQ(tank.Arms, transportArms);
    EXPECT_EQ(tank.TransportForm, kTransportTroop);
    EXPECT_EQ(tank.SavedStrength, 10);
}

TEST_F(ArrivalTest, AircraftTransportLandsOnlyWhereAircraftHaveRoom) {
    TButai& plane = w.AddUnit(*sea, 0, *fighter, blue);
    ASSERT_TRUE(ConvertToAircraftTransport(plane));
    w.AddUnit(*port, 2, *fighter, blue);
    w.AddUnit(*port, 2, *fighter, blue);  // the airfield is full
    // With the airfield full the transport still enters Port, but it keeps its transport form.
    Arrive(plane, *port, 1);
    EXPECT_EQ(plane.Area, port);
    EXPECT_EQ(plane.Arms, aircraftTransport);
    DeleteUnit(port->Slots[2]->Units.back());
    // The unit already stands in Port, so this arrival only repeats the change of form, which
    // succeeds now that one place is free.
    Arrive(plane, *port, 1);
    EXPECT_EQ(plane.Arms, fighter);
    EXPECT_EQ(plane.Strength, 10);
}

TEST_F(ArrivalTest, CarriedUnitsFollowAndLongRoutesStepOnce) {
    destroyer->CarryCapacity = 1;
    TButai& ship = w.AddUnit(*sea2, 0, *destroyer, blue);
    TButai& rider = w.AddUnit(*sea2, 0, *infantry, blue);
    ASSERT_TRUE(LoadCarrier(ship, rider));
    ClearOrders(ship);
    ship.DestArea = port->Index;
    ship.DestSlot = 1;
    ship.Route[0] = sea->Index;
    ship.Route[1] = port->Index;
    // With two steps left, the first call only drops Sea from the route and sets Pending to ask
    // for another call. The second call moves the ship into the port, and its cargo with it.
    ArriveStep(ship);
    EXPECT_EQ(ship.Pending, 1);
    EXPECT_EQ(ship.Area, sea2);  // only the route moved on
    EXPECT_EQ(PlannedRoute(ship), (std::vector<int>{port->Index}));
    ArriveStep(ship);
    EXPECT_EQ(ship.Base, portInst);
    EXPECT_EQ(rider.Base, portInst);
    EXPECT_EQ(ship.DestArea, port->Index);
}

TEST_F(ArrivalTest, MovePhaseTakesEveryOrderToItsDestinationInOneStep) {
    TButai& tank = w.AddUnit(*inland, 0, *tankArms, blue);
    TButai& idle = w.AddUnit(*inland, 0, *tankArms, blue);
    idle.GarrisonArea = inland->Index;
    ReserveMove(tank, sea->Index, 0, kMoveGo | kMoveReturn);
    ASSERT_EQ(PlannedRoute(tank).size(), 2u);
    // ArriveStep handles one step per call, so the phase has to repeat it while the unit is
    // pending. The two-step route checked above makes sure that this repetition is really tested.
    ExecuteMoveOrders(w.World, ArriveStep);
    ClearRoutes(w.World);
    EXPECT_EQ(tank.Area, sea);
    EXPECT_TRUE(PlannedRoute(tank).empty());
    EXPECT_EQ(idle.Area, inland);
    EXPECT_EQ(idle.GarrisonArea, -1);  // a garrison lasts until the next move phase
}

TEST_F(ArrivalTest, CapacityKeepsTheLastListedAndSendsSurplusShipsToSea) {
    // Two destroyers and three boats make five vessels for four places, so one has to leave. Units
    // at the front of the list go first, which picks the first destroyer, and it is sent to the
    // port's sea zone.
    portInst->Rec.Capacity = 4;
    TButai& first_ship = w.AddUnit(*port, 0, *destroyer, blue);
    TButai& second_ship = w.AddUnit(*port, 0, *destroyer, blue);
    for (int i = 0; i < 3; ++i) w.AddUnit(*port, 0, *boatArms, blue);
    TButai& plane = w.AddUnit(*port, 0, *fighter, blue);
    w.AddUnit(*port, 0, *fighter, blue);
    w.AddUnit(*port, 0, *fighter, blue);  // the airfield holds two
    EnforceCapacity(*port);
    EXPECT_EQ(first_ship.Area, sea);
    EXPECT_EQ(first_ship.DestArea, sea->Index);
    EXPECT_EQ(second_ship.Area, port);
    int boats = 0, planes = 0;
    for (const TButai* unit : port->Slots[0]->Units) {
        boats += unit->Arms == boatArms;
        planes += unit->Arms == fighter;
    }
    EXPECT_EQ(boats, 3);
    EXPECT_EQ(planes, 2);
    // The surplus plane is removed from the world instead of being moved. Only its address is
    // compared, so the check does not read a unit that may be gone.
    EXPECT_EQ(std::count(w.World.AllButai.begin(), w.World.AllButai.end(), &plane), 0);
}

}  // namespace

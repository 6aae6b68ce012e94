// The world commands of the scenario scripts on the fixture world: what each one
// changes, and the "Err:" line and the unchanged world for names that match nothing
// and requests that do not fit.
#include "world/world_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "media/log.h"
#include "media/random.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "tests/support/fixture_world.h"
#include "world/camp_affinity.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_ops.h"

namespace {

// The fixture with a third bloc camp "Green" (index 5, leader of bit 4).
class WorldCommands : public ::testing::Test {
  public:
    // Table-driven tests call this again for each row to get a fresh world, so it must rebuild
    // whatever a command may have changed. In the context it sets just World; other fields, such
    // as CatRangeLimit, keep their values across such a call.
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing a log.
        log_path_ = (std::filesystem::temp_directory_path() /
                     ("tarvex-world-commands-" + std::to_string(::getpid()) + ".log"))
                        .string();
        std::filesystem::remove(log_path_);
        SetErrorLogFile(log_path_);
        TMemoryWorldSource source(FixtureFiles([](const std::string& file, std::string& text) {
            if (file != "CampData.csv") return;
            // Green needs an entry in several sections: its own camp row, its alliance and peace
            // masks (4 and 0), and a further value at the end of the Red and Blue rows, which hold
            // one number per camp. In Red's row the values at index 3, 4 and 5 are then 10 for
            // Blue, 100 for Red itself and 10 for Green.
            ReplaceOnce(text, "#END\n#CAMPNEGO",
                        "Green,900,900,0,100,80,0,0,0,30D030,-1\n#END\n#CAMPNEGO");
            ReplaceOnce(text, "Red,2,0\n", "Red,2,0\nGreen,4,0\n");
            ReplaceOnce(text, "Red,50,50,50,10,100\n", "Red,50,50,50,10,100,10\n");
            ReplaceOnce(text, "Blue,50,50,50,100,10\n", "Blue,50,50,50,100,10,10\n");
        }));
        auto error = StartNewWorld(world, source);
        ASSERT_FALSE(error) << error->Text();
        PlayerCamp = world.CampObjects[3];
        context.World = &world;
        // The script variables are global and outlive the world, so values left by an earlier test
        // would otherwise leak into this one.
        std::fill(ScriptVars.begin(), ScriptVars.end(), 0);
    }
    void TearDown() override {
        SetErrorLogFile("");
        std::filesystem::remove(log_path_);
    }

    // Runs one script line; fields are separated by single spaces.
    void Run(const std::string& utf8) {
        // The line is converted to Shift-JIS because letters and names are matched in that
        // encoding. RunWorldCommand returns true for a command it knows even when the request is
        // refused, so refusals have to be checked through Errors(). A failed ASSERT here leaves
        // this helper but does not stop the calling test.
        TScriptLine line;
        SplitLine(Utf8ToSjis(utf8), line);
        ASSERT_TRUE(RunWorldCommand(context, line)) << utf8;
    }
    // The "Err:" lines written since the last call.
    std::string Errors() {
        // Reading also deletes the file, which is what limits the result to new lines. This relies
        // on the logger creating the file again for its next message. If nothing was logged, the
        // file does not exist and the result is an empty string.
        std::ifstream in(log_path_, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        std::filesystem::remove(log_path_);
        return out.str();
    }

    // These helpers dereference the lookup result at once, so the name must exist in the fixture.
    // Tests of unknown names pass them through Run instead.
    TArea& Area(const char* name) { return *world.FindAreaObj(name); }
    TCamp& Camp(const char* name) { return *world.FindCampObj(name); }
    TCampRec& CampRec(const char* name) { return *Camp(name).Rec; }
    // Gives the first unit with this name, or null. The tests dereference the result directly, so
    // a renamed fixture unit would crash them rather than fail an expectation.
    TButai* Unit(const char* name) {
        for (TButai* unit : world.AllButai) {
            if (unit->Name.View() == name) return unit;
        }
        return nullptr;
    }
    // Relies on new units being appended to AllButai. After a refused command it still returns the
    // unit created before, so tests of refusals compare the list's size instead.
    TButai* Newest() { return world.AllButai.back(); }

    TWorld world;
    TWorldCommandContext context;

  private:
    std::string log_path_;
};

TEST_F(WorldCommands, UnknownCommandIsNotAWorldCommand) {
    TScriptLine line;
    SplitLine("DRAWBG 1", line);
    EXPECT_FALSE(RunWorldCommand(context, line));
}

TEST_F(WorldCommands, AlliancesAndTheirBlocs) {
    struct TCase {
        const char* what;
        const char* first;  // a line run before the one under test, or ""
        const char* line;
        // A mask is a sum of bloc bits: Blue starts with 1, Red with 2 and Green with 4. Blue
        // joining bit 4 gives 1 | 4 = 5. When Red then joins bit 1 it gets 2 | 1 = 3, and Green,
        // which shares bit 4 with Blue, goes from 4 to 5.
        int blue, red, green;  // AllianceMask afterwards
        int blue_peace;
    };
    const TCase cases[] = {
        {"joining bit 4 needs only the camp itself", "", "SETALLIANCE Blue 4", 5, 2, 4, 0},
        {"Red joins Blue's bloc; Green, allied with Blue, is pulled in", "SETALLIANCE Blue 4",
         "SETALLIANCE Red 1", 5, 3, 5, 0},
        {"a bit the camp already has changes nothing and pulls in nobody", "SETALLIANCE Blue 4",
         "SETALLIANCE Blue 1", 5, 2, 4, 0},
        {"a negative bit removes it", "", "SETALLIANCE Blue -1", 0, 2, 4, 0},
        {"removing a bit the camp does not have changes nothing", "", "SETALLIANCE Blue -2", 1, 2,
         4, 0},
        {"non-belligerence pulls in nobody", "SETALLIANCE Blue 4", "SETANTIWAR Red 1", 5, 2, 4, 0},
        {"SETANTIWAR works on the peace mask", "", "SETANTIWAR Blue 2", 1, 2, 4, 2},
        {"SETUNION without a camp of the bloc's name does nothing", "", "SETUNION Red 1", 1, 2, 4,
         0},
        {"an unknown camp changes nothing", "", "SETALLIANCE Nobody 1", 1, 2, 4, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Masks changed by one row must not reach the next, so the world is built anew.
        SetUp();
        if (*c.first) Run(c.first);
        Run(c.line);
        EXPECT_EQ(CampRec("Blue").AllianceMask, c.blue);
        EXPECT_EQ(CampRec("Red").AllianceMask, c.red);
        EXPECT_EQ(CampRec("Green").AllianceMask, c.green);
        EXPECT_EQ(CampRec("Blue").PeaceMask, c.blue_peace);
    }
    // SetUp deletes the log, so what is read here comes from the last row alone. The row with the
    // unknown camp therefore has to stay at the end of the table.
    EXPECT_NE(Errors().find("Err:Not Match Name @ SetAlliance"), std::string::npos);
}

TEST_F(WorldCommands, SetUnionActsOnlyForCampsOtherThanTheLeader) {
    // Rename Green to the bloc name of bit 4.
    CampRec("Green").Name.Set(BlocName(4));
    // The name was written straight into the record. This call tells the name lookups about it, so
    // that the command below can find the camp under its new name.
    NoteWorldNamesChanged();
    Run(std::string("SETUNION ") + SjisToUtf8(BlocName(4)) + " 4");
    // The camp no longer answers to "Green", so it is reached by its index. As the bloc's namesake
    // it keeps mask 4, while Red, another camp, gets 2 | 4 = 6 below.
    EXPECT_EQ(CampTable[5].AllianceMask, 4);
    Run("SETUNION Red 4");
    EXPECT_EQ(CampRec("Red").AllianceMask, 6);
}

TEST_F(WorldCommands, CreateButai) {
    struct TCase {
        const char* what;
        const char* line;
        bool created;
        const char* error;  // expected "Err:" text, or ""
    };
    const TCase cases[] = {
        {"a unit at slot 0", "CREATEBUTAI BlueCity Rifles Blue", true, ""},
        {"unknown area", "CREATEBUTAI Nowhere Rifles Blue", false,
         "Err:Not Match Name @ CreateButai"},
        {"unknown arms", "CREATEBUTAI BlueCity Cannon Blue", false,
         "Err:Not Match Name @ CreateButai"},
        {"a ship in an area without sea room", "CREATEBUTAI RedCity Destroyer Red", false,
         "Err:Not Enter @ CreateButai"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Counted after SetUp, because the rebuilt world has its own unit list.
        const size_t before = world.AllButai.size();
        Run(c.line);
        EXPECT_EQ(world.AllButai.size(), before + (c.created ? 1 : 0));
        const std::string errors = Errors();
        if (*c.error) {
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        } else {
            // A successful row must leave the log empty, so a command that works but also
            // complains fails too.
            EXPECT_EQ(errors, "");
        }
    }
}

TEST_F(WorldCommands, CreateButaiOptionsCampAndCarrierRequest) {
    // The camp named in the line owns the unit, not the owner of the area: Red gets a prototype in
    // Blue's city.
    Run("CREATEBUTAI BlueCity Rifles Red proto");
    TButai* unit = Newest();
    EXPECT_EQ(unit->Prototype, 1);
    EXPECT_EQ(unit->Assigned, 1);
    EXPECT_EQ(unit->Camp, &Camp("Red"));
    EXPECT_EQ(unit->Base, Area("BlueCity").Slots[0]);

    Run("CREATEBUTAI BlueCity Rifles Blue CSAIRBORNE");
    EXPECT_EQ(Newest()->State, kStateAirborne);

    Run("CREATEBUTAI BlueSea Carrier Blue");
    EXPECT_EQ(Newest()->Arms->Kind, kKindAircraftCarrier);
    // Creating a carrier also queues a request for carrier aircraft in its camp's first request
    // entry, with value 0.
    EXPECT_EQ(CampRec("Blue").Requests[0].Code, kKindCarrierAircraft);
    EXPECT_EQ(CampRec("Blue").Requests[0].Value, 0);
}

TEST_F(WorldCommands, AirArmsWithoutRoomArriveAsCargo) {
    // BlueCity's airfield holds 3; two wings are there already.
    Run("CREATEBUTAI BlueCity Fighter Blue");
    EXPECT_EQ(Newest()->TransportForm, kTransportNone);
    // The first fighter took the third and last place, so this one is created as a transport. Its
    // Arms point to the transport row, and SavedArmsIndex keeps what it really is. This is a
    // normal outcome and logs nothing.
    Run("CREATEBUTAI BlueCity Fighter Blue");
    TButai* cargo = Newest();
    EXPECT_EQ(cargo->TransportForm, kTransportTroop);
    EXPECT_EQ(cargo->Arms, &ArmsTable[TransportArmsIndex]);
    EXPECT_EQ(cargo->SavedArmsIndex, FindArms("Fighter"));
    EXPECT_EQ(Errors(), "");
}

TEST_F(WorldCommands, CreateAcFillsTheCarrierAndSkipsMissingTypes) {
    TArmsRec& navy = ArmsTable[FindArms("Navy_Fighter")];
    // These values make the navy plane count as a fighter. With no attack type to be found, two of
    // the four places stay without a plane.
    navy.Attack[0] = 50;
    navy.Attack[3] = 10;  // a fighter type; there is no attack type
    const size_t before = world.AllButai.size();
    Run("CREATEAC BlueSea Blue");
    // One carrier and two planes. The carrier is created first, so it stands at index `before` in
    // the unit list.
    ASSERT_EQ(world.AllButai.size(), before + 3);
    TButai* carrier = world.AllButai[before];
    EXPECT_EQ(carrier->Arms->Kind, kKindAircraftCarrier);
    EXPECT_EQ(carrier->Assigned, 1);
    EXPECT_EQ(CarriedCount(*carrier), 2);  // places 0 and 2; 1 and 3 have no type
    // The planes are packed at the front of Carried: the one for place 2 sits at index 1, and the
    // places without a type leave no gap.
    for (int i = 0; i < 2; ++i) {
        TButai* plane = carrier->Carried[i];
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->Arms, &navy);
        EXPECT_EQ(plane->State, kStateLoaded);
        EXPECT_EQ(plane->Camp, &Camp("Blue"));
    }
    EXPECT_NE(Errors().find("Err:No Aircraft Type @ CreateAC"), std::string::npos);

    Run("CREATEAC BlueSea Red");  // Red has no carrier among its products
    // The carrier itself is refused, so the error names CreateButai, not CreateAC, and no planes
    // follow.
    EXPECT_NE(Errors().find("Err:Not Match Name @ CreateButai"), std::string::npos);
}

TEST_F(WorldCommands, CreateButaiCatPicksTheBestDevelopedArmsOfTheKind) {
    // Blue's developed land arms of kind 兵 (15): Rifles only (Tank is kind 装).
    Run("CREATEBUTAICAT BlueCity 兵 Blue");
    TButai* unit = Newest();
    EXPECT_EQ(unit->ArmsIndex, FindArms("Rifles"));
    EXPECT_EQ(unit->Assigned, 1);

    // A range limit above every candidate leaves nothing to create.
    const size_t before = world.AllButai.size();
    // The limit is stored in the context and applies to later commands until it is changed. It is
    // set back to -1 below; otherwise the next cases would create nothing because of the limit and
    // not for the reason they test.
    Run("CREATEBUTAIMAXRANGE 99");
    EXPECT_EQ(context.CatRangeLimit, 99);
    Run("CREATEBUTAICAT BlueCity 兵 Blue");
    EXPECT_EQ(world.AllButai.size(), before);
    Run("CREATEBUTAIMAXRANGE -1");

    // Field has no installation of the arms' production class: rating 0, nothing.
    Run("CREATEBUTAICAT Field 兵 Blue");
    EXPECT_EQ(world.AllButai.size(), before);

    // A chance of 0 fails whenever the roll is above 0.
    SetRandomSeed(12345);
    Run("CREATEBUTAICAT BlueCity 兵 Blue 0");
    EXPECT_EQ(world.AllButai.size(), before);
    Run("CREATEBUTAICAT BlueCity 兵 Blue 100");
    EXPECT_EQ(world.AllButai.size(), before + 1);

    Run("CREATEBUTAICAT BlueCity X Blue");
    EXPECT_NE(Errors().find("Err:Not Match Name @ CreateButaiCat"), std::string::npos);
}

TEST_F(WorldCommands, ProductButaiCatPaysAndStartsProduction) {
    TCampRec& blue = CampRec("Blue");
    const TArmsRec& rifles = ArmsTable[FindArms("Rifles")];
    // The stocks are noted before the order, since the price is taken when production starts and
    // not when it ends.
    const int funds = blue.Funds, materials = blue.Materials;
    Run("PRODUCTBUTAICAT BlueCity 兵 Blue");
    TButai* unit = Newest();
    EXPECT_EQ(unit->ArmsIndex, FindArms("Rifles"));
    EXPECT_EQ(unit->State, kStateProducing);
    EXPECT_EQ(unit->TurnsLeft, rifles.ProdTurns);
    EXPECT_EQ(blue.Funds, funds - rifles.Price1);
    EXPECT_EQ(blue.Materials, materials - rifles.Price2);

    // Only in an area of the camp; without money only with CHEAT (stocks go negative).
    const size_t before = world.AllButai.size();
    // RedCity belongs to Red, so Blue cannot order there even though its funds would allow it.
    Run("PRODUCTBUTAICAT RedCity 兵 Blue");
    EXPECT_EQ(world.AllButai.size(), before);
    blue.Funds = 0;
    Run("PRODUCTBUTAICAT BlueCity 兵 Blue");
    EXPECT_EQ(world.AllButai.size(), before);
    Run("PRODUCTBUTAICAT BlueCity 兵 Blue CHEAT");
    EXPECT_EQ(world.AllButai.size(), before + 1);
    // CHEAT skips the test for money but not the payment: from 0 the funds go to minus the price.
    EXPECT_EQ(blue.Funds, -rifles.Price1);
}

TEST_F(WorldCommands, ChangeAreaHandsOverAndCancelsWork) {
    TArea& red_city = Area("RedCity");
    TButai* guard = Unit("Red Guard");
    // One piece of work of each sort is set up in RedCity, namely a modification, a production, a
    // construction and a development, because the change of owner ends them in different ways.
    guard->State = kStateModifying;
    TButai* produced = NewUnit(*red_city.Slots[0], FindArms("Rifles"));
    produced->State = kStateProducing;
    red_city.Slots[1]->Rec.BuildLeft = 2;
    red_city.Rec->LevelBonus = 4;
    TArmsRec& tank = ArmsTable[FindArms("Red Tank")];
    tank.DevState = 2;
    // The development is tied to this area, and losing the area sets DevState back to 0.
    tank.DevArea = red_city.Index;
    // Counted after the unit in production was added, so the result of one less below is that
    // unit.
    const size_t before = world.AllButai.size();

    Run("CHANGEAREA RedCity Blue");
    EXPECT_EQ(red_city.Owner, &Camp("Blue"));
    // The script variable with the area's index holds the index of its owner, so scripts see the
    // new owner without a query.
    EXPECT_EQ(ScriptVars[red_city.Index], Camp("Blue").Index);
    EXPECT_EQ(red_city.Rec->LevelBonus, 0);
    EXPECT_EQ(world.AllButai.size(), before - 1);  // production lost
    EXPECT_EQ(guard->State, kStateStandby);        // modification ended, no refund
    // The area changes hands but the units in it do not: the guard still belongs to Red, now in a
    // Blue area.
    EXPECT_EQ(guard->Camp, &Camp("Red"));
    EXPECT_EQ(red_city.Slots[1]->Rec.BuildLeft, 0);  // Blue is not allied with Red
    EXPECT_EQ(red_city.Slots[1]->Rec.OwnerName.View(), "Blue");
    EXPECT_EQ(tank.DevState, 0);

    Run("CHANGEAREA RedCity Nobody");
    EXPECT_NE(Errors().find("Err:Not Match Name @ ChangeArea"), std::string::npos);
    EXPECT_EQ(red_city.Owner, &Camp("Blue"));
}

TEST_F(WorldCommands, ConstructionKeepsGoingBetweenAllies) {
    // Red's mask becomes 2 | 1 = 3 and shares bit 1 with Blue. That makes them allies, so the work
    // in progress is handed over instead of being cancelled.
    CampRec("Red").AllianceMask |= 1;
    Area("RedCity").Slots[1]->Rec.BuildLeft = 2;
    Run("CHANGEAREA RedCity Blue");
    EXPECT_EQ(Area("RedCity").Slots[1]->Rec.BuildLeft, 2);
}

TEST_F(WorldCommands, SetInstHp) {
    TInst& port = *Area("BlueCity").Slots[1];
    Run("SETINSTHP BlueCity 1 999");
    EXPECT_EQ(port.Rec.HP, 999);  // above MaxHP is allowed
    Run("SETINSTHP BlueCity 1 0");
    EXPECT_EQ(port.Rec.HP, 0);
    // An unused slot, a slot outside 0..4 and an unknown area change nothing.
    const int hp4 = Area("BlueCity").Slots[4]->Rec.HP;
    // Only the area's real installations can be set. The point is that slot 7 and the unknown area
    // are ignored and not used as an index.
    Run("SETINSTHP BlueCity 4 50");
    Run("SETINSTHP BlueCity 7 50");
    Run("SETINSTHP Nowhere 0 50");
    EXPECT_EQ(Area("BlueCity").Slots[4]->Rec.HP, hp4);
}

TEST_F(WorldCommands, Capitals) {
    // 4 is Red's camp index. The variables at 500 and 450 plus that index belong to the camp, and
    // a new capital sets both to 0.
    ScriptVars[500 + 4] = 1;
    ScriptVars[450 + 4] = 7;
    Run("RESETCAPITAL Red Field");
    EXPECT_EQ(CampRec("Red").CapitalName.View(), "Field");
    EXPECT_EQ(ScriptVars[504], 0);
    EXPECT_EQ(ScriptVars[454], 0);
    Run("RESETCAPITAL Red Nowhere");
    EXPECT_NE(Errors().find("Err:Not Match Name @ ResetCapital"), std::string::npos);
    EXPECT_EQ(CampRec("Red").CapitalName.View(), "Field");
    // No theatre area in this small world: no candidate, nothing changes.
    Run("RESETCAPITALSUITE Red RedCity PREFERENCE");
    EXPECT_EQ(CampRec("Red").CapitalName.View(), "Field");
}

TEST_F(WorldCommands, BuildInstChoosesTheSlot) {
    TCampRec& blue = CampRec("Blue");
    const int funds = blue.Funds, materials = blue.Materials;
    const int big = FindInstType("BigFactory");
    // BlueCity's factory (slot 3) upgrades into BigFactory: construction starts there.
    Run("BUILDINST BlueCity BigFactory");
    TInst& works = *Area("BlueCity").Slots[3];
    EXPECT_EQ(works.Rec.BuildTarget, big);
    EXPECT_EQ(works.Rec.BuildLeft, InstTypeTable[big].BuildTurns);
    EXPECT_EQ(blue.Funds, funds - InstTypeTable[big].BuildCost1);
    EXPECT_EQ(blue.Materials, materials - InstTypeTable[big].BuildCost2);

    // RedCity has no slot upgrading into an airfield: its first "-1" slot becomes a
    // vacant lot and the construction starts there.
    Run("BUILDINST RedCity Airfield");
    TInst& lot = *Area("RedCity").Slots[2];
    EXPECT_EQ(lot.Rec.TypeName.View(), VacantLotTypeName());
    EXPECT_EQ(lot.Rec.SlotIndex, 2);
    EXPECT_EQ(lot.Rec.OwnerName.View(), "Red");
    EXPECT_EQ(lot.Rec.BuildTarget, FindInstType("Airfield"));

    // CHEAT builds at once and keeps the installation's own name.
    Run("BUILDINST Field Factory CHEAT");
    TInst& field = *Area("Field").Slots[0];
    EXPECT_EQ(field.Rec.TypeName.View(), "Factory");
    EXPECT_EQ(field.Rec.InstName.View(), "Empty Field");
    // The name is also written to the area's slot specification, so the record and the
    // installation agree.
    EXPECT_EQ(Area("Field").Rec->SlotSpec[0].View(), "Empty Field");
    EXPECT_EQ(field.Rec.AreaIndex, Area("Field").Index);
    EXPECT_EQ(Errors(), "");

    Run("BUILDINST BlueCity Factory CHEAT");  // takes BlueCity's last free slot
    EXPECT_EQ(Area("BlueCity").Slots[4]->Rec.TypeName.View(), "Factory");
    // After the factory above no "-1" slot is left, and CHEAT does not make room, so the request
    // is refused.
    Run("BUILDINST BlueCity Airfield CHEAT");
    EXPECT_NE(Errors().find("Err:No InstSlot @ BuildInst"), std::string::npos);
    Run("BUILDINST BlueCity Castle");
    EXPECT_NE(Errors().find("Err:Not Match Name @ BuildInst"), std::string::npos);
}

TEST_F(WorldCommands, BuildNowOnACapitalKeepsItsRole) {
    // Building over a capital replaces what the installation does but keeps its capital flag and
    // its own name.
    ASSERT_TRUE(BuildNow(*Area("BlueCity").Slots[0], FindInstType("Factory")));
    const TInstRec& rec = Area("BlueCity").Slots[0]->Rec;
    EXPECT_EQ(rec.Capacity, 2);
    EXPECT_EQ(rec.InstClass, 1);
    EXPECT_EQ(rec.InstFlags, kInstFlagCapital);
    EXPECT_EQ(rec.InstName.View(), "Blue Capital");
}

TEST_F(WorldCommands, DemolitionIsImmediate) {
    TInst& works = *Area("RedCity").Slots[1];
    const int funds = CampRec("Red").Funds;
    // Type 1 as the target means demolition. It takes effect within the call and costs nothing;
    // the slot number and the owner are carried over to the vacant lot, so the slot can be built
    // on again.
    ASSERT_TRUE(StartConstruction(works, 1));
    EXPECT_EQ(works.Rec.TypeName.View(), VacantLotTypeName());
    EXPECT_EQ(works.Rec.SlotIndex, 1);
    EXPECT_EQ(works.Rec.OwnerName.View(), "Red");
    EXPECT_EQ(CampRec("Red").Funds, funds);
    // A type number that is not in the table is refused with false.
    EXPECT_FALSE(StartConstruction(works, 99));
}

TEST_F(WorldCommands, ProductLists) {
    // Points into the camp's own record, so the effect of the commands below can be read without
    // another lookup. An entry of "-1" is free; Red starts with two products, Rifles and Red Tank.
    TString32* red = CampRec("Red").ProductNames;
    Run("ADDPRODUCT Red Fighter");
    EXPECT_EQ(red[2].View(), "Fighter");
    EXPECT_EQ(red[3].View(), "-1");
    Run("DELPRODUCT Red Rifles");
    // Deleting marks the entry as free in place and does not move the later ones up.
    EXPECT_EQ(red[0].View(), "-1");
    // The gap is filled; the product after it is kept.
    Run("ADDPRODUCT Red Tank");
    EXPECT_EQ(red[0].View(), "Tank");
    EXPECT_EQ(red[1].View(), "Red Tank");
    EXPECT_EQ(red[2].View(), "Fighter");
    EXPECT_EQ(red[3].View(), "-1");
    Run("ADDPRODUCT Red Nothing");
    EXPECT_NE(Errors().find("Err:Not Match Name @ AddProduct"), std::string::npos);

    // A list without "-1" among the first 101 entries stays as it is.
    for (int i = 0; i < 101; ++i) red[i].Set("Rifles");
    Run("ADDPRODUCT Red Fighter");
    EXPECT_TRUE(
        std::all_of(red, red + 101, [](const TString32& s) { return s.View() == "Rifles"; }));
}

TEST_F(WorldCommands, UnitsOfAnArea) {
    TArea& city = Area("BlueCity");
    // Two Blue fighters at slot 0 (range 3), one Red fighter.
    Run("CREATEBUTAI BlueCity Fighter Blue");
    TButai* f1 = Newest();
    // A new fighter goes to the airfield, but these commands look at slot 0. That is also why the
    // two wings at the airfield are missing from the count of 3 below.
    SetBase(*f1, city.Slots[0]);
    Run("CREATEBUTAI BlueCity Rifles Red");

    Run("COUNTEACHBUTAI #10 BlueCity Blue ALL");
    Run("COUNTEACHBUTAI #11 BlueCity Blue Fighter");
    // The word for all types is accepted in small letters too.
    Run("COUNTEACHBUTAI #12 BlueCity Red all");
    EXPECT_EQ(ScriptVars[10], 3);  // 1st Rifles, 1st Tanks, the fighter
    EXPECT_EQ(ScriptVars[11], 1);
    EXPECT_EQ(ScriptVars[12], 1);

    Run("ENFORCEDBUTAI BlueCity Blue");
    EXPECT_EQ(f1->GarrisonArea, city.Index);
    EXPECT_EQ(Newest()->GarrisonArea, -1);  // Red's unit

    // DELBUTAI removes the first Blue air unit below the range.
    const size_t before = world.AllButai.size();
    // The comparison is strict, so a range of 3 is removed by a limit of 4 but not by 3.
    Run("DELBUTAI BlueCity Blue 3");  // range 3 is not below 3
    EXPECT_EQ(world.AllButai.size(), before);
    Run("DELBUTAI BlueCity Blue 4");
    EXPECT_EQ(world.AllButai.size(), before - 1);
    // f1 is used only as an address to search for. Its unit has been removed, so the pointer must
    // not be dereferenced any more.
    EXPECT_EQ(std::find(world.AllButai.begin(), world.AllButai.end(), f1), world.AllButai.end());
}

TEST_F(WorldCommands, GetPowerByLetter) {
    TArea& city = Area("BlueCity");
    Run("CREATEBUTAI BlueCity Fighter Blue");
    // An air unit is put at slot 0 because the air total treats it differently from the rest.
    SetBase(*Newest(), city.Slots[0]);
    int64_t land = 0, sea = 0, air = 0;
    for (const TButai* u : city.Slots[0]->Units) {
        land += u->Arms->Attack[1];
        sea += u->Arms->Attack[3];
        // Units other than aircraft add a seventh of their air attack, rounded down per unit and
        // not on the total. Attacks of 6 and 8 give 0 + 1 = 1, where the sum would give 14 / 7 =
        // 2.
        air += u->Arms->Category == kCategoryAir ? u->Arms->Attack[0] : u->Arms->Attack[0] / 7;
    }
    Run("GETPOWER #1 BlueCity Blue 陸");
    Run("GETPOWER #2 BlueCity Blue 海");
    Run("GETPOWER #3 BlueCity Blue 空");
    // Without a letter the command returns the land total.
    Run("GETPOWER #4 BlueCity Blue");
    Run("GETPOWER #5 BlueCity Red 陸");  // nothing at slot 0 is allied with Red
    EXPECT_EQ(ScriptVars[1], land);
    EXPECT_EQ(ScriptVars[2], sea);
    EXPECT_EQ(ScriptVars[3], air);
    EXPECT_EQ(ScriptVars[4], land);
    EXPECT_EQ(ScriptVars[5], 0);
    // "輸": the land attack of the arms carried by transports.
    Run("GETPOWER #6 BlueSea Red 輸");
    EXPECT_EQ(ScriptVars[6], ArmsTable[FindArms("Rifles")].Attack[1]);
}

TEST_F(WorldCommands, Queries) {
    Run("CHECKINSTISEXISTS BlueCity Factory");
    EXPECT_EQ(ScriptVars[1021], 1);
    // An installation with no structure points left does not count as existing.
    Area("BlueCity").Slots[3]->Rec.HP = 0;
    Run("CHECKINSTISEXISTS BlueCity Factory");
    EXPECT_EQ(ScriptVars[1021], 0);
    // A stale value shows that a failed check still writes 0. CHECKIFF below behaves differently:
    // it leaves its target variable as it was.
    ScriptVars[1021] = 5;
    Run("CHECKINSTISEXISTS Nowhere Factory");
    EXPECT_EQ(ScriptVars[1021], 0);
    EXPECT_NE(Errors().find("Err:Not Match Name @ CheckInstIsExists"), std::string::npos);

    // The second camp is given as a variable holding a camp index, so an index that matches no
    // camp has to be caught as well.
    ScriptVars[20] = Camp("Red").Index;
    Run("CHECKIFF #21 Blue #20");
    EXPECT_EQ(ScriptVars[21], CampRelation(Camp("Blue"), Camp("Red")));
    ScriptVars[20] = 99;  // not a camp: refused
    ScriptVars[21] = 7;
    Run("CHECKIFF #21 Blue #20");
    EXPECT_EQ(ScriptVars[21], 7);
    EXPECT_NE(Errors().find("Err:Not Match Name @ CheckIFF"), std::string::npos);

    Run("GAMECLEAR");
    EXPECT_EQ(ScriptVars[1005], 4);
}

TEST_F(WorldCommands, CheckInvadedUsesTheHomeAreas) {
    // Camp 3 (Blue) has no home area in this small world, camp 2 is out of range.
    ScriptVars[1021] = 9;
    Run("CHECKINVADED Blue Red");
    EXPECT_EQ(ScriptVars[1021], 0);
    Run("CHECKINVADED Outsider Red");
    EXPECT_EQ(ScriptVars[1021], 0);
}

TEST_F(WorldCommands, CommandButaiOrdersAShareOfTheCandidates) {
    std::vector<std::pair<int, int>> orders;
    // The callback only records the order and does not move the unit, so the same units can be
    // ordered again further down.
    context.ReserveMove = [&](TButai& unit, int area, int slot, int kind) {
        orders.emplace_back(unit.Id, area);
        EXPECT_EQ(slot, 0);
        EXPECT_EQ(kind, 3);
    };
    TArea& city = Area("BlueCity");
    for (int i = 0; i < 2; ++i) Run("CREATEBUTAI BlueCity Rifles Blue");  // 3 Rifles, 1 Tank
    Run("COMMANDBUTAI BlueCity Blue 陸 50 RedCity");
    int candidates = 0;
    // The command marks each candidate with 1 in UnitRef2, so the sum is the number of candidates.
    for (const TButai* u : city.Slots[0]->Units) candidates += u->UnitRef2;
    EXPECT_EQ(candidates, 4);      // every land unit of Blue at slot 0 reaches RedCity
    EXPECT_EQ(orders.size(), 2u);  // 4 × 50 / 100

    orders.clear();
    // The marks of the first order are cleared so that the second one starts with none.
    for (TButai* u : city.Slots[0]->Units) u->UnitRef2 = 0;
    // "移<" + n keeps only units with Range below n (Rifles 1, Tank 2).
    Run("COMMANDBUTAI BlueCity Blue 陸 100 RedCity 移<2");
    // The three Rifles have range 1 and pass 1 < 2; the Tank with range 2 does not.
    EXPECT_EQ(orders.size(), 3u);
    orders.clear();
    Run("COMMANDEACHBUTAI BlueCity Blue Tank RedCity");
    EXPECT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].second, Area("RedCity").Index);

    Run("COMMANDBUTAI BlueCity Blue X 50 RedCity");
    EXPECT_NE(Errors().find("Err:Not Match Name @ CommandButai"), std::string::npos);
}

TEST_F(WorldCommands, AreaQueryKeys) {
    TArea& city = Area("BlueCity");
    // The expected value is worked out the way the query must do it: the classes of the
    // installations still standing are combined bit by bit, leaving out "-1" slots and those
    // without structure points.
    int32_t classes = 0;
    for (const TInst* inst : city.Slots) {
        if (inst != nullptr && inst->Rec.TypeName.View() != "-1" && inst->Rec.HP > 0)
            classes |= inst->Rec.InstClass;
    }
    city.GarrisonPower = 321;
    struct TCase {
        const char* key;
        int32_t expected;
    };
    // A key is "A", three digits for the area, an underscore and a word, so "A001_Pwr" asks for
    // the power in area 1. A malformed or unknown key gives 0 and not an error.
    const TCase cases[] = {
        {"A001_IsPrd", classes},
        {"A001_Pwr", 321},
        {"A001_IsEnemy", 0},
        {"A002_IsEnemy", 1},  // Red's cargo stands in Neutral's sea zone
        {"A1", 0},            // too short
        {"A999_Pwr", 0},      // no such area
        {"C001_Pwr", 0},
        {"A001_Other", 0},
        {"Axx1_Pwr", 0},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(AreaQuery(world, c.key), c.expected) << c.key;
    }
}

TEST_F(WorldCommands, RequestQueueKeepsTwoFree) {
    TCampRec& red = CampRec("Red");
    for (int i = 0; i < 40; ++i) AddRequest(red, i, i);
    const auto used = std::count_if(std::begin(red.Requests), std::end(red.Requests),
                                    [](const TCampRequest& r) { return r.Code != -1; });
    // Of 40 requests the first 31 are kept, in order. Later ones are dropped without replacing
    // earlier ones, which is why entry 30 still holds code 30.
    EXPECT_EQ(used, 31);
    EXPECT_EQ(red.Requests[30].Code, 30);
}

TEST_F(WorldCommands, ParameterKeys) {
    TCampRec& blue = CampRec("Blue");
    // The lookup returns the address of the field inside the record, so one table of keys can
    // serve reading and writing. Keys are matched with case, and an unknown key gives null, which
    // a caller has to test for.
    EXPECT_EQ(CampParamField(blue, "MONEY"), &blue.Funds);
    EXPECT_EQ(CampParamField(blue, "RADAR"), &blue.Work15c0Radar);
    EXPECT_EQ(CampParamField(blue, "THKAD"), &blue.CampParam5);
    EXPECT_EQ(CampParamField(blue, "money"), nullptr);
    TArmsRec& arms = ArmsTable[0];
    EXPECT_EQ(ArmsParamField(arms, "ATK4"), &arms.Attack[4]);
    // Attack has keys for indices 0 to 4; the next number is refused and does not reach past them.
    EXPECT_EQ(ArmsParamField(arms, "ATK5"), nullptr);
    EXPECT_EQ(ArmsParamField(arms, "PRY"), &arms.Mobility);
}

TEST_F(WorldCommands, GetCampParaKeys) {
    struct TCase {
        const char* line;
        int32_t expected;
    };
    const TCase cases[] = {
        {"GETCAMPPARA #10 Blue MONEY", 3000},    {"GETCAMPPARA #10 Blue INDUS", 2000},
        {"GETCAMPPARA #10 Blue CAPITAL", 1},      // BlueCity's index
        {"GETCAMPPARA #10 Blue Factory", 1},      // installations of the type in Blue's areas
        {"GETCAMPPARA #10 Blue Red", 1},          // links from Red's areas into Blue's
        {"GETCAMPPARA #10 Red Blue", 1},          // and back
        {"GETCAMPPARA #10 Reserve CAPITAL", -1},  // no capital
        {"GETCAMPPARA #10 Blue NOSUCHKEY", 77},   // unchanged
        {"GETCAMPPARA #10 Nobody MONEY", 77},     // unchanged, with an error line
    };
    for (const TCase& c : cases) {
        // 77 is none of the real answers, so an untouched variable can be told from a result such
        // as 0 or -1.
        ScriptVars[10] = 77;
        Run(c.line);
        EXPECT_EQ(ScriptVars[10], c.expected) << c.line;
    }
    EXPECT_NE(Errors().find("Err:Not Match Name @ GetCampPara"), std::string::npos);
}

TEST_F(WorldCommands, SetCampParaSignsChangeTheField) {
    struct TCase {
        const char* value;
        int32_t expected;  // Blue's Funds afterwards, from 3000
    };
    // A leading sign combines the operand with the old value, and no sign replaces it: "+#20"
    // gives 3000 + 42 = 3042, "#20" gives 42. 3000 contains the bit 2048, so "&2048" leaves 2048.
    // "/0" keeps the old value and logs an error.
    const TCase cases[] = {
        {"+500", 3500}, {"-500", 2500}, {"*2", 6000}, {"/4", 750},    {"&2048", 2048},
        {"^1", 3001},   {"700", 700},   {"#20", 42},  {"+#20", 3042}, {"/0", 3000},
    };
    for (const TCase& c : cases) {
        // The world is not rebuilt between rows, so the start value is restored by hand. The log
        // is kept as well, which lets the error of the "/0" row be checked after the loop.
        CampRec("Blue").Funds = 3000;
        ScriptVars[20] = 42;
        Run(std::string("SETCAMPPARA Blue MONEY ") + c.value);
        EXPECT_EQ(CampRec("Blue").Funds, c.expected) << c.value;
    }
    EXPECT_NE(Errors().find("Err:Division by zero @ SetCampPara"), std::string::npos);
    // The script's own operands, when the scene hands its evaluator over.
    context.Operand = [](std::string_view text) { return text == "0-500" ? -500 : 0; };
    Run("SETCAMPPARA Blue RADAR 0-500");
    EXPECT_EQ(CampRec("Blue").Work15c0Radar, -500);
    Run("SETCAMPPARA Blue NOSUCHKEY 5");
    EXPECT_EQ(Errors(), "");
}

TEST_F(WorldCommands, AreaAndArmsParameters) {
    ScriptVars[10] = 77;
    Run("GETAREAPARA #10 RedCity CAMP");
    EXPECT_EQ(ScriptVars[10], 4);
    Run("GETAREAPARA #11 RedCity DEF");
    EXPECT_EQ(ScriptVars[11], 0);  // not a readable key: unchanged

    TArea& city = Area("BlueCity");
    // The grade is brought up to date first; otherwise the difference measured below could include
    // an older change.
    RecountArea(city);
    const int grade = city.Grade;
    Run("SETAREAPARA BlueCity DEF 2");
    EXPECT_EQ(city.Rec->LevelBonus, 2);
    EXPECT_EQ(city.Grade, grade + 2) << "the grade is recounted";
    // The owner can be read under this key but not set with it: RedCity's query above gave 4,
    // while this line leaves BlueCity with Blue.
    Run("SETAREAPARA BlueCity CAMP 4");
    EXPECT_EQ(city.Owner, &Camp("Blue"));

    const int tank = FindArms("Tank"), rifles = FindArms("Rifles");
    Run("GETARMSINFO #12 Tank NEEDDVP");
    // The predecessor is stored as a name but returned as an index into the arms table, with -1
    // for none. SETARMSINFO takes the name.
    EXPECT_EQ(ScriptVars[12], rifles);
    Run("GETARMSINFO #12 Rifles NEEDDVP");
    EXPECT_EQ(ScriptVars[12], -1);
    Run("GETARMSINFO #12 Tank DEVELOPED");
    EXPECT_EQ(ScriptVars[12], ArmsTable[tank].DevState);
    Run("SETARMSINFO Tank NEEDDVP Fighter");
    EXPECT_EQ(ArmsTable[tank].Predecessor.View(), "Fighter");
    Run("SETARMSINFO Tank ATK1 77");
    EXPECT_EQ(ArmsTable[tank].Attack[1], 77);
    Run("SETARMSINFO Tank DEF x");
    EXPECT_EQ(ArmsTable[tank].Defense, 0);  // not an integer: 0
    Run("PRODUCTDOUBLE BlueCity 2");
    EXPECT_EQ(city.Rec->AreaParam380, 2);
    EXPECT_EQ(Errors(), "");
}

TEST_F(WorldCommands, RelationsAndAffinity) {
    Run("CAMPRELATION Blue Red 77");
    // Blue is camp 3 and Red is camp 4. CAMPRELATION writes both directions, whereas CHANGEAISYO
    // changes the value from the first camp to the second and leaves the reverse at 10.
    EXPECT_EQ(CampRec("Blue").Relations[4], 77);
    EXPECT_EQ(CampRec("Red").Relations[3], 77);
    Run("CHANGEAISYO Red Blue 3");
    EXPECT_EQ(Affinity(4, 3), 3);
    EXPECT_EQ(Affinity(3, 4), 10);
    Run("CHANGEAISYO Red Nobody 3");
    EXPECT_NE(Errors().find("Err:Not Match Name @ ChangeAisyo"), std::string::npos);
    // The affinity table is kept outside the world, so building a new world does not undo the
    // change for later tests.
    ResetCampAffinity();
}

TEST_F(WorldCommands, AreaQueriesCountNamedAreas) {
    struct TCase {
        const char* line;
        int32_t expected;  // #1021
    };
    // The answer is the number of named areas that match, not a yes or no, and a name that is not
    // an area adds nothing.
    const TCase cases[] = {
        {"CHECKAREAISCAMP Blue BlueCity RedCity Nowhere", 1},
        {"CHECKAREAISCAMP Red BlueCity", 0},
        {"CHECKAREAISALLIED Blue BlueCity RedCity", 1},  // a camp is allied with itself
        {"CHECKAREAISALLIED Nobody BlueCity", 0},
    };
    for (const TCase& c : cases) {
        ScriptVars[1021] = 99;
        Run(c.line);
        EXPECT_EQ(ScriptVars[1021], c.expected) << c.line;
    }
    // Red's mask becomes 3 and shares bit 1 with Blue, so RedCity now counts too and the result is
    // 2.
    Run("SETALLIANCE Red 1");
    Run("CHECKAREAISALLIED Blue BlueCity RedCity");
    EXPECT_EQ(ScriptVars[1021], 2);
}

TEST_F(WorldCommands, CountsSumsAndOdds) {
    TArea& city = Area("BlueCity");
    int64_t blue_power = 0;
    for (const TButai* unit : city.Slots[0]->Units) blue_power += UnitPower(*unit);
    int blue_units = 0;
    for (const TButai* unit : world.AllButai) blue_units += unit->CampName.View() == "Blue";
    // With no power in the city the sums and odds below would hardly prove anything, so the test
    // stops here in that case.
    ASSERT_GT(blue_power, 0);

    Run("COUNTBUTAI #10 Blue");
    EXPECT_EQ(ScriptVars[10], blue_units);
    Run("COUNTAREA #11 Blue");
    EXPECT_EQ(ScriptVars[11], 1);
    Run("SUMFORCE #12 Blue BlueCity Nowhere RedCity");
    EXPECT_EQ(ScriptVars[12], blue_power);  // Red's units are not allied with Blue
    Run("CHECKODDS #13 BlueCity Blue");
    // The odds are own power divided by enemy power, minus 2, and an absent enemy counts as 1 to
    // avoid dividing by zero.
    EXPECT_EQ(ScriptVars[13], static_cast<int32_t>(blue_power / 1.0 - 2));  // no enemy: 1
    const TButai& guard = *Unit("Red Guard");
    Run("CHECKODDS #14 RedCity Blue");
    // Blue has nothing in RedCity, so the quotient is 0 and the result -2.
    EXPECT_EQ(ScriptVars[14], -2);
    // Units on their way count for the side they are allied with.
    Unit("1st Tanks")->DestArea = Area("RedCity").Index;
    Run("CHECKODDS #15 RedCity Blue");
    // The cast cuts towards zero after the subtraction, so a quotient of 1.5 gives -0.5 and then
    // 0, not -1. The test has to round at the same point as the command.
    EXPECT_EQ(ScriptVars[15],
              static_cast<int32_t>(
                  static_cast<double>(UnitPower(*Unit("1st Tanks"))) / UnitPower(guard) - 2));
    ScriptVars[16] = 5;
    Run("CHECKODDS #16 Nowhere Blue");
    EXPECT_EQ(ScriptVars[16], 0);
}

TEST_F(WorldCommands, ProductionAndAirfieldQueries) {
    Run("ISENABLEPRD #10 BlueCity");
    EXPECT_EQ(ScriptVars[10], 1 | 4);  // the classes of City, Factory and Airfield
    Run("ISEXISTAIRPORT #11 BlueCity");
    // The answer is the airfield's upgrade level and not just 1; without an airfield it is 0.
    EXPECT_EQ(ScriptVars[11], Area("BlueCity").Slots[2]->Rec.UpgradeLevel);
    ScriptVars[11] = 9;
    Run("ISEXISTAIRPORT #11 RedCity");
    EXPECT_EQ(ScriptVars[11], 0);
    // A hostile unit in the area stops production.
    SetBase(*Unit("Red Guard"), Area("BlueCity").Slots[0]);
    Run("ISENABLEPRD #10 BlueCity");
    EXPECT_EQ(ScriptVars[10], 0);
}

TEST_F(WorldCommands, UnitsChangeSidesAndBases) {
    // Red's units standing outside Red's own areas change sides, and those at home stay.
    Run("CAPTUREBUTAIALL Red Blue");
    EXPECT_EQ(Unit("Red Raiders")->Camp, &Camp("Blue"));  // outside Red's areas
    EXPECT_EQ(Unit("Red Guard")->Camp, &Camp("Red"));

    // The sea word keeps only ships: the raiders travelling as cargo stay.
    Run(std::string("CAPTUREBUTAI BlueSea Blue Red ") + SjisToUtf8(CategoryLetter(kCategorySea)));
    EXPECT_EQ(Unit("1st Fleet")->Camp, &Camp("Red"));
    // If no new camp is named, the units go to the owner of the area.
    Run("CAPTUREBUTAI BlueCity Blue");  // to the area's owner: nothing changes
    EXPECT_EQ(Unit("1st Rifles")->Camp, &Camp("Blue"));
    Run("CAPTUREBUTAI RedCity Red Blue");
    EXPECT_EQ(Unit("Red Guard")->Camp, &Camp("Blue"));

    // Taking the tanks out of standby lets one command show both a unit that is moved and one that
    // is left behind.
    Unit("1st Tanks")->State = kStateOrdered;
    Run("TRANSFERBUTAI BlueCity Blue Field");
    EXPECT_EQ(Unit("1st Rifles")->Area, &Area("Field"));
    EXPECT_EQ(Unit("1st Rifles")->Base, Area("Field").Slots[0]);
    EXPECT_EQ(Unit("1st Tanks")->Area, &Area("BlueCity")) << "only standby and loaded units";
    EXPECT_EQ(Errors(), "");
}

TEST_F(WorldCommands, BannedCallsOffTheBattlesAttackers) {
    TButai& tanks = *Unit("1st Tanks");
    tanks.Pending = 1;
    tanks.DestArea = Area("RedCity").Index;
    tanks.Route[0] = tanks.DestArea;
    // The command works through the attackers of the current battle in the context. Without such a
    // list even a unit with a pending move is left alone.
    Run("BANNED");  // no battle: nothing to call off
    EXPECT_EQ(tanks.Pending, 1);
    TButaiList attackers = {&tanks};
    // The context holds a pointer to this local list, so the list must live until the command has
    // run.
    context.BattleAttackers = &attackers;
    Run("BANNED");
    EXPECT_EQ(tanks.Pending, 0);
    EXPECT_EQ(tanks.DestArea, -1);
    // Calling off clears the pending mark, the destination and the start of the route together, so
    // no part of the old order is left.
    EXPECT_EQ(tanks.Route[0], -1);
}

}  // namespace

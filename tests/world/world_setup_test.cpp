// Loading the small fixture world and the world set-up of a new game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "media/log.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "tests/support/fixture_world.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

using WorldSetUp = TLoadedWorldTest;

TEST_F(WorldSetUp, CountsAndLookups) {
    EXPECT_EQ(AreaCount, 6);
    EXPECT_EQ(CampCount, 5);
    EXPECT_EQ(InstTypeCount, 9);
    EXPECT_EQ(ArmsCount, 9);
    EXPECT_EQ(world.AllButai.size(), 8u);
    EXPECT_EQ(FindArea("RedCity"), 3);
    EXPECT_EQ(FindCamp("Red"), 4);
    EXPECT_EQ(FindInstType(SJ("海")), 2);
    EXPECT_EQ(FindArms("Red Tank"), 2);
    // The whole name has to match: "Red" begins "Red Tank" but finds nothing, and a failed lookup
    // gives -1.
    EXPECT_EQ(FindArms("Red"), -1);
    EXPECT_EQ(FindArea("redcity"), -1);  // names are case-sensitive
    EXPECT_EQ(TransportArmsIndex, 6);
    // Eight units are loaded, so the next id to hand out is 8. The restore test expects this
    // counter to come back unchanged.
    EXPECT_EQ(NextButaiId, 8);
}

TEST_F(WorldSetUp, LookupsFollowRenamedRecords) {
    ASSERT_EQ(FindArea("RedCity"), 3);
    // The name is written straight into the table with no notice given, and the next lookups must
    // still find the new name and lose the old one.
    AreaTable[3].Name.Set("Crimson");
    EXPECT_EQ(FindArea("Crimson"), 3);
    EXPECT_EQ(FindArea("RedCity"), -1);
    // Duplicates give the first match, as a scan would.
    AreaTable[5].Name.Set("BlueCity");
    EXPECT_EQ(FindArea("BlueCity"), 1);
    AreaTable[0].Name.Set("BlueCity");
    // Row 1 still bears the name, so a remembered answer of 1 would look valid although row 0 now
    // comes first. This call is what announces the change.
    NoteWorldNamesChanged();
    EXPECT_EQ(FindArea("BlueCity"), 0);
    // A shorter table hides the rows beyond its count.
    AreaCount = 2;
    EXPECT_EQ(FindArea("Crimson"), -1);
    // Lowering the count did not clear any rows, so raising it again is enough to make row 3
    // findable under its new name.
    AreaCount = 6;
    EXPECT_EQ(FindArea("Crimson"), 3);
    ArmsTable[0].Name.Set("Musket");
    EXPECT_EQ(FindArms("Musket"), 0);
    EXPECT_EQ(FindArms("Rifles"), -1);
}

TEST_F(WorldSetUp, AreaRowsAndOwners) {
    TArea& blue = Area("BlueCity");
    // The owner is held twice, as a pointer to the camp object and as an index in the area's
    // record. Both must name camp 3.
    EXPECT_EQ(blue.Owner, world.CampObjects[3]);
    EXPECT_EQ(blue.Rec->OwnerIndex, 3);
    // The script variable with the area's index holds the index of its owner: area 1, BlueCity,
    // belongs to camp 3, and area 3, RedCity, to camp 4.
    EXPECT_EQ(ScriptVars[1], 3);
    EXPECT_EQ(ScriptVars[3], 4);
    EXPECT_EQ(blue.Rec->AreaWork, -1);
    EXPECT_EQ(blue.Rec->Climate, ClimateIndex("Cfb"));
    EXPECT_EQ(Area("Field").Rec->Climate, -1);  // an unknown code
    EXPECT_EQ(Area("RedCity").Rec->ColdArea, 1);
    EXPECT_EQ(WorldTables.MarkerX[1], 90);
    EXPECT_EQ(LandDistance[3][5], 1);
    EXPECT_EQ(LandDistance[0][1], 9999);
    EXPECT_EQ(AirDistance[1][2], 1);
    EXPECT_EQ(blue.Rec->LandConnect[0].View(), "RedCity");
    // An entry without a neighbour holds the text "-1" and is not left empty, so code that walks
    // the list has to compare against that text.
    EXPECT_EQ(blue.Rec->LandConnect[11].View(), "-1");
    EXPECT_EQ(blue.Rec->Arrows[1].ArrowX, 150);
    EXPECT_EQ(blue.Rec->Arrows[1].ArrowPic, 2);
    EXPECT_EQ(blue.Rec->Arrows[1].ArrowY, 125);
    // The slot entry keeps only the installation's own name after set-up.
    EXPECT_EQ(blue.Rec->SlotSpec[0].View(), "Blue Capital");
    EXPECT_EQ(blue.Slots[0]->Rec.InstName.View(), "Blue Capital");
    EXPECT_EQ(blue.Slots[0]->Rec.OwnerName.View(), "Blue");
    // A vacant slot still points to an installation, whose type name is "-1". Test the type name,
    // not the pointer, to find out whether a slot is in use.
    EXPECT_EQ(blue.Slots[4]->Rec.TypeName.View(), "-1");
    // Six areas with five slots make 30. The two ports that BlueSea shares with its neighbours do
    // not lower the count.
    EXPECT_EQ(world.AllInst.size(), 30u);
}

TEST_F(WorldSetUp, SlotSpecWithoutColonUsesTheTextAsTypeAndName) {
    const TInst& isle = *Area("Isle").Slots[0];
    EXPECT_EQ(isle.Rec.TypeName.View(), SJ("島"));
    EXPECT_EQ(isle.Rec.InstName.View(), SJ("島"));
}

TEST_F(WorldSetUp, CoastalPortsAreSharedWithTheirSeaZone) {
    TArea& sea = Area("BlueSea");
    // Pointers are compared here, not names: the sea zone and the city hold the very same
    // installation, so a change made through one is seen through the other.
    EXPECT_EQ(sea.Slots[1], Area("BlueCity").Slots[1]);
    EXPECT_EQ(sea.SlotShared[1], 1);
    // The slot numbers of the two sides need not agree. The port in slot 1 of Isle is slot 2 of
    // the sea zone, because slot 1 there is taken by the port of BlueCity.
    EXPECT_EQ(sea.Slots[2], Area("Isle").Slots[1]);
    EXPECT_EQ(sea.SlotShared[2], 1);
    EXPECT_EQ(sea.Slots[3]->Rec.TypeName.View(), "-1");
    // Slot 0 keeps the zone's own sea installation, so the shared ports begin at slot 1.
    EXPECT_EQ(sea.Slots[0]->Rec.TypeName.View(), SJ("海"));
    // The braces make an array of five zeros, so this checks that no slot of RedCity is marked as
    // shared.
    EXPECT_EQ(Area("RedCity").SlotShared, (std::array<uint8_t, 5>{}));
}

TEST_F(WorldSetUp, CapitalsOfMinorCampsAreBoosted) {
    const TInstRec& capital = Area("BlueCity").Slots[0]->Rec;
    // The boost goes into the record of this one installation: its income is 30, while the City
    // row it was made from stays at 20. Writing to the row instead would raise the other cities
    // too.
    EXPECT_EQ(capital.Income2, 30);
    EXPECT_EQ(capital.Capacity, 2);
    EXPECT_EQ(capital.InstClass, 1);
    EXPECT_EQ(capital.InstFlags, 1);
    // The type row itself is untouched.
    EXPECT_EQ(InstTypeTable[FindInstType("City")].Income2, 20);
}

TEST_F(WorldSetUp, InstallationTreeAndRuntimeFields) {
    const TInstRec& vacant = InstTypeTable[0];
    EXPECT_EQ(vacant.UpgradeTo[0].View(), SJ("港"));
    EXPECT_EQ(vacant.UpgradeTo[1].View(), "Factory");
    EXPECT_EQ(vacant.UpgradeTo[2].View(), "Airfield");
    // The level is compared with that of Factory and not with a fixed number, so the test states
    // the rule that an upgrade lies one level above what it grows from.
    EXPECT_EQ(InstTypeTable[FindInstType("BigFactory")].UpgradeLevel,
              InstTypeTable[FindInstType("Factory")].UpgradeLevel + 1);
    const TInstRec& port = InstTypeTable[FindInstType(SJ("港"))];
    EXPECT_EQ(port.HP, 200);
    EXPECT_EQ(port.InstPercent, 100);
    // The comma is part of the text and must not end the field when the row is read.
    EXPECT_EQ(InstTypeTable[FindInstType("City")].Description.View(), "The city, its people");
}

TEST_F(WorldSetUp, ArmsRows) {
    const TArmsRec& tank = ArmsTable[FindArms("Tank")];
    EXPECT_EQ(tank.Category, kCategoryLand);
    EXPECT_EQ(tank.Kind, 8);
    EXPECT_EQ(tank.DevState, 0);
    EXPECT_EQ(tank.ChainDevCost, 200);
    const TArmsRec& red_tank = ArmsTable[FindArms("Red Tank")];
    EXPECT_EQ(red_tank.PowerValue, 0);  // column 34 left out
    EXPECT_EQ(red_tank.DevState, 1);
    const TArmsRec& carrier = ArmsTable[FindArms("Carrier")];
    EXPECT_EQ(carrier.Kind, kKindAircraftCarrier);
    EXPECT_EQ(carrier.CarryKind, kKindCarrierAircraft);
    EXPECT_EQ(carrier.CanBombard, 1);
    EXPECT_EQ(ArmsTable[FindArms("Fighter")].CanBombard, 0);
}

TEST_F(WorldSetUp, ProductListStopsAfterMinusOne) {
    const TCampRec& red = CampTable[4];
    EXPECT_EQ(red.ProductNames[0].View(), "Rifles");
    EXPECT_EQ(red.ProductNames[1].View(), "Red Tank");
    // The "-1" that ends the list is itself stored, and the entry after it stays empty. A reader
    // of the list has to stop at "-1".
    EXPECT_EQ(red.ProductNames[2].View(), "-1");
    EXPECT_EQ(red.ProductNames[3].View(), "");
    // Production goes by the full names in the list: Red may build "Red Tank", which gives it no
    // right to the separate arms "Tank".
    EXPECT_TRUE(CanProduce(*world.CampObjects[4], FindArms("Red Tank")));
    EXPECT_FALSE(CanProduce(*world.CampObjects[4], FindArms("Tank")));
    EXPECT_EQ(red.Colour, 0x3030D0);
    EXPECT_EQ(red.AllianceMask, 2);
    EXPECT_EQ(red.Relations[3], 10);
}

TEST_F(WorldSetUp, StartingUnits) {
    const TButai& rifles = Unit("1st Rifles");
    EXPECT_EQ(rifles.Strength, 10);  // -1 keeps: full strength
    EXPECT_EQ(rifles.State, kStateStandby);
    EXPECT_EQ(rifles.Base, Area("BlueCity").Slots[0]);
    EXPECT_EQ(rifles.Camp, world.CampObjects[3]);
    EXPECT_EQ(rifles.DestArea, -1);
    EXPECT_EQ(rifles.GarrisonArea, -1);
    EXPECT_EQ(rifles.CarrierId, -1);
    // A late element is checked because filling just the first steps with -1 would otherwise go
    // unnoticed.
    EXPECT_EQ(rifles.Route[99], -1);
    // 0.25 of 4 production turns done.
    const TButai& tanks = Unit("1st Tanks");
    EXPECT_EQ(tanks.State, kStateProducing);
    // A quarter of four turns is one, which leaves 4 - 1 = 3.
    EXPECT_EQ(tanks.TurnsLeft, 3);
    EXPECT_EQ(Unit("1st Wing").Strength, 4);
    EXPECT_EQ(Unit("1st Wing").Morale, 90);
    EXPECT_EQ(Unit("2nd Wing").Strength, 12);  // 0 also gives full strength
    EXPECT_EQ(Unit("2nd Wing").Morale, 100);   // not a number: the default
    EXPECT_EQ(Unit("1st Wing").Base, Area("BlueCity").Slots[2]);
    // An unaffiliated unit joins camp 1.
    EXPECT_EQ(Unit("Isle Watch").Camp, world.CampObjects[1]);
    // The name is rewritten together with the pointer. Saved blocks identify the camp by CampName,
    // and one that names no camp is refused, so the two must agree.
    EXPECT_EQ(Unit("Isle Watch").CampName.View(), CampTable[1].Name.View());
    EXPECT_EQ(Area("BlueCity").Slots[0]->Units.size(), 2u);
}

TEST_F(WorldSetUp, LandUnitInASeaZoneStartsAsTransportCargo) {
    const TButai& raiders = Unit("Red Raiders");
    // Arms points to the transport row while ArmsIndex still says Rifles. The two differ on
    // purpose during transport: Arms tells the present form, ArmsIndex and SavedArmsIndex what the
    // unit really is.
    EXPECT_EQ(raiders.Arms, &ArmsTable[TransportArmsIndex]);
    EXPECT_EQ(raiders.ArmsIndex, FindArms("Rifles"));
    EXPECT_EQ(raiders.SavedArmsIndex, FindArms("Rifles"));
    // The real strength, 5, is put aside in SavedStrength, because the transport itself counts as
    // one of one in Strength and MaxStrength.
    EXPECT_EQ(raiders.SavedStrength, 5);
    EXPECT_EQ(raiders.Strength, 1);
    EXPECT_EQ(raiders.MaxStrength, 1);
    EXPECT_EQ(raiders.TransportForm, kTransportTroop);
    // The ships of the zone are not converted.
    EXPECT_EQ(Unit("1st Fleet").Arms, &ArmsTable[FindArms("Carrier")]);
}

}  // namespace

namespace {

// Runs tarvex-world; `redirect` says what becomes of standard error.
std::string RunTool(const std::string& args, const std::string& redirect) {
    // The redirect is appended directly to the arguments, so it has to begin with a space. The
    // pipe carries standard output alone, and standard error joins it only if the redirect says
    // so.
    const std::string command = std::string(TARVEX_GAME_DIR) + "/tarvex-world " + args + redirect;
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // The pipe is closed after reading to the end. The exit status is not passed on, so the tests
    // judge the tool by its text.
    pclose(pipe);
    return out;
}

std::string ReadText(const std::string& path) {
    // Binary mode keeps the bytes as they are for an exact comparison. A file that cannot be
    // opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The summary of tarvex-world is read by scenario writers' checks: it must stay
// as the expected file shows.
TEST(WorldTool, PrintsTheSummaryOfAGameFolder) {
    // The process id in the folder name keeps test runs at the same time from writing into each
    // other's files.
    const std::string dir = ::testing::TempDir() + "/world_tool_ok_" + std::to_string(getpid());
    WriteGameDir(dir, FixtureFiles());
    // This call keeps standard output alone. The next one wants standard error alone, so it sends
    // that to the pipe first and drops standard output second; in the other order both would be
    // lost.
    EXPECT_EQ(RunTool(dir, " 2>/dev/null"),
              ReadText(std::string(TARVEX_TEST_DATA) + "/world/summary.txt"));
    // The fixture's carrier claims six places on purpose: a warning, not an error.
    EXPECT_EQ(RunTool(dir, " 2>&1 >/dev/null"),
              "warning: arms Carrier: CarryCapacity 6 is more than the 4 places a unit has\n");
}

TEST(WorldTool, PrintsTheFirstError) {
    const std::string dir = ::testing::TempDir() + "/world_tool_bad_" + std::to_string(getpid());
    // Only the unit file is altered. The search text includes the neighbouring field RedCity, so
    // the replacement hits a camp field and not some other "Red".
    WriteGameDir(dir, FixtureFiles([](const std::string& file, std::string& text) {
                     if (file == "ButaiData.csv")
                         ReplaceOnce(text, ",Red,RedCity,", ",Redd,RedCity,");
                 }));
    // Both streams are joined and compared whole, so any further message or a partial summary
    // beside the first error would fail the test.
    EXPECT_EQ(RunTool(dir, " 2>&1"),
              "error: ButaiData.csv, line 7, column 19: camp \"Redd\" names no camp of "
              "CampData.csv\n");
}

}  // namespace

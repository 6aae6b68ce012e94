// The rules of the six data files: fields, sections, conversions, and every
// problem refused with its place in the file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "media/log.h"
#include "media/sjis.h"
#include "tests/support/fixture_world.h"
#include "world/csv_text.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"
#include "world/world_checks.h"

namespace {

using TEdit = std::function<void(const std::string& file, std::string& text)>;

// Loads the fixture with `edit` applied; returns the error text, or "" on success.
std::string LoadError(const TEdit& edit, TWorld* world = nullptr) {
    SetErrorLogFile("");
    // The edit is applied to the file texts in memory before the load, so no test touches files on
    // disk.
    TMemoryWorldSource source(FixtureFiles(edit));
    TWorld local;
    // Callers that want to look at the loaded world pass their own. Without one the load goes into
    // a local world that is gone on return, and only the error text remains.
    auto error = StartNewWorld(world != nullptr ? *world : local, source);
    // Error texts are Shift-JIS like the data, while the expected strings in this file are UTF-8,
    // so they are converted before the comparison.
    return error ? SjisToUtf8(error->Text()) : "";
}

// Builds an edit for one file. The edit is called for each file in turn and must leave the others
// alone. It captures by value, because the arguments may be temporaries that are gone by the time
// the load runs it.
TEdit In(const std::string& file, const std::string& from, const std::string& to) {
    return [=](const std::string& f, std::string& text) {
        if (f == file) ReplaceOnce(text, from, to);
    };
}

TEST(CsvFields, SplitTable) {
    struct TCase {
        const char* row;
        std::vector<std::string> fields;
    };
    // An empty field between commas or after the last comma counts, but an empty or blank row has
    // no fields at all, not one empty field.
    const TCase cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "", "c"}},
        {"a,b,", {"a", "b", ""}},
        {",a", {"", "a"}},
        {"a b", {"a", "b"}},                // an unquoted space separates
        {"  a ,\tb  ", {"a", "b"}},         // blanks around fields are dropped
        {"\"x, y z\",b", {"x, y z", "b"}},  // quotes keep commas and spaces
        {"\"say \"\"hi\"\"\",b", {"say \"hi\"", "b"}},
        {"\"open", {"open"}},  // an unclosed quote runs to the end
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"", {}},
        {"   ", {}},
    };
    for (const TCase& c : cases) EXPECT_EQ(SplitCsvFields(c.row), c.fields) << c.row;
    // The explicit length of 5 keeps the zero byte inside the view. Splitting stops at that byte,
    // so the rest of the row, comma included, is dropped.
    EXPECT_EQ(SplitCsvFields(std::string_view("a\0b,c", 5)), (std::vector<std::string>{"a"}));
    // Shift-JIS text is split by bytes without harm: no trail byte is a comma or quote.
    EXPECT_EQ(SplitCsvFields(SJ("陸,海 空")),
              (std::vector<std::string>{SJ("陸"), SJ("海"), SJ("空")}));
}

// A field converts as a whole or not at all: "4x" gives the fallback, not 4. The fallback is 0
// unless the caller passes another, and a number too large for 32 bits gets it too.
TEST(CsvFields, Conversions) {
    EXPECT_EQ(ParseIntField("42"), 42);
    EXPECT_EQ(ParseIntField("-7"), -7);
    EXPECT_EQ(ParseIntField("+7"), 7);
    EXPECT_EQ(ParseIntField("4x"), 0);
    EXPECT_EQ(ParseIntField(""), 0);
    EXPECT_EQ(ParseIntField("99999999999"), 0);
    EXPECT_EQ(ParseIntField("x", 100), 100);
    EXPECT_EQ(ParseHexField("D06030"), 0xD06030);
    // Eight hex digits fill all 32 bits, so the top bit becomes the sign and ffffffff reads as -1.
    // Nine digits do not fit and give 0.
    EXPECT_EQ(ParseHexField("ffffffff"), -1);
    EXPECT_EQ(ParseHexField("G0"), 0);
    EXPECT_EQ(ParseHexField("123456789"), 0);
    EXPECT_EQ(ParseRealField("0.25"), 0.25);
    EXPECT_EQ(ParseRealField("-1"), -1.0);
    EXPECT_EQ(ParseRealField("1e2"), 100.0);
    // Real numbers have no fallback value. Text that is no finite number gives an empty result, so
    // the caller can tell it from a real 0.
    EXPECT_FALSE(ParseRealField("nan"));
    EXPECT_FALSE(ParseRealField("1e999"));
    EXPECT_FALSE(ParseRealField("."));
    // Letters: (byte position - 1) div 2; absent or empty gives 0.
    EXPECT_EQ(LetterIndex(CategoryLetters(), SJ("陸")), 0);
    // Each letter takes two bytes in Shift-JIS, so the fifth letter starts at byte position 9 and
    // (9 - 1) div 2 is 4. An unknown letter gives 0, the same as the first letter, so the result
    // alone cannot tell them apart.
    EXPECT_EQ(LetterIndex(CategoryLetters(), SJ("艇")), 4);
    EXPECT_EQ(LetterIndex(KindLetters(), SJ("輸")), 21);
    EXPECT_EQ(LetterIndex(KindLetters(), SJ("歩")), 16);
    EXPECT_EQ(LetterIndex(KindLetters(), "x"), 0);
    EXPECT_EQ(LetterIndex(KindLetters(), ""), 0);
}

TEST(CsvSections, HeaderMatchesAnywhereInAnyCase) {
    const std::vector<std::string> lines = {"comment", "notes #areainfo here", "row", "x#end"};
    TCsvSection section;
    ASSERT_EQ(FindCsvSection(lines, "#AREAINFO", section), TSectionResult::Found);
    EXPECT_EQ(section.FirstRow, 2);
    EXPECT_EQ(section.EndLine, 3);
    EXPECT_EQ(FindCsvSection(lines, "#AIRDIST", section), TSectionResult::NoHeader);
    // A missing header and a missing end line are separate results, because the load reports them
    // with different messages.
    EXPECT_EQ(FindCsvSection({"#AIRDIST", "1"}, "#AIRDIST", section), TSectionResult::NoEnd);
    // And a whole file whose header is in lower case with other text loads.
    EXPECT_EQ(LoadError(In("AreaData.csv", "#AREAINFO,idx", "rows: #areainfo,idx")), "");
}

TEST(DataFiles, ButaiRowsOverrideTheSharedArmsRow) {
    TWorld world;
    // Column 6 overrides Price1 of Rifles; production turns 8, progress 0.25: 6 left.
    ASSERT_EQ(LoadError(
                  [](const std::string& f, std::string& text) {
                      if (f == "ButaiData.csv") {
                          ReplaceOnce(text, "0,-1,-1,Rifles,-,-1,-1,", "0,-1,-1,Rifles,-,-1,77,");
                          ReplaceOnce(text, "Tank,-,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,0.25",
                                      "Tank,-,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,0.25");
                      }
                      if (f == "ArmsData.csv") {
                          // Production takes 8 turns instead of 4 after this edit. A progress of
                          // 0.25 means 2 of them are done, which leaves the 6 turns checked below.
                          ReplaceOnce(text, "0,10,4,3,0,", "0,10,8,3,0,");
                      }
                  },
                  &world),
              "");
    // The override from the unit's row is written into the arms table itself, so everything that
    // reads the Rifles row sees the price 77, not just this unit.
    EXPECT_EQ(ArmsTable[FindArms("Rifles")].Price1, 77);
    for (const TButai* unit : world.AllButai) {
        if (unit->Name.View() == "1st Tanks") {
            EXPECT_EQ(unit->State, kStateProducing);
            EXPECT_EQ(unit->TurnsLeft, 6);
        }
    }
}

TEST(DataFiles, RefusedDataTable) {
    struct TCase {
        TEdit edit;
        // The complete message is compared, and an empty text means the load must succeed. In
        // messages, lines count from 1 and columns from 0, so a row that is too short is reported
        // at the column equal to its field count: two fields, column 2.
        const char* error;
    };
    const TCase cases[] = {
        // Files and sections.
        {[](const std::string&, std::string&) {}, ""},
        {In("AreaData.csv", "#AIRDIST", "#AIRDISTANCE-LESS"), ""},  // still contains the tag
        {In("AreaData.csv", "#AIRDIST", "#NODIST"), "AreaData.csv: section #AIRDIST is missing"},
        {[](const std::string& f, std::string& text) {
             if (f != "CampData.csv") return;
             // The rows start after the line break that ends the header line and run up to the
             // first #END. The section stays well formed but empty, so the load complains about
             // missing camps and not about a missing section.
             const size_t rows = text.find('\n', text.find("#CAMPINFO")) + 1;
             text.erase(rows, text.find("#END") - rows);
         },
         "CampData.csv: section #CAMPINFO has no camps"},
        {In("InstData.csv", "#END", "#FIN"),
         "InstData.csv, line 1: section #INSTINFO has no #END line"},
        // Rows with too few fields.
        {In("AreaData.csv", ",Xx", ""),
         "AreaData.csv, line 9, column 17: an #AREAINFO row needs 18 fields, this row has 17"},
        {In("AreaData.csv", "5,Field,9999,2,3,1,4,0", "5,Field,9999,2,3,1,4"),
         "AreaData.csv, line 17, column 7: a #AREADIST row (name and one distance per area) needs "
         "8 fields, this row has 7"},
        {In("InstData.csv", ",Airfield\n", "\n"),
         "InstData.csv, line 10, column 17: an #INSTINFO row needs 18 fields, this row has 17"},
        {In("ArmsData.csv", ",2,2,0,40\n", ",2,2\n"),
         "ArmsData.csv, line 10, column 34: an #ARMINFO row (34 columns, a 35th may be left "
         "out) needs 35 fields, this row has 34"},
        {In("ButaiData.csv", ",Isle,0,0,100", ",Isle,0,0"),
         "ButaiData.csv, line 9, column 23: a #BUTAIINFO row needs 24 fields, this row has 23"},
        {In("CampData.csv", "Red,2,0", "Red,2"),
         "CampData.csv, line 11, column 2: a #CAMPNEGO row (camp, alliance bits, peace bits) "
         "needs 3 fields, this row has 2"},
        {In("CampData.csv", "Red,50,50,50,10,100", "Red,50,50,50,10"),
         "CampData.csv, line 20, column 5: a #CAMPRELATION row (camp and one value per camp) "
         "needs 6 fields, this row has 5"},
        {In("CampData.csv", "Red,Rifles,\"Red Tank\",-1,Tank", "Red"),
         "CampData.csv, line 16, column 1: a #CAMPPRODUCT row (camp and at least one product) "
         "needs 2 fields, this row has 1"},
        // Names that find nothing.
        {In("AreaData.csv", "2,BlueSea,Neutral", "2,BlueSea,Nobody"),
         "AreaData.csv, line 6, column 2: owner \"Nobody\" names no camp of CampData.csv"},
        {In("AreaData.csv", "\"Factory:Red Works\"", "\"Fort:Red Works\""),
         "AreaData.csv, line 7, column 13: slot type \"Fort\" names no installation type of "
         "InstData.csv"},
        {In("AreaData.csv", "3,RedCity,9999,1,2,0,3,1", "3,RedTown,9999,1,2,0,3,1"),
         "AreaData.csv, line 15, column 1: \"RedTown\" names no area of #AREAINFO"},
        {In("AreaData.csv", "3,RedCity,9999,1,2,0,3,1\n", ""),
         "AreaData.csv, line 11: section #AREADIST has no row for area \"RedCity\""},
        {In("AreaData.csv", "3,RedCity,BlueCity,Field", "3,RedC,BlueCity,Field"),
         "AreaData.csv, line 24, column 1: \"RedC\" names no area of #AREAINFO"},
        {In("AreaData.csv", "1,BlueCity,RedCity,130", "1,Blue,RedCity,130"),
         "AreaData.csv, line 27, column 1: \"Blue\" names no area of #AREAINFO"},
        {In("CampData.csv", "Outsider,0,8", "Outside,0,8"),
         "CampData.csv, line 12, column 0: \"Outside\" names no camp of #CAMPINFO"},
        {In("CampData.csv", "Red,Rifles", "Redd,Rifles"),
         "CampData.csv, line 16, column 0: \"Redd\" names no camp of #CAMPINFO"},
        {In("CampData.csv", "Red,50,50", "Rot,50,50"),
         "CampData.csv, line 20, column 0: \"Rot\" names no camp of #CAMPINFO"},
        {In("InstData.csv", "-1,0,0,0,0,0,0,0,0,0,0,0,-1,-,0,0,0,-",
            "Void,0,0,0,0,0,0,0,0,0,0,0,-1,-,0,0,0,-"),
         "InstData.csv, line 1: the type \"-1\" (empty slot) is missing"},
        {In("ButaiData.csv", "0,-1,-1,Rifles,", "0,-1,-1,Rifle,"),
         "ButaiData.csv, line 2, column 3: \"Rifle\" names no arms of ArmsData.csv"},
        {In("ButaiData.csv", ",Blue,BlueSea,0,", ",Blue,Atlantis,0,"),
         "ButaiData.csv, line 6, column 20: area \"Atlantis\" names no area of AreaData.csv"},
        {In("ButaiData.csv", ",Red,RedCity,0,", ",Red,RedCity,5,"),
         "ButaiData.csv, line 7, column 21: slot 5 is outside -1..4"},
        {In("ButaiData.csv", ",Red,RedCity,0,", ",Red,RedCity,-2,"),
         "ButaiData.csv, line 7, column 21: slot -2 is outside -1..4"},
        {[](const std::string& f, std::string& text) {
             if (f != "ArmsData.csv") return;
             // Both sea rows with the letter 輸 have to change. If one stayed, the land unit in
             // BlueSea would still have a transport ship to travel in and the load would succeed.
             ReplaceOnce(text, "海,輸,Transport", "海,駆,Transport");
             ReplaceOnce(text, "海,輸,Air_Transport", "海,駆,Air_Transport");
         },
         "ButaiData.csv, line 8, column 20: a unit that is not a ship stands in the sea area "
         "\"BlueSea\" and needs a transport ship row in ArmsData.csv to travel in"},
    };
    for (const TCase& c : cases) EXPECT_EQ(LoadError(c.edit), c.error);
}

TEST(DataFiles, DataTheGameAcceptsLoadsWithWarnings) {
    // A unit off the map, a unit without a base, a capital that names no area.
    const TEdit edit = [](const std::string& f, std::string& text) {
        if (f == "ButaiData.csv") {
            // A_EXIT is a special name that stands for a place off the map. Another unknown area
            // name, such as Atlantis in the table above, is refused.
            ReplaceOnce(text, ",Blue,BlueSea,0,", ",Blue,A_EXIT,0,");
            // Slot -1 is the lowest value accepted and only leaves the unit without a base; -2 is
            // an error.
            ReplaceOnce(text, ",Red,RedCity,0,", ",Red,RedCity,-1,");
        }
        if (f == "CampData.csv") ReplaceOnce(text, "D06030,BlueCity", "D06030,BlueTown");
    };
    TWorld world;
    // This must be an ASSERT, since the warnings below only mean something for a world that did
    // load.
    ASSERT_EQ(LoadError(edit, &world), "");
    const std::vector<std::string> warnings = WorldWarnings(world);
    // Looks for a part of the text, so the checks do not depend on how a warning names the unit or
    // camp.
    auto warned = [&](const std::string& part) {
        for (const std::string& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(warned("starts off the map")) << ::testing::PrintToString(warnings);
    EXPECT_TRUE(warned("without a base (slot -1)"));
    EXPECT_TRUE(warned("its capital BlueTown names no area"));
}

TEST(DataFiles, UnaffiliatedUnitsNeedCampOne) {
    // With only one camp, "無所属" units have no camp to join.
    const TEdit edit = [](const std::string& f, std::string& text) {
        if (f == "CampData.csv") {
            // Replaces the whole file. The three other sections must still be there with their
            // #END lines, but unlike #CAMPINFO they may be empty. The only camp has index 0, so
            // camp 1 does not exist.
            text =
                "#CAMPINFO\nOnly,0,0,0,0,0,0,0,0,0,-1\n#END\n#CAMPNEGO\n#END\n"
                "#CAMPPRODUCT\n#END\n#CAMPRELATION\n#END\n";
        }
        if (f == "AreaData.csv") {
            // The areas must not name camps that are gone, or the load could stop at an unknown
            // owner instead. Neutral is listed twice because ReplaceOnce changes one occurrence
            // per call.
            for (const char* owner :
                 {",Outsider,", ",Blue,", ",Neutral,", ",Red,", ",Neutral,", ",Reserve,"}) {
                ReplaceOnce(text, owner, ",Only,");
            }
        }
        if (f == "ButaiData.csv") {
            // One unit is enough. Units of the fixture that name Blue or Red would fail for
            // another reason, since those camps are gone.
            text =
                "#BUTAIINFO\n0,-1,-1,Rifles,-,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,Lost,"
                "無所属,Isle,0,0,100\n#END\n";
        }
    };
    EXPECT_EQ(
        LoadError(edit),
        "ButaiData.csv, line 2, column 19: units of no camp join camp 1, which does not exist");
}

// Rows beyond a table's capacity are refused, not written past the table.
TEST(DataFiles, RowsBeyondCapacity) {
    // The rows go in before the first #END, so they extend the first section of the file and the
    // sections after it stay intact.
    auto repeat_rows = [](std::string& text, const std::string& row, int times) {
        std::string more;
        for (int i = 0; i < times; ++i) more += row;
        ReplaceOnce(text, "#END", more + "#END");
    };
    EXPECT_EQ(LoadError([&](const std::string& f, std::string& text) {
                  if (f == "InstData.csv")
                      repeat_rows(text, "X,0,0,0,0,0,0,0,0,0,0,0,-1,-,0,0,0,-\n", 22);
              }),
              "InstData.csv, line 32, column 0: more than 30 installation types");
    EXPECT_EQ(LoadError([&](const std::string& f, std::string& text) {
                  if (f == "CampData.csv") repeat_rows(text, "C,0,0,0,0,0,0,0,0,0,-1\n", 46);
              }),
              "CampData.csv, line 53, column 0: more than 50 camps");
    EXPECT_EQ(LoadError([&](const std::string& f, std::string& text) {
                  if (f == "ArmsData.csv") {
                      repeat_rows(
                          text,
                          "1,B,陸,兵,R,R,r,0,1,1,1,1,1,1,1,1,1,1,1,1,1,0,兵,1,1,-1,-1,-1,-1,-1,-1,"
                          "1,1,1,1\n",
                          492);
                  }
              }),
              "ArmsData.csv, line 502, column 0: more than 500 arms");
    EXPECT_EQ(LoadError([&](const std::string& f, std::string& text) {
                  if (f == "AreaData.csv") {
                      repeat_rows(text, "9,Extra,Reserve,0,0,0,0,0,0,0,0,0,-1,-1,-1,-1,-1,A1\n",
                                  195);
                  }
              }),
              "AreaData.csv, line 204, column 0: more than 200 areas");
    std::string many;
    // Column 0 is the camp name, so product 152 stands in column 152, the place the message gives.
    for (int i = 0; i < 152; ++i) many += ",P";
    EXPECT_EQ(LoadError(In("CampData.csv", "Red,Rifles,\"Red Tank\",-1,Tank", "Red" + many)),
              "CampData.csv, line 16, column 152: more than 151 products");
    std::string exactly;
    // The limit itself must still load: 151 products fill the list exactly.
    for (int i = 0; i < 151; ++i) exactly += ",P";
    EXPECT_EQ(LoadError(In("CampData.csv", "Red,Rifles,\"Red Tank\",-1,Tank", "Red" + exactly)),
              "");
}

// The area image's neighbour fields are loop bounds and indexes: checked at load.
TEST(DataFiles, AreaInfoNeighboursAreChecked) {
    // Changes record 1 in the raw file image and loads the result. The record is copied out and
    // back with memcpy, because the string's bytes are not TAreaRec objects and need not be
    // aligned for one.
    auto with_record = [](const std::function<void(TAreaRec&)>& change) {
        TDataFiles files = FixtureFiles();
        std::string& dat = files[kAreaInfoFile];
        TAreaRec rec;
        std::memcpy(&rec, dat.data() + sizeof(TAreaRec), sizeof rec);  // BlueCity
        change(rec);
        std::memcpy(dat.data() + sizeof(TAreaRec), &rec, sizeof rec);
        TMemoryWorldSource source(files);
        TWorld world;
        auto error = StartNewWorld(world, source);
        return error ? error->Text() : "";
    };
    // A record has 13 neighbour entries, so a count may be 13 but not 14. SeaNeighbourLast below
    // is an index and not a count, hence its range of -1 to 12, with -1 for none.
    EXPECT_EQ(with_record([](TAreaRec& r) { r.NeighbourCount = 14; }),
              "AreaInfo.dat: record 1 (BlueCity), NeighbourCount 14 is outside 0..13");
    EXPECT_EQ(with_record([](TAreaRec& r) { r.NeighbourCount = -1; }),
              "AreaInfo.dat: record 1 (BlueCity), NeighbourCount -1 is outside 0..13");
    EXPECT_EQ(with_record([](TAreaRec& r) { r.SeaNeighbourLast = 13; }),
              "AreaInfo.dat: record 1 (BlueCity), SeaNeighbourLast 13 is outside -1..12");
    EXPECT_EQ(with_record([](TAreaRec& r) { r.IslandLinkCount = 99; }),
              "AreaInfo.dat: record 1 (BlueCity), IslandLinkCount 99 is outside 0..13");
    // The fixture has areas 0 to 5, so 6 is the first bad index. Entry 5 lies beyond BlueCity's
    // two neighbours and is checked all the same, unlike the names.
    EXPECT_EQ(with_record([](TAreaRec& r) { r.NeighbourIndex[5] = 6; }),
              "AreaInfo.dat: record 1 (BlueCity), NeighbourIndex[5] 6 is not an area index "
              "below 6");
    EXPECT_EQ(with_record([](TAreaRec& r) { r.NeighbourNames[1].Set("Nowhere"); }),
              "AreaInfo.dat: record 1 (BlueCity), neighbour 1 \"Nowhere\" names no area of "
              "AreaData.csv");
    // Entries beyond the count are not names of areas, and need not be.
    EXPECT_EQ(with_record([](TAreaRec& r) { r.NeighbourNames[5].Set("Nowhere"); }), "");
    TDataFiles files = FixtureFiles();
    // One byte less than 200 * 1592 = 318400 is enough to refuse the file; the size must match
    // exactly.
    files[kAreaInfoFile].pop_back();
    TMemoryWorldSource short_source(files);
    TWorld world;
    EXPECT_EQ(StartNewWorld(world, short_source)->Text(),
              "AreaInfo.dat: the file has 318399 bytes, it must have 318400 (200 area records of "
              "1592 bytes)");
    // Starts again from intact files, so that the missing unit file is the only problem left to
    // report.
    files = FixtureFiles();
    files.erase(kButaiDataFile);
    TMemoryWorldSource missing(files);
    EXPECT_EQ(StartNewWorld(world, missing)->Text(), "ButaiData.csv: the file is missing");
}

// A failed load changes nothing: the running world and the tables stay as they were.
TEST(DataFiles, AFailedLoadLeavesTheWorldAlone) {
    TWorld world;
    ASSERT_EQ(LoadError({}, &world), "");
    const int areas = AreaCount, units = static_cast<int>(world.AllButai.size());
    const std::string first_name = AreaTable[1].Name.Str();
    // Area 1 is BlueCity. The pointer is kept to show later that its object was not replaced by a
    // new one, even one with equal contents.
    TArea* blue = world.AreaObjects[1];
    const std::string error = LoadError(
        [](const std::string& f, std::string& text) {
            // The new name would show up in AreaTable if a failed load had already written part of
            // its data. Slot 9, outside -1..4, is a further reason for the load to fail.
            if (f == "AreaData.csv") ReplaceOnce(text, "1,BlueCity,Blue,", "1,Elsewhere,Blue,");
            if (f == "ButaiData.csv") ReplaceOnce(text, ",Red,RedCity,0,", ",Red,RedCity,9,");
        },
        &world);
    EXPECT_NE(error, "");
    EXPECT_EQ(AreaCount, areas);
    EXPECT_EQ(AreaTable[1].Name.Str(), first_name);
    // Lookups by name must still work on the old table, so the name from the refused file finds
    // nothing.
    EXPECT_EQ(FindArea("Elsewhere"), -1);
    EXPECT_EQ(world.AreaObjects[1], blue);
    EXPECT_EQ(static_cast<int>(world.AllButai.size()), units);
}

TEST(AreaInfo, RoundTripIsByteIdentical) {
    // Every byte survives, including the ones the game does not interpret and the
    // records beyond the area count.
    std::string image(kAreaInfoSize, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& byte : image) byte = static_cast<char>(random());
    auto data = NewWorldData();
    // A result that tests false means no error. Random bytes pass here, so reading the image does
    // not check neighbour ranges; those are refused when a whole world is loaded.
    ASSERT_FALSE(ReadAreaInfoDat(image, *data));
    EXPECT_EQ(WriteAreaInfoDat(data->Tables.Areas), image);
    // The fixture's image, too, and a string whose length byte lies.
    const std::string fixture = FixtureFiles()[kAreaInfoFile];
    ASSERT_FALSE(ReadAreaInfoDat(fixture, *data));
    EXPECT_EQ(WriteAreaInfoDat(data->Tables.Areas), fixture);
    // The string has room for 32 bytes. View must cut a larger stored length down to that, or it
    // would read into the fields that follow.
    data->Tables.Areas[0].Name.Length = 200;
    EXPECT_EQ(data->Tables.Areas[0].Name.View().size(), 32u);
}

}  // namespace

// The gallery's content list: what a row gives, which rows are refused and why,
// the limits of the lists, the seen marks the scripts set and the completion figure.
#include "frontend/cg_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/config_file.h"
#include "media/sjis.h"

namespace {

TStringList Lines(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    return lines;
}

// Fills the picture fields up to their fixed number with -1 and puts the name last. A row
// therefore has 18 pictures and a name, 19 fields in all, and the parser refuses a row with fewer.
std::string PictureRow(std::vector<std::string> pictures, const std::string& name) {
    pictures.resize(kCGPictureFields, "-1");
    std::string row;
    for (const std::string& p : pictures) row += p + ",";
    return row + name;
}

bool Mentions(const std::vector<std::string>& faults, const std::string& part) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(part) != std::string::npos; });
}

TEST(CGListParse, GoodRowsFillBothLists) {
    // The text mixes what a good file may hold: a line before the first section, blank lines
    // between rows, and section marks in either case. None of these may count as a fault.
    const std::string name = SJ("開戦前夜");
    TCGListData list;
    const auto faults = ParseCGList(
        Lines("comment line\r\n#cglist\r\n" + PictureRow({"00002", "00007", "00015"}, name) +
              "\r\n\r\n" + PictureRow({"00001"}, "B") +
              "\r\n#End\r\n#EVELIST\r\nS01,sc_brief.txt,mainsrf.txt,S_BRIEF," + SJ("作戦会議") +
              "\r\n#END\r\n"),
        list);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    ASSERT_EQ(list.CGCount, 2);
    // Three pictures in the first row and one in the second; the -1 fields are not counted.
    EXPECT_EQ(list.CGPictureCount, 4);
    EXPECT_EQ(list.CGList[0].Pictures[0], "00002");
    EXPECT_EQ(list.CGList[0].Pictures[2], "00015");
    EXPECT_EQ(list.CGList[0].Pictures[3], "-1");
    EXPECT_EQ(list.CGList[0].Name, name);
    ASSERT_EQ(list.EventCount, 1);
    const TEventRecord& scene = list.EventList[0];
    EXPECT_EQ(scene.Key, "S01");
    EXPECT_EQ(scene.Script, "sc_brief.txt");
    EXPECT_EQ(scene.List, "mainsrf.txt");
    EXPECT_EQ(scene.Label, "S_BRIEF");
    EXPECT_EQ(scene.Name, SJ("作戦会議"));
}

TEST(CGListParse, LongFieldsAreCutAt32BytesOnACharacterBoundary) {
    // 17 double-byte characters are 34 bytes: the cut keeps 16 of them, never half.
    std::string name;
    for (int i = 0; i < 17; ++i) name += SJ("戦");
    TCGListData list;
    ParseCGList(
        Lines("#CGLIST\n" + PictureRow({std::string(40, '7')}, name) + "\n#END\n#EVELIST\n#END\n"),
        list);
    ASSERT_EQ(list.CGCount, 1);
    EXPECT_EQ(list.CGList[0].Pictures[0], std::string(32, '7'));
    EXPECT_EQ(list.CGList[0].Name.size(), 32u);
    // Byte 32 lies between the sixteenth and seventeenth characters, so the plain prefix is the
    // expected name.
    EXPECT_EQ(list.CGList[0].Name, name.substr(0, 32));
}

// One damaged text with what must survive it: the two counts are the rows still taken, which shows
// that a fault in one row or section does not discard the others.
struct TBadFile {
    const char* what;
    std::string text;
    int cg_count, event_count;
    const char* fault;  // part of the message expected
};

TEST(CGListParse, FaultsAreReportedAndOnlyWholeRowsTaken) {
    const std::string good = PictureRow({"1"}, "A");
    // Line numbers in the messages count from 1 and include the section marks. A section without
    // an end line keeps its rows, and a missing section does not stop the other from being read.
    const TBadFile cases[] = {
        {"short picture row", "#CGLIST\n1,2,3\n" + good + "\n#END\n#EVELIST\n#END\n", 1, 0,
         "line 2: #CGLIST row has 3 of its 19 fields"},
        {"short scene row", "#CGLIST\n#END\n#EVELIST\nS1,a.txt,b.txt,L\nS2,a,b,c,d\n#END\n", 0, 1,
         "line 4: #EVELIST row has 4 of its 5 fields"},
        {"no picture section", "#EVELIST\nS1,a,b,c,d\n#END\n", 0, 1, "no #CGLIST section"},
        {"no scene section", "#CGLIST\n" + good + "\n#END\n", 1, 0, "no #EVELIST section"},
        {"no end line", "#EVELIST\nS1,a,b,c,d\nS2,a,b,c,d\n", 0, 2,
         "the #EVELIST section has no #END line"},
        {"empty file", "", 0, 0, "no #CGLIST section"},
    };
    for (const TBadFile& c : cases) {
        SCOPED_TRACE(c.what);
        TCGListData list;
        const auto faults = ParseCGList(Lines(c.text), list);
        // Searches all messages because a text can have several faults. The one without an end
        // line, for example, also lacks the picture section.
        EXPECT_TRUE(Mentions(faults, c.fault)) << (faults.empty() ? "" : faults.front());
        EXPECT_EQ(list.CGCount, c.cg_count);
        EXPECT_EQ(list.EventCount, c.event_count);
    }
}

TEST(CGListParse, RowsBeyondTheListsCapacityAreRefused) {
    // The lists hold 40 picture rows and 100 scenes, and the text has 43 and 101. Each refused row
    // gives its own message, so 3 + 1 = 4 faults are expected.
    std::string text = "#CGLIST\n";
    for (int i = 0; i < kMaxCGSets + 3; ++i)
        text += PictureRow({std::to_string(i + 1)}, "n") + "\n";
    text += "#END\n#EVELIST\n";
    for (int i = 0; i < kMaxScenes + 1; ++i) text += "K" + std::to_string(i) + ",a,b,c,d\n";
    text += "#END\n";
    TCGListData list;
    const auto faults = ParseCGList(Lines(text), list);
    EXPECT_EQ(list.CGCount, kMaxCGSets);
    EXPECT_EQ(list.CGPictureCount, kMaxCGSets);
    EXPECT_EQ(list.EventCount, kMaxScenes);
    // The rows are taken in order and the surplus is dropped from the end, so the last scene kept
    // is the hundredth, with key K99.
    EXPECT_EQ(list.EventList[kMaxScenes - 1].Key, "K99");
    EXPECT_EQ(faults.size(), 4u);
    EXPECT_TRUE(Mentions(faults, "#CGLIST holds more than 40 rows"));
    EXPECT_TRUE(Mentions(faults, "#EVELIST holds more than 100 rows"));
}

TEST(CGListParse, PictureNumbers) {
    const struct {
        const char* field;
        bool is_number;
        int32_t value;
    } cases[] = {{"00012", true, 12},
                 {"-1", false, 0},
                 {"", false, 0},
                 {"12a", false, 0},
                 {"2147483647", true, INT32_MAX},
                 {"2147483648", false, 0},
                 {"+5", true, 5},
                 {"-", false, 0},
                 {"#", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // A starting value that no case expects, so a success that forgot to store its number
        // would be noticed.
        int32_t n = -7;
        EXPECT_EQ(CGPictureNumber(c.field, n), c.is_number);
        if (c.is_number) {
            EXPECT_EQ(n, c.value);
        }
    }
}

// Two picture sets and three scenes with tables of marks that belong to the test, so the program's
// own marks are not touched. The scene key S1 stands in rows 0 and 2.
class CGMarks : public ::testing::Test {
  protected:
    CGMarks() {
        // Set 0 has twelve pictures, so its last two share marks 10 and 11 with set 1.
        std::vector<std::string> twelve;
        for (int i = 1; i <= 12; ++i) twelve.push_back(std::to_string(100 + i));
        ParseCGList(Lines("#CGLIST\n" + PictureRow(twelve, "A") + "\n" +
                          PictureRow({"7", "x7", "00007"}, "B") +
                          "\n#END\n#EVELIST\nS1,a,b,c,d\nS2,a,b,c,d\nS1,e,f,g,h\n#END\n"),
                    list);
    }
    TCGListData list;
    std::array<int32_t, kCGSeenCount> cg_seen{};
    std::array<int32_t, kEventSeenCount> event_seen{};
};

TEST_F(CGMarks, APictureMarksEveryFieldThatNamesIt) {
    EXPECT_TRUE(MarkPictureSeenIn(list, 7, cg_seen));
    // A mark's place is set × 10 + field and its value is the picture number. For set 1, fields 0
    // and 2 give places 10 and 12; the leading zeros of 00007 do not matter because numbers are
    // compared, not texts.
    EXPECT_EQ(cg_seen[10], 7);
    EXPECT_EQ(cg_seen[11], 0);  // "x7" is not a number
    EXPECT_EQ(cg_seen[12], 7);
    EXPECT_FALSE(MarkPictureSeenIn(list, 8, cg_seen));
    // A set's eleventh picture lands on the next set's first mark.
    EXPECT_TRUE(MarkPictureSeenIn(list, 111, cg_seen));
    // Picture 111 is field 10 of set 0, so its place is 0 × 10 + 10 = 10 and it overwrites the 7
    // that set 1 had put there.
    EXPECT_EQ(cg_seen[10], 111);
}

TEST_F(CGMarks, NoPictureNeverMatches) {
    // "-1" marks no picture: a background command naming -1 must not unlock them all.
    EXPECT_FALSE(MarkPictureSeenIn(list, -1, cg_seen));
    EXPECT_TRUE(std::all_of(cg_seen.begin(), cg_seen.end(), [](int32_t v) { return v == 0; }));
}

TEST_F(CGMarks, MarksPastTheTableAreNeverWritten) {
    TCGListData full;
    std::string text = "#CGLIST\n";
    for (int i = 0; i < kMaxCGSets; ++i) {
        std::vector<std::string> p(kCGPictureFields, "-1");
        // Field 17 of the last set would be place 39 × 10 + 17 = 407, past the table's 400 marks.
        // The set before it gives 397, which still fits, so the call succeeds and skips just the
        // last one.
        p[17] = "5";
        text += PictureRow(p, "n") + "\n";
    }
    ParseCGList(Lines(text + "#END\n#EVELIST\n#END\n"), full);
    EXPECT_TRUE(MarkPictureSeenIn(full, 5, std::span<int32_t>(cg_seen.data(), cg_seen.size())));
    EXPECT_EQ(cg_seen[38 * 10 + 17], 5);  // inside the table
    EXPECT_EQ(cg_seen[399], 0);
}

TEST_F(CGMarks, ASceneKeyMarksEveryRowWithIt) {
    EXPECT_TRUE(MarkSceneSeenIn(list, "S1", event_seen));
    // A scene's mark is not a fixed number: any value from 1 to 65535 means seen, and 0 means not
    // seen. Code that reads the marks must therefore compare with zero.
    EXPECT_GE(event_seen[0], 1);
    EXPECT_LE(event_seen[0], 65535);
    EXPECT_EQ(event_seen[1], 0);
    EXPECT_GE(event_seen[2], 1);
    EXPECT_FALSE(MarkSceneSeenIn(list, "s1", event_seen));  // keys are exact
    EXPECT_EQ(SeenSceneCount(list, event_seen), 2);
}

TEST_F(CGMarks, CompletionCountsTheFirstTenMarksOfEachSet) {
    cg_seen[0] = 101;
    cg_seen[9] = 110;
    // Counted as the first mark of set 1, although picture 111 belongs to set 0: the count goes by
    // place, not by the picture stored there.
    cg_seen[10] = 111;
    cg_seen[25] = 1;  // a mark of a third set, which the list does not hold
    EXPECT_EQ(SeenPictureCount(list, cg_seen), 3);
}

// The marks the scripts set are saved at once and come back with the settings file.
TEST(CGSeenFlags, SurviveTheSettingsFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarvex-cglist-" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id would bring its own settings file
    // into this test.
    std::filesystem::remove_all(dir);
    SetConfigFolder(dir.string());
    SetDefaultSettings(ProgramSettings());
    ParseCGList(Lines("#CGLIST\n" + PictureRow({"3", "4"}, "A") + "\n" + PictureRow({"4"}, "B") +
                      "\n#END\n#EVELIST\nS1,a,b,c,d\nS2,a,b,c,d\n#END\n"),
                GalleryList);
    // Picture 4 is field 1 of set 0 and field 0 of set 1, so places 1 and 10 are marked.
    MarkPictureSeen(4);
    MarkSceneSeen("S2");
    // Kept for comparison after loading, because the value cannot be known beforehand.
    const int32_t scene_mark = EventSeen[1];
    // No save was asked for here, so the file can only come from the marking calls.
    EXPECT_TRUE(std::filesystem::exists(ConfigFilePath()));
    // Wipes the marks in memory, so those found after loading must have come from the file.
    SetDefaultSettings(ProgramSettings());
    LoadConfig();
    EXPECT_EQ(CGSeen[0], 0);
    EXPECT_EQ(CGSeen[1], 4);
    EXPECT_EQ(CGSeen[10], 4);
    EXPECT_EQ(EventSeen[0], 0);
    EXPECT_EQ(EventSeen[1], scene_mark);
    EXPECT_NE(scene_mark, 0);
    // The list, the settings and the folder are globals, so they are put back for the tests that
    // follow.
    GalleryList = TCGListData{};
    SetDefaultSettings(ProgramSettings());
    SetConfigFolder(".");
    std::filesystem::remove_all(dir);
}

// Two rounded decimals, except that a full count is written without any: 2 / 3 = 66.666… gives
// 66.67%. A total of 0 must be caught before the division.
TEST(CGCompletion, Text) {
    EXPECT_EQ(CompletionText(3, 3), "100%");
    EXPECT_EQ(CompletionText(1, 3), "33.33%");
    EXPECT_EQ(CompletionText(2, 3), "66.67%");
    EXPECT_EQ(CompletionText(0, 5), "0.00%");
    EXPECT_EQ(CompletionText(1, 200), "0.50%");
    EXPECT_EQ(CompletionText(0, 0), "0.00%");  // nothing listed
}

}  // namespace

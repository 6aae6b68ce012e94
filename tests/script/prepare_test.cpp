// Loading and preparing: left-trimming, the substring filter, splitting into fields,
// IF linking.

#include <gtest/gtest.h>

#include "script/read_labels.h"
#include "script_harness.h"

namespace {

std::vector<std::string> Kept(TScriptHarness& h) {
    std::vector<std::string> kept;
    for (int i = 0; i < h.Script.LineCount(); ++i) kept.push_back(h.Script.Lines[i].Text);
    return kept;
}

TEST(ScriptPrepare, FilterTestsSubstringsNotWords) {
    TScriptHarness h;
    h.Script.AddCommand("wait", nullptr);
    h.Load(
        "SET_V #1 = 2\n"
        "HAPPEND\n"
        "SAMPEND\n"
        "GOSUB SUB\n"    // no tested word: dropped
        "GOSUB SUB :\n"  // the colon keeps it
        "RETURN\n"       // dropped
        "RETURNWAIT\n"   // holds a command name
        "free text\n"
        "\n"
        "   // SET #1 = 5\n"  // a comment, also when indented
        ":LABEL\n"
        "  \tinc #2");
    EXPECT_EQ(Kept(h), (std::vector<std::string>{"SET_V #1 = 2", "HAPPEND", "SAMPEND",
                                                 "GOSUB SUB :", "RETURNWAIT", ":LABEL", "inc #2"}));
    // Fields[0] is upper case after preparation; the others are kept as written.
    EXPECT_EQ(h.Script.Line(6).Field(0), "INC");
    EXPECT_EQ(h.Script.Line(6).Keyword, TKeyword::Inc);
}

// The filter's answers are remembered from load to load; a command registered
// between two loads must still keep its lines at the second.
TEST(ScriptPrepare, ACommandRegisteredLaterKeepsItsLinesAtTheNextLoad) {
    TScriptHarness h;
    const std::string text = "fanfare 3\nfree text\n";
    h.Load(text);
    EXPECT_EQ(h.Script.LineCount(), 0);
    h.Script.AddCommand("FANFARE", nullptr);
    h.Load(text);
    EXPECT_EQ(Kept(h), (std::vector<std::string>{"fanfare 3"}));
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The scene loads the main script at every event point; each load must give the
// table a fresh preparation would: the file as it is now, without what ADD appended
// in the pass before, and with its faults reported again.
TEST(ScriptReload, EachLoadSeesTheFileAsItIsNow) {
    struct TCase {
        const char* name;
        std::string first, second;  // the file at the first and at the second load
        std::vector<std::string> kept;
    } cases[] = {
        {"unchanged", "INC #1\nEND", "INC #1\nEND", {"INC #1", "END"}},
        {"changed", "INC #1\nEND", "INC #2\nEND", {"INC #2", "END"}},
        {"longer", "INC #1", "INC #1\nINC #2", {"INC #1", "INC #2"}},
        {"after ADD", "ADD more.txt\nEND", "ADD more.txt\nEND", {"ADD more.txt", "END"}},
    };
    for (const TCase& c : cases) {
        TScriptHarness h;
        h.AddFile("more.txt", "INC #9\n:MORE");
        h.Script.OnAddApprove = [](std::string_view) { return true; };
        h.Load(c.first);
        h.RunToEnd();
        h.Ends = 0;
        h.Load(c.second);
        EXPECT_EQ(Kept(h), c.kept) << c.name;
        EXPECT_EQ(h.Script.ProgramCounter(), 0) << c.name;
    }
}

TEST(ScriptReload, EachLoadReportsTheFaultsOfTheScriptAgain) {
    struct TCase {
        const char* script;
        const char* fault;
    } cases[] = {
        {"ENDIF\nINC #1", "ENDIF without IF"},                     // found when preparing
        {"SHOW abc\nINC #1", "operand is not a number: \"abc\""},  // found when running
    };
    for (const TCase& c : cases) {
        TScriptHarness h;
        h.Script.AddCommand("SHOW", [&h](TXcriptOperation& op, const TScriptLine& args) {
            op.Finish();
            h.Script.EvalOperand(args.Field(1));
        });
        for (int pass = 0; pass < 2; ++pass) {
            h.Ends = 0;
            h.Load(c.script);
            h.RunToEnd();
        }
        EXPECT_EQ(h.Vars[1], 2) << c.script;
        EXPECT_EQ(Count(h.Errors(), c.fault), 2) << h.Errors();
    }
}

TEST(ScriptPrepare, AllBlankOrCommentsEndsAtFirstStep) {
    TScriptHarness h;
    h.Load("\n// IF\n   \n");
    EXPECT_EQ(h.Script.LineCount(), 0);
    EXPECT_TRUE(h.Script.Step());
    EXPECT_EQ(h.Ends, 1);
}

TEST(ScriptPrepare, SplitsAtSingleSpacesOnly) {
    TScriptLine line;
    SplitLine("CMD  a\tb c ", line);
    EXPECT_EQ(line.Field(0), "CMD");
    EXPECT_EQ(line.Field(1), "");      // two spaces give an empty field
    EXPECT_EQ(line.Field(2), "a\tb");  // tabs do not separate
    EXPECT_EQ(line.Field(3), "c");
    EXPECT_EQ(line.Field(4), "");
}

TEST(ScriptPrepare, LongFieldIsCutTo64BytesOnACharacterBoundary) {
    TScriptLine line;
    const std::string ascii(70, 'x');
    SplitLine("DISPLAYMSG " + ascii, line);
    EXPECT_EQ(line.Field(1), ascii.substr(0, 64));
    // 33 two-byte characters: the 33rd would straddle byte 64, so 32 stay.
    std::string kana;
    for (int i = 0; i < 33; ++i) kana += SJ("あ");
    SplitLine("DISPLAYMSG " + kana, line);
    EXPECT_EQ(line.Field(1).size(), 64u);
    EXPECT_EQ(line.Field(1), kana.substr(0, 64));
}

TEST(ScriptPrepare, ThirteenthFieldIsDroppedAndReported) {
    TScriptHarness h;
    h.Load("SET #1 = 1\nSET 1 2 3 4 5 6 7 8 9 10 11 12 13");
    const TScriptLine& line = h.Script.Line(1);
    EXPECT_EQ(line.Field(11), "11");
    EXPECT_NE(h.Errors().find("Err:test.txt:2: more than twelve fields"), std::string::npos)
        << h.Errors();
    // Trailing spaces after twelve fields are not a fault.
    TScriptLine twelve;
    EXPECT_EQ(SplitLine("A 1 2 3 4 5 6 7 8 9 10 11 ", twelve).DroppedFields, 0);
}

TEST(ScriptPrepare, UpperCaseLeavesDoubleByteCharactersAlone) {
    // The trail byte of "ツ" (83 63) is the letter 'c'; upper-casing it would make "イ".
    EXPECT_EQ(UpperScript("abc" + SJ("ツ") + "c"), "ABC" + SJ("ツ") + "C");
}

TEST(ScriptPrepare, IfLinkingAtDepth) {
    TScriptHarness h;
    h.Load(
        "IF (#1=1)\n"  // 0 depth 1
        "THEN\n"       // 1
        "IF (#2=1)\n"  // 2 depth 2
        "THEN\n"       // 3
        "ELSE\n"       // 4
        "ENDIF\n"      // 5 depth 1
        "ELSE\n"       // 6
        "IF (#3=1)\n"  // 7 depth 2: overwrites the IF of depth 2
        "THEN\n"       // 8
        "ENDIF\n"      // 9
        "ENDIF");      // 10 depth 0
    const int depth[] = {1, 1, 2, 2, 2, 1, 1, 2, 2, 1, 0};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(h.Script.Line(i).Depth, depth[i]) << i;
    EXPECT_EQ(h.Script.Line(1).IfLine, 0);
    EXPECT_EQ(h.Script.Line(3).IfLine, 2);
    EXPECT_EQ(h.Script.Line(4).IfLine, 2);
    EXPECT_EQ(h.Script.Line(6).IfLine, 0);
    EXPECT_EQ(h.Script.Line(8).IfLine, 7);
    EXPECT_EQ(h.Errors(), "");
}

TEST(ScriptPrepare, NestingBeyondEightStillWorksAndIsReported) {
    TScriptHarness h;
    std::string text;
    for (int i = 0; i < 10; ++i) text += "IF (#1=0)\nTHEN\n";
    text += "SET #2 = 9\nELSE\nSET #3 = 9\n";
    for (int i = 0; i < 10; ++i) text += "ENDIF\n";
    h.Load(text);
    h.RunToEnd();
    EXPECT_EQ(h.Vars[2], 9);
    EXPECT_EQ(h.Vars[3], 0);
    EXPECT_NE(h.Errors().find("test.txt:17: IF blocks nested deeper than 8"), std::string::npos)
        << h.Errors();
}

TEST(ScriptPrepare, StrayEndifAndOrphanThenAreReportedNotOverrun) {
    TScriptHarness h;
    h.Load("ENDIF\nTHEN\nSET #1 = 1\nENDIF\nSET #2 = 2");
    h.RunToEnd();
    const std::string errors = h.Errors();
    EXPECT_NE(errors.find("test.txt:1: ENDIF without IF"), std::string::npos) << errors;
    EXPECT_NE(errors.find("test.txt:2: THEN without IF"), std::string::npos) << errors;
    EXPECT_EQ(h.Vars[2], 2);  // the game goes on
}

TEST(ScriptPrepare, MoreThan13000LinesKeepsTheFirst13000) {
    TScriptHarness h;
    std::string text;
    for (int i = 0; i < 13005; ++i) text += "INC #1\n";
    h.Load(text);
    EXPECT_EQ(h.Script.LineCount(), 13000);
    EXPECT_NE(h.Errors().find("test.txt:13001: the script has more than 13000"), std::string::npos)
        << h.Errors();
}

TEST(ScriptPrepare, MissingFileGivesAnEmptyScript) {
    TScriptHarness h;
    h.Script.LoadScript("nothere.txt");
    EXPECT_EQ(h.Script.LineCount(), 0);
    EXPECT_NE(h.Errors().find("script file not found"), std::string::npos);
    h.Script.LoadScript("../etc/passwd");
    EXPECT_NE(h.Errors().find("script file name not allowed"), std::string::npos);
}

}  // namespace

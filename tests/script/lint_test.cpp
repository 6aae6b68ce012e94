// The script checker: each problem it looks for, and silence on a sound script.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "media/sjis.h"
#include "script/command_names.h"
#include "script/script_lint.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, since the checker also looks at files beside the one it is
// given. Write puts scripts there in the form the game uses, and Lint turns the messages into
// short lines that can be compared.
class LintFixture : public ::testing::Test {
  protected:
    LintFixture() {
        // The test name is part of the folder name, so tests running at the same time do not see
        // each other's scripts.
        dir_ = fs::temp_directory_path() /
               ("tarvex-lint-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left files behind. An old mainscr.txt or added file
        // would change what the checker finds.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~LintFixture() override { fs::remove_all(dir_); }

    // Writes a Shift-JIS file with CR LF line ends; Text is UTF-8 with "\n".
    std::string Write(const std::string& name, const std::string& text) {
        std::string sjis = Utf8ToSjis(text);
        std::string crlf;
        for (char c : sjis) {
            // Looking for "\n" byte by byte works on Shift-JIS text, because the second byte of a
            // two-byte character is never below 0x40.
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        const fs::path path = dir_ / name;
        // Binary mode keeps the line ends as built above. The stream is a temporary, so the file
        // is closed and complete before its path is returned.
        std::ofstream(path, std::ios::binary) << crlf;
        return path.string();
    }
    std::vector<std::string> Lint(const std::vector<std::string>& paths) {
        std::vector<std::string> lines;
        for (const TLintMessage& m : LintScripts(paths, SceneCommandNameList()))
            lines.push_back(fs::path(m.File).filename().string() + ":" + std::to_string(m.Line) +
                            ": " + m.Text);
        return lines;
    }

    fs::path dir_;
};

// Comes close to many of the reported problems without causing one. S_INTRO is defined only in the
// added file, which jumps back to MAIN_END here, so labels must be looked up across both. Every
// path ends at RETURN2TITLE.
const char* kSoundMain =
    "// the main script\n"
    "IF (#1002=0) (#200=0)\n"
    "THEN\n"
    "SET #200 = 1\n"
    "ADD Sc_Intro.txt\n"
    "GOTO S_INTRO\n"
    "ENDIF\n"
    "SWITCH #1001\n"
    "CASE 3\n"
    "CREATEBUTAI 北港 歩兵 青国\n"
    "ENDCASE\n"
    "ENDSWITCH\n"
    "SET #300 = 0\n"
    ":COUNT\n"
    "INC #300\n"
    "IF (#300<5)\n"
    "THEN\n"
    "GOTO COUNT\n"  // a keyword loop with a way out
    "ENDIF\n"
    "GETSYSFLAG #301 11\n"
    "COUNTBUTAI #302 青国\n"
    "GOSUB NEWS :\n"
    "GOTO MAIN_END\n"
    ":NEWS\n"
    "SYSTEMMESSAGE 北港に増援が到着しました\n"
    "RETURN :\n"
    ":MAIN_END\n"
    "ERASEMSG\n"
    "RETURN2TITLE\n";

TEST_F(LintFixture, SoundScriptsGiveNoMessages) {
    // Only the main script is passed; the scene is reached through its ADD. The scene writes a
    // negative operand as 0-200, and it takes a flag index from #8, whose value can't be checked
    // against the allowed range.
    const std::string main = Write("mainscr.txt", kSoundMain);
    // found beside the main script without regard to letter case
    Write("sc_intro.txt",
          ":S_INTRO\nPLAYBGM 2\nDISPLAYMSGG 1\nSETSPRITEXY 3 0-200 #5+1\nFADE 1 0 255\n"
          "GETSYSFLAG #7 #8\nGALLERYEND S01\nGOTO MAIN_END\n");
    EXPECT_EQ(Lint({main}), std::vector<std::string>{});
}

TEST_F(LintFixture, TheScenarioSkeletonIsClean) {
    // A main script that picks a part by #1002 and adds one scene file for each. S_DONE_END has no
    // GOTO in this file; it is reached from sc_end.txt alone.
    const std::string main = Write("mainscr.txt",
                                   "IF (#1002=0)\nTHEN\nGOTO EP0\nENDIF\n"
                                   "IF (#1002=14)\nTHEN\nGOTO EP14\nENDIF\n"
                                   "IF (#1002=6)\nTHEN\nGOTO EP6\nENDIF\n"
                                   "GOTO MAIN_END\n"
                                   ":EP0\nIF (#1001=1) (#200=0)\nTHEN\nSET #200 = 1\n"
                                   "ADD sc_intro.txt\nGOTO S_INTRO\nENDIF\n"
                                   "IF (#1001=3)\nTHEN\nCREATEBUTAI 北港 歩兵 青国\n"
                                   "SYSTEMMESSAGE 北港に増援が到着しました\nENDIF\n"
                                   "DRAWLICENSE\nGOTO MAIN_END\n"
                                   ":EP14\nIF (#1015=#1000) (#201=0)\nTHEN\nSET #201 = 1\n"
                                   "ADD sc_battle.txt\nGOTO S_BATTLE\nENDIF\nGOTO MAIN_END\n"
                                   ":EP6\nCHECKAREAISCAMP 青国 赤都 赤港\nIF (#1021=2)\nTHEN\n"
                                   "ADD sc_end.txt\nGOTO S_END\nENDIF\nGOTO MAIN_END\n"
                                   ":S_DONE_END\nGAMECLEAR\n"
                                   ":MAIN_END\nERASEMSG\nERASESPRSTDALL\nRETURN2TITLE\n");
    Write("sc_intro.txt",
          ":S_INTRO\nPLAYBGM 2\nDRAWTRANSBG 1 rule01 1000\nDISPLAYMSGG 1\nDISPLAYMSGG 2\n"
          "CROSSFADEBG\nFADEERASESTDALL\nGALLERYEND S01\nGOTO MAIN_END\n");
    Write("sc_battle.txt", ":S_BATTLE\nDISPLAYMSGG 3\nGALLERYEND S02\nGOTO MAIN_END\n");
    Write("sc_end.txt", ":S_END\nDISPLAYMSGG 4\nGALLERYEND S03\nGOTO S_DONE_END\n");
    // The opening is a script of its own, not added by the main one, so it closes with EXITADV
    // instead of RETURN2TITLE.
    const std::string opening = Write("opening.txt",
                                      "DRAWFADEBG 1 0 255 0\nPLAYBGM 1\nDISPLAYMSGG 1\nWAIT 500\n"
                                      "FADEERASESTDALL\nEXITADV\n");
    EXPECT_EQ(Lint({main, opening}), std::vector<std::string>{});
}

// One faulty script and the start of the message it must give. The message begins with the line
// number, so the place is checked along with the text.
struct TLintCase {
    const char* script;   // the lines of mainscr.txt, which RETURN2TITLE ends
    const char* message;  // expected "line: text" (text may be a prefix)
};

TEST_F(LintFixture, FindsEachProblem) {
    // Near pairs show where the checks differ. WAITX contains WAIT, so it passes the filter and is
    // an unknown command, while WIAT is dropped by it. SET accepts a plain signed integer, but
    // operands such as that of INC can't begin with a minus. In the END case a RETURN2TITLE does
    // follow, but the path stops before it. Field lengths are counted in bytes, and the command
    // name counts as field 1.
    const TLintCase cases[] = {
        {"WAITX 100", "1: unknown command \"WAITX\""},
        {"GOTO NOWHERE", "1: label :NOWHERE is defined nowhere"},
        {"IF (#1=1)\nTHEN\nENDIF\nENDIF", "4: ENDIF without IF"},
        {"IF (#1=1)\nTHEN", "1: IF without ENDIF"},
        {"ELSE", "1: ELSE without IF"},
        {"IF (#1=1)\nINC #1\nENDIF", "1: IF without THEN"},
        {"IF (#1>=1)\nTHEN\nENDIF", "1: \">=\" is not an operator"},
        {"IF #1=1\nTHEN\nENDIF", "1: condition \"#1=1\" is not in brackets"},
        {"IF (#1=x)\nTHEN\nENDIF", "1: operand is not a number: \"x\""},
        {"IF (@A1=1)\nTHEN\nENDIF", "1: query \"@A1\" is not of the form"},
        {"INC #3 -4", "1: operand missing: \"-4\""},
        {"INC #5000", "1: variable \"#5000\" is outside #0-#4096"},
        {"SET #1 = x", "1: SET value is not a number: \"x\""},
        {"SET 1 = 2", "1: SET needs a variable #n"},
        {"CASE x", "1: CASE value is not a number"},
        {"SWITCH #1", "1: SWITCH without ENDSWITCH"},
        {"SET 1 2 3 4 5 6 7 8 9 10 11 12 13", "1: more than twelve fields"},
        {"DISPLAYMSG xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
         "1: field 2 is 67 bytes long"},
        {"GOSUB NEWS\n:NEWS", "1: GOSUB line is dropped by the preparation filter"},
        {"WIAT 100", "1: line is dropped by the preparation filter"},
        {"RETURN :", "1: RETURN without any GOSUB"},
        {"ADD a_very_long_name.txt", "1: ADD file name \"a_very_long_name.txt\" is longer than 16"},
        {"ADD ../x.txt", "1: ADD file name \"../x.txt\" is not a plain file name"},
        {"ADD none.txt", "1: ADD file \"none.txt\" does not exist beside this file"},
        {":A\n:A", "2: label :A is already defined at"},
        {"IF (#1=1)\nTHEN\nEND\nENDIF", "3: a path of the main script reaches its end here"},
        {"GOTO L\n:L\nINC #1\nGOTO L", "3: this loop runs keyword lines only"},
        {"COUNTBUTAI 5 X", "1: COUNTBUTAI needs a result variable #n as argument 1"},
        {"CHECKIFF #1 X Y", "1: CHECKIFF needs a result variable #n as argument 3"},
        {"DISPLAYMSG 北港に 増援", "1: DISPLAYMSG shows one argument only"},
        {"GETSYSFLAG #1 12", "1: system flag index \"12\" is not one of 0 to 11"},
        // Command arguments that the handler reads as operands, as the game reads them.
        {"SETSPRITEXY 3 -200 0", "1: SETSPRITEXY argument 2: operand missing: \"-200\""},
        {"SETSPRITEXY 3 abc 0", "1: SETSPRITEXY argument 2: operand is not a number: \"abc\""},
        {"WAIT", "1: WAIT argument 1: operand missing"},
        {"FADE 1 0 255 2 x 0", "1: FADE argument 5: operand is not a number: \"x\""},
        {"SETSYSFLAG -1 1", "1: SETSYSFLAG argument 1: operand missing: \"-1\""},
    };
    for (const TLintCase& c : cases) {
        SCOPED_TRACE(c.script);
        // The added last line closes the script, so a case does not also fail for a missing end.
        // It comes after the case's own lines and leaves their numbers alone.
        const std::string main = Write("mainscr.txt", std::string(c.script) + "\nRETURN2TITLE\n");
        const std::vector<std::string> found = Lint({main});
        const std::string expected = std::string("mainscr.txt:") + c.message;
        bool seen = false;
        // rfind from position 0 tests for a prefix. One matching message is enough, since a broken
        // script may give further ones, such as a block end that is missing as well.
        for (const std::string& line : found) seen = seen || line.rfind(expected, 0) == 0;
        EXPECT_TRUE(seen) << "expected " << expected << "\ngot:\n"
                          << ::testing::PrintToString(found);
    }
}

TEST_F(LintFixture, MainScriptEndChecks) {
    // Both branches of the IF are followed; the ELSE branch falls off the end.
    const std::string main =
        Write("mainscr.txt", "IF (#1=1)\nTHEN\nRETURN2TITLE\nELSE\nERASEMSG\nENDIF\n");
    EXPECT_EQ(Lint({main}), (std::vector<std::string>{
                                "mainscr.txt:6: a path of the main script reaches its end here "
                                "without RETURN2TITLE"}));
    // The opening has to close itself.
    const std::string opening = Write("opening.txt", "PLAYBGM 1\nWAIT 100\n");
    // Which ending is required goes by the file: opening.txt needs EXITADV, where mainscr.txt
    // needs RETURN2TITLE.
    EXPECT_EQ(Lint({opening}),
              (std::vector<std::string>{"opening.txt:2: a path of the opening reaches its end here "
                                        "without EXITADV"}));
    // Other files may end without it.
    const std::string scene = Write("scene.txt", "ERASEMSG\n");
    EXPECT_EQ(Lint({scene}), std::vector<std::string>{});
    // Falling off the main file does not run into the files it ADDs.
    Write("s.txt", ":S\nRETURN2TITLE\n");
    const std::string with_add = Write("mainscr.txt", "ADD s.txt\nERASEMSG\n");
    EXPECT_EQ(Lint({with_add}),
              (std::vector<std::string>{"mainscr.txt:2: a path of the main script reaches its "
                                        "end here without RETURN2TITLE"}));
}

TEST_F(LintFixture, ASceneAloneFindsTheLabelsOfTheMainScriptBesideIt) {
    Write("mainscr.txt", "WAITX\n:MAIN_END\nRETURN2TITLE\n");  // its own fault is not reported
    // The two jumps tell the cases apart: MAIN_END is found in the main script although only the
    // scene was passed, and ELSEWHERE is in neither file.
    const std::string scene = Write("scene.txt", ":S\nGOTO MAIN_END\nGOTO ELSEWHERE\n");
    EXPECT_EQ(Lint({scene}), (std::vector<std::string>{
                                 "scene.txt:3: label :ELSEWHERE is defined nowhere; GOTO goes "
                                 "on with the next line"}));
}

TEST_F(LintFixture, MessagesAreUtf8AndNameTheFileGiven) {
    const std::string main = Write("mainscr.txt", "北港 歩兵\nDRAWBGX 1\nRETURN2TITLE\n");
    const std::vector<TLintMessage> messages = LintScripts({main}, SceneCommandNameList());
    ASSERT_EQ(messages.size(), 1u);
    // The path is kept as it was passed, folder included, which the fixture's Lint would have cut
    // off.
    EXPECT_EQ(messages[0].File, main);
    EXPECT_EQ(FormatLintMessage(messages[0]), main + ":2: unknown command \"DRAWBGX\"");
    const std::vector<TLintMessage> missing =
        LintScripts({(dir_ / "nothing.txt").string()}, SceneCommandNameList());
    // A file that does not exist gives one ordinary message, so the caller needs no separate error
    // path.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].Text, "cannot read the file");
}

// A folder given as a script stopped the lint with an uncaught exception, and a FIFO
// would have stalled it: both are reported, and the other files are still checked.
// A long line the preparation filter drops was quoted whole in its report.
TEST_F(LintFixture, ALongLineIsQuotedCut) {
    const std::string main =
        Write("mainscr.txt", "WIAT " + std::string(5000, 'x') + "\nRETURN2TITLE\n");
    const std::vector<std::string> found = Lint({main});
    ASSERT_EQ(found.size(), 1u);
    // The quotation holds 64 characters of the line: five for "WIAT " and 59 of the 5000 x. The
    // dots stand outside the quotes, so they can't be taken for script text.
    EXPECT_EQ(found[0],
              "mainscr.txt:1: line is dropped by the preparation filter (no keyword, "
              "command name or colon): \"WIAT " +
                  std::string(59, 'x') + "\"...");
}

TEST_F(LintFixture, FoldersAndFifosAreNotFilesAndTheOtherArgumentsAreStillChecked) {
    std::filesystem::create_directories(dir_ / "folder");
    const std::string fifo = (dir_ / "pipe.txt").string();
    // Opening a FIFO for reading waits until something opens it for writing, and nothing does
    // here. The checker must therefore look at the kind of file before it opens one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string scene = Write("scene.txt", "DRAWBGX 1\n");
    const std::vector<TLintMessage> messages =
        LintScripts({(dir_ / "folder").string(), fifo, scene}, SceneCommandNameList());
    std::vector<std::string> lines;
    for (const TLintMessage& m : messages) lines.push_back(FormatLintMessage(m));
    EXPECT_EQ(lines, (std::vector<std::string>{(dir_ / "folder").string() + ":0: not a file",
                                               fifo + ":0: not a file",
                                               scene + ":1: unknown command \"DRAWBGX\""}));
}

}  // namespace

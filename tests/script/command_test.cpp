// Registered commands over several steps, and ADD with its approval.

#include <gtest/gtest.h>

#include "script/game_state.h"
#include "script/load_slot.h"
#include "script_harness.h"

namespace {

// COUNTDOWN n: waits n further steps, counting in the operation's Counter.
void Countdown(TXcriptOperation& op, const TScriptLine& args, std::vector<std::string>& trace) {
    // The entry is written before State or Counter changes, so it shows what the script handed
    // over. COUNTDOWN 2 leaves 0/0, 1/2 and 1/1.
    trace.push_back("state " + std::to_string(op.State) + " counter " + std::to_string(op.Counter));
    if (op.State == 0) {
        // Field 0 is the command name, so the count is field 1. It is read in state 0 only; later
        // calls get the same line but rely on Counter.
        op.Counter = std::stoi(std::string(args.Field(1)));
        // Leaving state 0 without Finish keeps the operation running. If State stayed 0, each step
        // would read the argument again and the count would never fall.
        op.State = 1;
    } else if (--op.Counter <= 0) {
        // A count of n takes n+1 calls, one to start and n to count. The test is <= 0, so a count
        // of 0 or less still finishes on the second call.
        op.Finish();
    }
}

TEST(ScriptCommands, RunOverSeveralStepsWithStateAndCounter) {
    TScriptHarness h;
    std::vector<std::string> trace;
    h.Script.AddCommand("countdown", [&trace](TXcriptOperation& op, const TScriptLine& args) {
        Countdown(op, args, trace);
    });
    // The command is registered before Load because the filter drops lines that hold no keyword,
    // known command name or colon.
    h.Load("countdown 2\nINC #1");
    // The value stands for a restore in progress. It must survive the steps in which the command
    // is still waiting, so it is checked both before and after the finish.
    LoadSlot = 3;
    EXPECT_TRUE(h.Script.Step());  // starts: state 0
    EXPECT_TRUE(h.Script.Step());  // state 1, counter 2 -> 1
    EXPECT_EQ(h.Vars[1], 0);
    EXPECT_EQ(LoadSlot, 3);
    EXPECT_TRUE(h.Script.Step());   // counter 1 -> 0: finishes
    EXPECT_EQ(LoadSlot, 0);         // the first finished command ends a restore
    EXPECT_FALSE(h.Script.Step());  // INC
    EXPECT_EQ(h.Vars[1], 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"state 0 counter 0", "state 1 counter 2",
                                               "state 1 counter 1"}));
    // A finished operation stays registered: State is back at -1, while Args still holds the line
    // it last ran.
    const TXcriptOperation* op = h.Script.FindCommand("COUNTDOWN");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->State, -1);
    EXPECT_EQ(op->Counter, 0);
    EXPECT_EQ(op->Args.Field(1), "2");
}

TEST(ScriptCommands, ARestoredStepIsResumed) {
    TScriptHarness h;
    std::vector<std::string> trace;
    // AddCommand returns a reference to the registered operation itself, so the test can write
    // State and Counter into the object that the script will run.
    TXcriptOperation& op = h.Script.AddCommand(
        "COUNTDOWN",
        [&trace](TXcriptOperation& o, const TScriptLine& args) { Countdown(o, args, trace); });
    h.Load("COUNTDOWN 5");
    // In state 1 the handler does not read its argument, so the 5 in the script plays no part.
    // Counter goes 1 -> 0 and the first step finishes; a fresh start would have traced state 0.
    op.State = 1;  // as a restored game left it
    op.Counter = 1;
    EXPECT_TRUE(h.Script.Step());
    EXPECT_EQ(trace, (std::vector<std::string>{"state 1 counter 1"}));
    EXPECT_EQ(op.State, -1);
}

TEST(ScriptCommands, FirstRegistrationWinsAndLookupIgnoresCase) {
    TScriptHarness h;
    int first = 0, second = 0;
    h.Script.AddCommand("Mark", [&first](TXcriptOperation& op, const TScriptLine&) {
        ++first;
        op.Finish();
    });
    // The name differs in letter case only, so this registration must leave the first handler in
    // place.
    h.Script.AddCommand("MARK", [&second](TXcriptOperation& op, const TScriptLine&) {
        ++second;
        op.Finish();
    });
    h.Load("mark");
    h.RunToEnd();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // The pointers are compared, which shows that both spellings lead to one and the same
    // operation.
    EXPECT_EQ(h.Script.FindCommand("mArK"), h.Script.FindCommand("MARK"));
    EXPECT_EQ(h.Script.FindCommand("NONE"), nullptr);
}

TEST(ScriptCommands, UnknownCommandHasNoEffectButIsReported) {
    TScriptHarness h;
    h.Script.AddCommand("WAIT", nullptr);
    // The filter looks for a known name anywhere in the line, so WAITX passes because it contains
    // WAIT. Execution compares the whole name and finds no command.
    h.Load("WAITX 5\nINC #1");  // kept by the filter through "WAIT"
    EXPECT_TRUE(h.Script.Step());
    // With no current operation, nothing holds the script, and the next step reaches INC.
    EXPECT_EQ(h.Script.CurrentOp, nullptr);
    EXPECT_FALSE(h.Script.Step());
    EXPECT_EQ(h.Vars[1], 1);
    EXPECT_NE(h.Errors().find("Err:test.txt:1: unknown command WAITX"), std::string::npos);
}

TEST(ScriptCommands, ACommandWithoutHandlerDoesNotHoldTheScript) {
    TScriptHarness h;
    h.Script.AddCommand("WAIT", nullptr);
    h.Load("WAIT 100\nINC #1");
    // Without a handler nothing could call Finish, so the step has to pass the line by itself.
    // Waiting here would stop the script for good.
    EXPECT_TRUE(h.Script.Step());
    EXPECT_FALSE(h.Script.Step());
    EXPECT_EQ(h.Vars[1], 1);
}

TEST(ScriptCommands, ACommandThatLoadsAScriptStartsItAtItsFirstLine) {
    TScriptHarness h;
    // The first line counts in #1. If the move past the finished NEXT were applied to the new
    // script, it would start at INC #2 and #1 would stay 0.
    h.AddFile("next.txt", "INC #1\nINC #2");
    h.Script.AddCommand("NEXT", [&h](TXcriptOperation& op, const TScriptLine&) {
        op.Finish();
        h.Script.LoadScript("next.txt");
    });
    h.Load("NEXT");
    h.RunToEnd();
    EXPECT_EQ(h.Vars[1], 1);
    EXPECT_EQ(h.Vars[2], 1);
}

TEST(ScriptCommands, FaultInAHandlerIsReportedAndTheScriptMovesOn) {
    TScriptHarness h;
    int calls = 0;
    h.Script.AddCommand("SHOW", [&](TXcriptOperation& op, const TScriptLine& args) {
        ++calls;
        op.State = 1;  // would wait, but its argument is bad
        // A fault raised here skips Finish and leaves State at 1. The script has to release the
        // operation itself, or SHOW would be called again on each step.
        h.Script.EvalOperand(args.Field(1));
        op.Finish();
    });
    h.Load("\n\nSHOW abc\nINC #1");
    h.RunToEnd();
    EXPECT_EQ(calls, 1);  // not retried
    EXPECT_EQ(h.Vars[1], 1);
    EXPECT_NE(h.Errors().find("Err:test.txt:3: operand is not a number: \"abc\""),
              std::string::npos)
        << h.Errors();
}

// Connects the approval of ADD to a game state owned by the fixture, so tests can see both the
// names asked for and the slots taken. The added scene ends with GOTO BACK, so a script that jumps
// into it needs a :BACK label.
struct TAddFixture : ::testing::Test {
    TAddFixture() {
        h.Script.OnAddApprove = [this](std::string_view name) {
            // The name is noted before the slot is claimed, so refused requests are counted too.
            asked.emplace_back(name);
            return ClaimAddedScriptSlot(state, name);
        };
        h.AddFile("scene.txt", ":SCENE\nINC #2\nGOTO BACK");
    }
    TScriptHarness h;
    TGameStateRec state;
    std::vector<std::string> asked;
};

TEST_F(TAddFixture, AppendsOnceAndJumpsIntoTheAddedFile) {
    h.Load("ADD scene.txt\nADD scene.txt\nGOTO SCENE\n:BACK\nINC #1\nEND");
    h.RunToEnd();
    EXPECT_EQ(h.Vars[1], 1);
    EXPECT_EQ(h.Vars[2], 1);
    EXPECT_EQ(h.Script.AddedFiles, (std::vector<std::string>{"scene.txt"}));
    EXPECT_EQ(state.AddedScripts[0].View(), "scene.txt");
    EXPECT_EQ(asked.size(), 2u);  // the second ADD is refused by the approval
    // Six lines of the main script and three of scene.txt, added once.
    EXPECT_EQ(h.Script.LineCount(), 9);
    // Indexes start at 0 and file lines at 1: the added file begins at index 6, so index 7 is its
    // second line.
    EXPECT_EQ(h.Script.Where(7), "scene.txt:2");
}

TEST_F(TAddFixture, AppendingKeepsTheResultsOfEarlierIfs) {
    // The whole list is prepared again after ADD; the IF evaluated before must still
    // decide its ELSE.
    h.Load("IF (#1=0)\nTHEN\nADD scene.txt\nELSE\nINC #3\nENDIF\nEND");
    h.RunToEnd();
    // Seven lines plus the three added ones. END keeps the main script from running on into them.
    EXPECT_EQ(h.Script.LineCount(), 10);
    EXPECT_EQ(h.Vars[3], 0);
}

TEST(ScriptSavedState, IfResultsOutliveTheNextLoadOfTheScript) {
    // The main script is loaded again at every event point; an ELSE reached without its
    // IF in the next pass follows the result the IF left in the last one.
    TScriptHarness h;
    h.Vars[1] = 1;
    h.Load("IF (#1=1)\nTHEN\nINC #2\nELSE\nINC #3\nENDIF\nEND");
    h.RunToEnd();
    EXPECT_EQ(h.Vars[2], 1);
    // Cleared so that the second run starts with no script end counted, as the first did.
    h.Ends = 0;
    h.Load("IF (#1=1)\nTHEN\nINC #2\nELSE\nINC #3\nENDIF\nEND");
    h.Script.ProgramCounter() = 3;  // straight to the ELSE
    h.RunToEnd();
    EXPECT_EQ(h.Vars[3], 0);
    EXPECT_EQ(h.Script.Line(0).CondResult, 1);
}

TEST(ScriptSavedState, RestoredLineArraysDecideTheBranches) {
    TScriptHarness saved;
    const char* script = "IF (#1=1)\nTHEN\nWAIT\nINC #2\nELSE\nINC #3\nENDIF\nEND";
    saved.Script.AddCommand("WAIT", [](TXcriptOperation& op, const TScriptLine&) { op.Finish(); });
    saved.Vars[1] = 1;
    saved.Load(script);
    saved.Script.Step();  // IF: true
    saved.Script.Step();  // THEN
    // CopyLineState gets bare pointers and no length, so both buffers have room for the largest
    // script.
    std::vector<uint8_t> cond(kScriptLineLimit);
    std::vector<int32_t> links(kScriptLineLimit);
    saved.Script.CopyLineState(cond.data(), links.data());
    const int32_t pc = saved.Script.ProgramCounter();

    TScriptHarness restored;  // #1 is 0 now, but the saved IF result holds
    restored.Script.AddCommand("WAIT",
                               [](TXcriptOperation& op, const TScriptLine&) { op.Finish(); });
    restored.Load(script);
    // The arrays hold one entry per line, so they go in after Load has built the lines. Evaluated
    // anew, the IF would be false and #3 would be counted.
    restored.Script.RestoreLineState(cond.data(), links.data());
    restored.Script.ProgramCounter() = pc;
    restored.RunToEnd();
    EXPECT_EQ(restored.Vars[2], 1);
    EXPECT_EQ(restored.Vars[3], 0);
}

TEST_F(TAddFixture, WithoutApprovalHandlerAddDoesNothing) {
    h.Script.OnAddApprove = nullptr;
    h.Load("ADD scene.txt\nINC #1");
    h.RunToEnd();
    EXPECT_EQ(h.Script.LineCount(), 2);
    EXPECT_EQ(h.Errors(), "");
}

TEST_F(TAddFixture, RefusedNamesNeverReachTheApproval) {
    struct TCase {
        std::string name;
        std::string error;
    };
    // The file exists, so its name of 20 bytes is the one reason to refuse it.
    h.AddFile("a_very_long_name.txt", "INC #1");
    const TCase cases[] = {
        {"a_very_long_name.txt", "ADD file name longer than 16 bytes"},
        {"../scene.txt", "ADD file name not allowed"},
        {"sub/scene.txt", "ADD file name not allowed"},
        {"missing.txt", "ADD file not found"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.Load("ADD " + c.name + "\nINC #1");
        h.RunToEnd();
        h.Ends = 0;
        EXPECT_NE(h.Errors().find("Err:test.txt:1: " + c.error), std::string::npos) << h.Errors();
    }
    // The name and the file are checked before approval is asked, so a refused ADD takes up no
    // slot.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(state.AddedScripts[0].Empty());
}

TEST_F(TAddFixture, AFileThatWouldPassTheLineLimitIsNotAppended) {
    std::string big;
    // With the ADD line the script has exactly 13000 lines, which is still allowed; the three
    // lines of scene.txt would make 13003.
    for (int i = 0; i < 12999; ++i) big += "INC #1\n";
    h.Load(big + "ADD scene.txt");
    h.RunToEnd(20000);
    EXPECT_EQ(h.Script.LineCount(), 13000);
    EXPECT_TRUE(asked.empty());
    EXPECT_NE(h.Errors().find("past 13000 lines"), std::string::npos);
}

TEST(AddedScriptSlots, EightSlotsFullNamesNoDuplicates) {
    TGameStateRec state;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(ClaimAddedScriptSlot(state, "s" + std::to_string(i) + ".txt"));
    EXPECT_FALSE(ClaimAddedScriptSlot(state, "s8.txt"));  // all taken
    ClearAddedScripts(state);
    EXPECT_TRUE(ClaimAddedScriptSlot(state, "Scene.txt"));
    // Names are compared without regard to case, so this is a duplicate although seven slots are
    // free.
    EXPECT_FALSE(ClaimAddedScriptSlot(state, "scene.TXT"));
    EXPECT_FALSE(ClaimAddedScriptSlot(state, "seventeen_bytes_x"));
    EXPECT_TRUE(ClaimAddedScriptSlot(state, "sixteen_bytes_xx"));
    // The 16-byte name is kept whole, and it sits in slot 1 because the two refused names took
    // none.
    EXPECT_EQ(state.AddedScripts[1].View(), "sixteen_bytes_xx");
}

TEST(GameState, NewGameResetsTheSharedState) {
    ScriptVars[5] = 1;
    ScriptVars[1280] = 2;
    GameStateRec.ProgramCounter = 9;
    GameStateRec.NextButaiId = 9;
    // The reset is not a plain clearing: #5 goes to 0, #1280 keeps its value, and #1004 and #1029
    // get start values.
    ResetScriptStateForNewGame(1);
    EXPECT_EQ(ScriptVars[5], 0);
    EXPECT_EQ(ScriptVars[1280], 2);
    EXPECT_EQ(ScriptVars[1004], 194201);
    EXPECT_EQ(ScriptVars[1029], 1);
    EXPECT_EQ(GameStateRec.ProgramCounter, 0);
    EXPECT_EQ(GameStateRec.NextButaiId, 0);
}

}  // namespace

// The keywords of the language, one behaviour at a time.

#include <gtest/gtest.h>

#include <climits>

#include "script/read_labels.h"
#include "script_harness.h"

namespace {

// One statement on #7 and what it leaves there. Where a fault is expected, the value stays as it
// was before the script.
struct TVariableCase {
    const char* script;
    int32_t start;  // #7 before the script
    int32_t expected;
    bool fault;  // an "Err:" line is written
};

TEST(ScriptKeywords, VariableStatements) {
    // INC and DEC step by 1 without an operand, while MUL needs one. Operands may be expressions:
    // DEC #7 #8+1 gives 5 - 81 = -76. They can't begin with a minus, so -4 is written 0-4 there.
    // Results wrap at 32 bits, as in 0x40000000 * 2 = INT_MIN. DIV rounds toward zero and MOD
    // keeps the sign of the left side. A divisor of 0 changes nothing and is no fault. INT_MIN
    // with divisor -1 has a defined result here, though plain C++ division has none.
    const TVariableCase cases[] = {
        {"SET #7 = -4", 0, -4, false},
        {"SET #7 = +4", 0, 4, false},
        {"SET #7 = #8", 0, 80, false},
        {"SET_V #7 = 12", 0, 12, false},
        {"SET #7 = x", 5, 5, true},
        {"SET #7 = 0-4", 5, 5, true},  // SET takes a plain integer
        {"SET #7", 5, 5, true},
        {"SET 7 = 3", 5, 5, false},  // no "#": nothing is stored
        {"SET #7 = 3 // comment", 0, 3, false},
        {"INC #7", 5, 6, false},
        {"INC #7 #8", 5, 85, false},
        {"INC #7 0-4", 5, 1, false},
        {"INC #7 -4", 5, 5, true},
        {"DEC #7", 5, 4, false},
        {"DEC #7 #8+1", 5, -76, false},
        {"INC #7 1", INT_MAX, INT_MIN, false},
        {"DEC #7 1", INT_MIN, INT_MAX, false},
        {"MUL #7 3", 5, 15, false},
        {"MUL #7 2", 0x40000000, INT_MIN, false},
        {"MUL #7", 5, 5, true},
        {"DIV #7 2", -7, -3, false},
        {"DIV #7 0", 9, 9, false},
        {"DIV #7 0-1", INT_MIN, INT_MIN, false},
        {"MOD #7 3", -7, -1, false},
        {"MOD #7 0", 9, 9, false},
        {"MOD #7 0-1", INT_MIN, 0, false},
        {"INC #4097", 5, 5, true},
        {"SET #7 = #9999", 5, 5, true},
    };
    for (const TVariableCase& c : cases) {
        SCOPED_TRACE(c.script);
        // A new harness for each case keeps variables and error text from one case out of the
        // next.
        TScriptHarness h;
        h.Vars[7] = c.start;
        h.Vars[8] = 80;
        h.Load(std::string(c.script) + "\nSET #100 = 1");
        h.RunToEnd();
        EXPECT_EQ(h.Vars[7], c.expected);
        EXPECT_EQ(h.Vars[100], 1);  // the next line runs in every case
        // Presence of an error is compared with the flag, so an unexpected message fails the case
        // as well as a missing one.
        EXPECT_EQ(h.Errors().find("Err:test.txt:1: ") != std::string::npos, c.fault) << h.Errors();
    }
}

TEST(ScriptKeywords, IfThenElse) {
    struct TCase {
        int32_t v1, v2;
        int32_t expect_then, expect_else;
    };
    // The conditions are joined by "and": both true, then only the first, then only the second.
    // The THEN block counts #10 twice, which shows that the whole block runs.
    const TCase cases[] = {{1, 2, 2, 0}, {1, 3, 0, 1}, {0, 2, 0, 1}};
    for (const TCase& c : cases) {
        TScriptHarness h;
        h.Vars[1] = c.v1;
        h.Vars[2] = c.v2;
        h.Load(
            "IF (#1=1) (#2=2)\n"
            "THEN\n"
            "INC #10\n"
            "INC #10\n"
            "ELSE\n"
            "INC #11\n"
            "ENDIF\n"
            "INC #12");
        h.RunToEnd();
        EXPECT_EQ(h.Vars[10], c.expect_then);
        EXPECT_EQ(h.Vars[11], c.expect_else);
        EXPECT_EQ(h.Vars[12], 1);
    }
}

TEST(ScriptKeywords, FalseThenSkipsNestedBlocksAsAWhole) {
    TScriptHarness h;
    // #1 is 0, so the outer block is skipped, although the inner IF would be true. The search for
    // the outer end must count nested IFs: stopping at the inner ELSE would count #11, stopping at
    // the inner ENDIF would count #12.
    h.Load(
        "IF (#1=1)\n"
        "THEN\n"
        "IF (#2=0)\n"
        "THEN\n"
        "INC #10\n"
        "ELSE\n"
        "INC #11\n"
        "ENDIF\n"
        "INC #12\n"
        "ENDIF\n"
        "INC #13");
    h.RunToEnd();
    EXPECT_EQ(h.Vars[10] + h.Vars[11] + h.Vars[12], 0);
    EXPECT_EQ(h.Vars[13], 1);
}

TEST(ScriptKeywords, Switch) {
    const char* script =
        "SWITCH #1\n"
        "CASE 1\n"
        "INC #10\n"
        "ENDCASE\n"
        "CASE 0-2\n"  // not a plain integer: never matches
        "INC #11\n"
        "ENDCASE\n"
        "CASE 2\n"
        "INC #12\n"  // runs into CASE 3, which skips to its own ENDCASE
        "CASE 3\n"
        "INC #13\n"
        "ENDCASE\n"
        "CASE -4\n"
        "INC #14\n"
        "ENDCASE\n"
        "ENDSWITCH\n"
        "INC #15";
    struct TCase {
        int32_t value;
        // Entry i is the expected value of #10+i. The last one is #15, behind ENDSWITCH, which
        // counts whatever the value was.
        int32_t counts[6];
    };
    const TCase cases[] = {
        {1, {1, 0, 0, 0, 0, 1}},  {2, {0, 0, 1, 0, 0, 1}}, {3, {0, 0, 0, 1, 0, 1}},
        {-4, {0, 0, 0, 0, 1, 1}}, {9, {0, 0, 0, 0, 0, 1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.value);
        TScriptHarness h;
        h.Vars[1] = c.value;
        h.Load(script);
        h.RunToEnd();
        for (int i = 0; i < 6; ++i) EXPECT_EQ(h.Vars[10 + i], c.counts[i]) << i;
        // The value compared by the CASE lines stays in the position record after the switch has
        // ended.
        EXPECT_EQ(h.Script.Position->SwitchValue, c.value);
    }
}

TEST(ScriptKeywords, EndswitchAndLabelsEndTheFrame) {
    TScriptHarness h;
    // Frame returns the number of steps it ran. The ENDSWITCH has no SWITCH before it and still
    // just ends the frame.
    h.Load("INC #1\n:HERE\nINC #1\nENDSWITCH\nINC #1");
    EXPECT_EQ(h.Frame(), 2);    // INC, then the label ends the frame
    EXPECT_EQ(h.Frame(), 2);    // INC, ENDSWITCH
    EXPECT_EQ(h.Errors(), "");  // neither counts as an unknown command
}

TEST(ScriptKeywords, GotoFindsLabelsWithoutRegardToCase) {
    TScriptHarness h;
    h.Load("GOTO start\nINC #1\n:START\nINC #2\nGOTO nowhere\nINC #3");
    h.RunToEnd();
    EXPECT_EQ(h.Vars[1], 0);
    EXPECT_EQ(h.Vars[2], 1);
    EXPECT_EQ(h.Vars[3], 1);  // a missing label goes on with the next line
}

TEST(ScriptKeywords, GotoTracksReadLabels) {
    for (bool skip_read : {false, true}) {
        SCOPED_TRACE(skip_read);
        TScriptHarness h;
        h.Script.SkipReadEnabled = [skip_read] { return skip_read; };
        // Read labels are not kept in the harness, so the two passes use different names. With a
        // shared name the second pass would find its label already read.
        const std::string label = skip_read ? "READ_ON" : "READ_OFF";
        h.Script.AddCommand("WAIT", [](TXcriptOperation& op, const TScriptLine&) { op.Finish(); });
        h.Load("GOTO " + label + "\n:" + label + "\nWAIT");
        // Set beforehand so that the first GOTO, to a label not read yet, can be seen to clear it.
        ReadText = true;
        h.Script.Step();
        EXPECT_FALSE(ReadText);
        EXPECT_TRUE(ReadLabelsContain(label));
        h.Script.ProgramCounter() = 0;
        h.Script.Step();  // the second time the label is known
        EXPECT_EQ(ReadText, skip_read);
        // A jump to a missing label clears the flag too, even while skipping of read text is on.
        h.Script.GotoLabel("missing");
        EXPECT_FALSE(ReadText);
    }
}

TEST(ScriptKeywords, GosubReturnsToTheLineAfterIt) {
    TScriptHarness h;
    // The final colon is what gets GOSUB and RETURN lines through the filter. END keeps the main
    // part from running into the subroutine a second time.
    h.Load("GOSUB SUB :\nINC #1\nEND\n:SUB\nINC #2\nRETURN :");
    h.RunToEnd();
    EXPECT_EQ(h.Vars[1], 1);
    EXPECT_EQ(h.Vars[2], 1);
    EXPECT_EQ(h.Errors(), "");
}

TEST(ScriptKeywords, ReturnWithoutGosubGoesOn) {
    TScriptHarness h;
    // The first RETURN is reported and passed over, so #1 is counted. The later GOSUB returns to
    // END, and the second RETURN and INC #3 after the subroutine are never reached.
    h.Load(":TOP\nRETURN :\nINC #1\nGOSUB SUB :\nEND\n:SUB\nINC #2\nRETURN :\nRETURN :\nINC #3");
    h.RunToEnd();
    EXPECT_EQ(h.Vars[1], 1);
    EXPECT_EQ(h.Vars[2], 1);
    EXPECT_EQ(h.Vars[3], 0);
    EXPECT_NE(h.Errors().find("Err:test.txt:2: RETURN without GOSUB"), std::string::npos)
        << h.Errors();
}

TEST(ScriptKeywords, ReturnReachedAgainGoesBackAfterTheLastGosub) {
    TScriptHarness h;
    // RETURN does not use up the stored line. One GOSUB is followed by three RETURNs, two of them
    // reached through GOTO AGAIN; each leads back to INC #1, until #1 is 3 and the IF lets END be
    // reached.
    h.Load(
        "GOSUB SUB :\nINC #1\nIF (#1<3)\nTHEN\nGOTO AGAIN\nENDIF\nEND\n:SUB\nINC #2\n"
        ":AGAIN\nRETURN :");
    h.RunToEnd();
    EXPECT_EQ(h.Vars[1], 3);  // each RETURN goes back to the line after the GOSUB
    EXPECT_EQ(h.Vars[2], 1);
    EXPECT_EQ(h.Errors(), "");
}

TEST(ScriptKeywords, GosubToAMissingLabelStillSetsTheReturnLine) {
    TScriptHarness h;
    // The failed jump goes on with INC #1. The RETURN inside the IF then finds a return line, so
    // it goes back once; at #1 = 2 the IF is false and INC #2 runs.
    h.Load("GOSUB NOWHERE :\nINC #1\nIF (#1=1)\nTHEN\nRETURN :\nENDIF\nINC #2");
    h.RunToEnd();
    EXPECT_EQ(h.Vars[1], 2);  // the RETURN went back to the line after the GOSUB
    EXPECT_EQ(h.Vars[2], 1);
    EXPECT_EQ(h.Errors(), "");
}

TEST(ScriptKeywords, EndCallsOnScriptEndAtTheNextStep) {
    TScriptHarness h;
    h.Load("INC #1\nEND\nINC #1");
    EXPECT_FALSE(h.Script.Step());
    // The step that runs END only marks the end and is still a keyword step. The call comes with
    // the third step, which also ends the frame.
    EXPECT_FALSE(h.Script.Step());
    EXPECT_EQ(h.Ends, 0);
    EXPECT_TRUE(h.Script.Step());
    EXPECT_EQ(h.Ends, 1);
    EXPECT_EQ(h.Vars[1], 1);
}

TEST(ScriptKeywords, MissingBlockEndRunsToTheEndOfTheScript) {
    TScriptHarness h;
    h.Load("IF (#1=1)\nTHEN\nINC #2");
    h.RunToEnd();
    EXPECT_EQ(h.Vars[2], 0);
    EXPECT_EQ(h.Ends, 1);
    EXPECT_NE(h.Errors().find("test.txt:2: no ELSE or ENDIF follows"), std::string::npos)
        << h.Errors();
}

TEST(ScriptKeywords, KeywordOnlyLoopYieldsEveryFrame) {
    TScriptHarness h;
    // The GOTO at the top matters: it enters the loop past the label line, which would end the
    // frame early if it were run.
    h.Load("GOTO LOOP\n:LOOP\nINC #1\nGOTO LOOP");
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(h.Frame(), TXcript::kKeywordStepsPerFrame);
    // The first step is the opening GOTO; after it INC and GOTO take turns, so every second step
    // counts #1.
    EXPECT_EQ(h.Vars[1], 3 * TXcript::kKeywordStepsPerFrame / 2);
    const std::string errors = h.Errors();
    EXPECT_NE(errors.find("keyword lines in a row without a command"), std::string::npos);
    EXPECT_EQ(errors.find("keyword lines", errors.find("keyword lines") + 1), std::string::npos)
        << "reported once per stuck loop";
}

TEST(ScriptKeywords, AFaultInALoopIsReportedOncePerLoad) {
    TScriptHarness h;
    h.Load("GOTO L\n:L\nSET #1 = x\nINC #2\nGOTO L");
    for (int frame = 0; frame < 3; ++frame) h.Frame();
    const std::string errors = h.Errors();
    const size_t first = errors.find("SET value is not a number");
    ASSERT_NE(first, std::string::npos);
    // The search starts just behind the first hit, so finding nothing means the fault was written
    // once in three frames.
    EXPECT_EQ(errors.find("SET value is not a number", first + 1), std::string::npos);
    h.Script.LoadScript("test.txt");
    h.Frame();
    // Errors are gathered across loads. The search skips the first report, so a hit here must come
    // from the new load, which makes the fault reportable again.
    EXPECT_NE(h.Errors().find("SET value is not a number", first + 1), std::string::npos);
}

}  // namespace

// Operands (literals, #n with offsets, @ queries) and conditions (every operator).

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "script_harness.h"

namespace {

// Short expression texts go into EvalOperand and EvalCondition of a TScriptHarness, and the
// answers are compared with tables in which an empty optional means that a TScriptError must be
// thrown. Both tables first set variables in the harness, so the expected results rest on those
// values. The other tests cover a query without a handler and whole IF blocks, which Load prepares
// and RunToEnd executes.
struct TOperandCase {
    const char* text;
    std::optional<int32_t> value;  // nothing: a script error
};

TEST(ScriptOperand, Table) {
    TScriptHarness h;
    h.Vars[3] = 10;
    h.Vars[12] = 7;
    h.Vars[4096] = 99;
    // Other keys answer -1, so the offset has to be split off before the handler is asked:
    // "@A012.Pwr+5" arrives as "A012.Pwr" and gives 500 + 5 = 505.
    h.Script.SetQueryHandler([](std::string_view key) { return key == "A012.Pwr" ? 500 : -1; });
    const TOperandCase cases[] = {
        {"5", 5},
        {"0", 0},
        {"#3", 10},
        {"#12+3", 10},
        {"#12-3", 4},
        {"0-5", -5},
        {"#4096", 99},
        {"@A012.Pwr", 500},
        {"@A012.Pwr+5", 505},
        {"2147483647+1", INT_MIN},  // wraps in 32 bits
        {"-5", std::nullopt},       // the part before the sign is empty
        {"", std::nullopt},
        {"x", std::nullopt},
        {"5x", std::nullopt},
        {"#12+#3", std::nullopt},  // an offset must be a literal
        {"#", std::nullopt},
        {"#4097", std::nullopt},
        {"#-1", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const TOperandCase& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(h.Script.EvalOperand(c.text), *c.value);
        } else {
            EXPECT_THROW(h.Script.EvalOperand(c.text), TScriptError);
        }
    }
}

TEST(ScriptOperand, QueryWithoutHandlerIsZero) {
    TScriptHarness h;
    EXPECT_EQ(h.Script.EvalOperand("@A001.IsPrd"), 0);
}

struct TConditionCase {
    const char* text;
    std::optional<bool> holds;
};

TEST(ScriptCondition, Table) {
    TScriptHarness h;
    // The right side of & must be wholly contained in the value: 6 & 5 is 4, not 5, so "(#5&5)" is
    // false, and ^& reverses that answer.
    h.Vars[5] = 6;  // bits 1 and 2
    const TConditionCase cases[] = {
        {"", true},
        {"(#5=6)", true},
        {"(#5=7)", false},
        {"(#5<7)", true},
        {"(#5<6)", false},
        {"(#5>5)", true},
        {"(#5>6)", false},
        {"(#5<>6)", false},
        {"(#5<>0-6)", true},
        {"(#5&4)", true},
        {"(#5&6)", true},
        {"(#5&5)", false},
        {"(#5^&5)", true},
        {"(#5^&2)", false},
        {"[#5=6]", true},  // the first and last characters are dropped, whatever they are
        {"(#5)", std::nullopt},
        {"(#5>=6)", std::nullopt},
        {"(#5==6)", std::nullopt},
        {"(#5=)", std::nullopt},
    };
    for (const TConditionCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Asks whether a value is present, not whether it is true; rows that expect false come
        // here too.
        if (c.holds) {
            EXPECT_EQ(h.Script.EvalCondition(c.text), *c.holds);
        } else {
            EXPECT_THROW(h.Script.EvalCondition(c.text), TScriptError);
        }
    }
}

TEST(ScriptCondition, IfEvaluatesEveryConditionWithoutShortCut) {
    TScriptHarness h;
    std::vector<std::string> asked;
    // Answering 0 makes the first condition false at once, so the recorded second and third keys
    // prove that evaluation went on.
    h.Script.SetQueryHandler([&asked](std::string_view key) {
        asked.emplace_back(key);
        return 0;
    });
    h.Load("IF (@A001.Pwr=1) (@A002.Pwr=0) (@A003.Pwr=0)\nTHEN\nSET #1 = 1\nENDIF");
    h.RunToEnd();
    EXPECT_EQ(asked, (std::vector<std::string>{"A001.Pwr", "A002.Pwr", "A003.Pwr"}));
    EXPECT_EQ(h.Vars[1], 0);
    EXPECT_EQ(h.Script.Line(0).CondResult, 0);
}

TEST(ScriptCondition, FaultyConditionMakesTheIfFalseAndIsReported) {
    TScriptHarness h;
    // The first condition holds, as variables start at 0, so the fault in the second alone makes
    // the IF false; setting #2 shows that the script runs on.
    h.Load("IF (#1=0) (#2>=0)\nTHEN\nSET #1 = 1\nENDIF\nSET #2 = 2");
    h.RunToEnd();
    EXPECT_EQ(h.Vars[1], 0);
    EXPECT_EQ(h.Vars[2], 2);
    EXPECT_NE(h.Errors().find("Err:test.txt:1: "), std::string::npos) << h.Errors();
}

}  // namespace

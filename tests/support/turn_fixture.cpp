/*
 * Gives the turn tests one known start by resetting the script variables, cold wave, construction
 * counters and random seed after the base fixture's own setup. The lookups record a test failure
 * when nothing matches.
 */
#include "tests/support/turn_fixture.h"

#include "media/random.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "turn/construction.h"
#include "turn/info_phase.h"
#include "world/tables.h"

void TTurnTest::SetUp() {
    TLoadedWorldTest::SetUp();
    ScriptVars.fill(0);
    ScriptVars[1001] = 1;
    ColdWave = 0;
    ConstructionsDone.fill(0);
    SetRandomSeed(12345);
}

void TTurnTest::TearDown() {
    ScriptVars.fill(0);
    ColdWave = 0;
}

TInst& TTurnTest::Slot(const char* area, int slot) {
    TInst* inst = Area(area).Slots[static_cast<size_t>(slot)];
    EXPECT_NE(inst, nullptr) << area << " slot " << slot;
    return *inst;
}

// An unknown name fails the test but carries on with row 0, so a negative index never reaches the
// table.
TArmsRec& TTurnTest::Arms(const char* name) {
    const int index = FindArms(name);
    EXPECT_GE(index, 0) << name;
    return ArmsTable[static_cast<size_t>(index < 0 ? 0 : index)];
}

std::vector<std::string> TTurnTest::RunPhase() {
    std::vector<std::string> messages;
    RunInfoPhase(world, *PlayerCamp, messages);
    return messages;
}

std::vector<std::string> Utf8Lines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(SjisToUtf8(line));
    return out;
}

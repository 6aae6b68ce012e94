#pragma once
// The fixture world set up for a turn: Blue (camp 3) is the player, the normal
// level, turn 1, a fixed random seed; helpers to reach its objects by name.

#include <string>
#include <vector>

#include "tests/support/fixture_world.h"

class TTurnTest : public TLoadedWorldTest {
  public:
    void SetUp() override;
    void TearDown() override;
    TInst& Slot(const char* area, int slot);
    TArmsRec& Arms(const char* name);
    // Runs the whole Info phase and returns its messages.
    std::vector<std::string> RunPhase();
};

// UTF-8 text of the Shift-JIS lines, for readable comparisons.
std::vector<std::string> Utf8Lines(const std::vector<std::string>& lines);

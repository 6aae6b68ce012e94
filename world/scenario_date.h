#pragma once
// The date the player is shown: on the strategy screen and in the save slots. It is the
// scenario's start date plus three days a turn (the scripts' own calendar in #1030–#1032
// runs seven days a turn and is not shown).

#include <cstdint>

struct TScenarioDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

TScenarioDate ShownDate(int32_t turn);

/*
 * Turns a turn number into a calendar date by day arithmetic from the scenario's start.
 */
#include "world/scenario_date.h"

#include <chrono>

#include "world/tables.h"

TScenarioDate ShownDate(int32_t turn) {
    using namespace std::chrono;
    const sys_days start =
        year_month_day{year{kScenarioStartYear}, month{static_cast<unsigned>(kScenarioStartMonth)},
                       day{static_cast<unsigned>(kScenarioStartDay)}};
    // Adding to a day count carries months and leap years: turn 3 gives 1 October 1940. Widening
    // first keeps the product from overflowing 32 bits.
    const year_month_day date{start + days{3 * static_cast<int64_t>(turn)}};
    return {int{date.year()}, static_cast<int>(unsigned{date.month()}),
            static_cast<int>(unsigned{date.day()})};
}

#pragma once
// The chart of a run: the theatre areas each major camp held, turn by turn, one line
// a camp in its colour, with a legend. Several games are drawn over each other in
// thin lines, with their mean in a thick one.

#include <string>
#include <vector>

#include "platform/abitmap.h"

struct TChartSeries {
    std::string Name;  // Shift-JIS
    uint32_t Colour = 0;
    // One list per game: the camp's areas at the end of turn 1, 2, …
    std::vector<std::vector<int>> Games;
};

TABitmap DrawAreaChart(const std::vector<TChartSeries>& series);

#pragma once
// The evolution chart "進化図" of the development dialog: for one arms, the arms it
// grows into by development (its successors), the ones its units can be modified
// into (its upgrades) and the one it came from (its predecessor).

#include <array>
#include <vector>

#include "world/records.h"

class TABitmap;
class TEconomyDlgMode;

constexpr int kMaxSuccessorsShown = 5;

struct TEvolutionChart {
    int Arms = -1;
    // Rows in table order whose predecessor is this arms, other than its upgrades;
    // at most kMaxSuccessorsShown.
    std::vector<int> Successors;
    // Upgrades[j] when it names an arms, else -1.
    std::array<int, kUpgradeCount> Targets{-1, -1, -1, -1, -1};
    int Predecessor = -1;
};

TEvolutionChart EvolutionChartOf(int armsIndex);

// Draws the chart onto the dialog's picture (the chart's own coordinates), and writes
// the successors, targets and predecessor to the developer log.
void DrawEvolutionChart(TABitmap& picture, const TEvolutionChart& chart);

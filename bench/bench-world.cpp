// World figures: loading the game folder's six data files and setting the world
// up, name lookups through the index against a plain scan, and the capacity
// recount of every area. Uses the demo data of build/game when it is there, else
// nothing is printed for the load.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/world_loader.h"

namespace {

int ScanArms(std::string_view name) {
    for (int i = 0; i < ArmsCount; ++i) {
        if (ArmsTable[i].Name.View() == name) return i;
    }
    return -1;
}

}  // namespace

int main() {
    TGameWorldSource source;
    TWorld world;
    if (!LoadDemoWorld(world, source)) return 1;
    constexpr int kLoads = 20;
    auto start = TBenchClock::now();
    for (int i = 0; i < kLoads; ++i) StartNewWorld(world, source);
    std::printf("world_load_ms = %.3f\n", MillisecondsSince(start) / kLoads);

    std::vector<std::string> names;
    for (int i = 0; i < ArmsCount; ++i) names.push_back(ArmsTable[i].Name.Str());
    constexpr int kRounds = 2000;
    long sum = 0;
    start = TBenchClock::now();
    for (int r = 0; r < kRounds; ++r) {
        for (const std::string& name : names) sum += FindArms(name);
    }
    const double indexed = MillisecondsSince(start);
    start = TBenchClock::now();
    for (int r = 0; r < kRounds; ++r) {
        for (const std::string& name : names) sum += ScanArms(name);
    }
    const double scanned = MillisecondsSince(start);
    const double lookups = static_cast<double>(kRounds) * names.size();
    std::printf("find_arms_ns = %.1f\n", indexed * 1e6 / lookups);
    std::printf("scan_arms_ns = %.1f\n", scanned * 1e6 / lookups);
    std::printf("find_vs_scan_ratio = %.3f\n", indexed / scanned);

    start = TBenchClock::now();
    for (int r = 0; r < kRounds; ++r) {
        for (int a = 0; a < AreaCount; ++a) RecountArea(*world.AreaObjects[a]);
    }
    std::printf("recount_all_areas_us = %.2f\n", MillisecondsSince(start) * 1e3 / kRounds);
    return sum == 42 ? 2 : 0;  // keeps the lookups from being optimised away
}

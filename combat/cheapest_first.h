#pragma once
// The order in which the cost searches over the areas (routes, the computer's plan
// map) take their areas: always the cheapest one not yet taken, each once. `cost` is
// indexed by area and lowered by `expand`(area, push), which relaxes the area's
// neighbours and calls push(neighbour) for each one it made cheaper. Areas whose cost
// is `unreached` are never taken.
//
// Two ways of finding the cheapest area give the same order: a binary heap (the one
// the game uses) and a scan of all areas (kept to check and time the heap against).

#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

template <class Costs, class Expand>
void TakeCheapestByHeap(int start, const Costs& cost, std::vector<uint8_t>& taken, Expand expand) {
    using TEntry = std::pair<int32_t, int32_t>;  // (cost, area): the scan's order
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<TEntry>> open;
    auto push = [&](int area) { open.emplace(cost[area], area); };
    open.emplace(0, start);
    while (!open.empty()) {
        const auto [entry_cost, picked] = open.top();
        open.pop();
        if (taken[picked] || entry_cost != cost[picked]) continue;  // stale entry
        taken[picked] = 1;
        expand(picked, push);
    }
}

template <class Costs, class Expand>
void TakeCheapestByScan(int areaCount, const Costs& cost, int32_t unreached,
                        std::vector<uint8_t>& taken, Expand expand) {
    auto ignore = [](int) {};
    for (;;) {
        int picked = -1;
        for (int i = 0; i < areaCount; ++i) {
            if (!taken[i] && cost[i] < unreached && (picked < 0 || cost[i] < cost[picked]))
                picked = i;
        }
        if (picked < 0) break;
        taken[picked] = 1;
        expand(picked, ignore);
    }
}

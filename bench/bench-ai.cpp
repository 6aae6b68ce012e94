// Computer faction figures on the demo campaign of build/game, played by the
// computer (-auto) from a fixed seed, scenes left out: one production and one
// operations planning for all computer camps at turn 1 and at turn 40, the
// longest computer turn, the longest planning step and the longest single loop
// turn (one posted step and a frame) of those 40 turns, and the planning search ordered by a binary
// heap against the same search by a linear scan.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "ai/plan_map.h"
#include "bench/bench_support.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "turn/computer_factions.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "world/tables.h"

namespace {

// Wraps a phase entry so that its duration is recorded for the current turn.
void Timed(std::function<void(TSLGMode&)>& entry, double& lastMs) {
    auto inner = entry;
    if (!inner) return;
    entry = [inner, &lastMs](TSLGMode& mode) {
        const auto start = TBenchClock::now();
        inner(mode);
        lastMs = MillisecondsSince(start);
    };
}

double HeapVsScan(TSLGMode& mode) {
    TPlanningContext ctx = ModePlanningContext(mode);
    static TPlanEdges edges;
    TPlanCosts cost{};
    long checksum = 0;
    auto run = [&](bool heap) {
        double best = 1e30;
        for (int trial = 0; trial < 5; ++trial) {
            const auto start = TBenchClock::now();
            for (int round = 0; round < 5; ++round) {
                for (int a = 0; a < ctx.AreaCount(); ++a) {
                    TArea* area = ctx.World.AreaObjects[a];
                    if (area == nullptr || area->Owner == nullptr) continue;
                    BuildPlanEdges(ctx, *area->Owner, *area, edges);
                    if (heap) {
                        SearchPlanCosts(edges, ctx.AreaCount(), a, cost);
                    } else {
                        SearchPlanCostsByScan(edges, ctx.AreaCount(), a, cost);
                    }
                    checksum += cost[(a * 7) % ctx.AreaCount()] % 1000;
                }
            }
            best = std::min(best, MillisecondsSince(start));
        }
        return best;
    };
    const double heap = run(true);
    const double scan = run(false);
    if (checksum == 42) std::printf("#\n");
    return heap / scan;
}

}  // namespace

int main() {
    if (!TDemoAutoGame::Available()) return 1;
    TDemoAutoGame game;
    double production_ms = 0, operations_ms = 0;
    Timed(SlgPhaseWork().ComputerProduction, production_ms);
    Timed(SlgPhaseWork().ComputerOperations, operations_ms);
    TMainForm& form = game.Start(1);
    double production_1 = 0, operations_1 = 0, longest_turn = 0, longest_step = 0;
    double longest_planning = 0;
    int turn = 0;
    auto turn_start = TBenchClock::now();
    for (long i = 0; i < 2000000 && ScriptVars[1001] < 41; ++i) {
        const auto start = TBenchClock::now();
        if (!form.Iterate()) break;
        if (turn >= 1) longest_step = std::max(longest_step, MillisecondsSince(start));
        longest_planning = std::max({longest_planning, production_ms, operations_ms});
        if (i % 20000 == 0 && std::getenv("AI_BENCH_TRACE"))
            std::fprintf(stderr, "iter %ld turn %d phase %d mode %s\n", i, ScriptVars[1001],
                         form.SLGMode ? dynamic_cast<TSLGMode*>(form.SLGMode)->SlgPhase : -99,
                         form.CurMode ? form.CurMode->ModeName.c_str() : "-");
        if (ScriptVars[1001] != turn) {
            if (turn >= 1) longest_turn = std::max(longest_turn, MillisecondsSince(turn_start));
            if (std::getenv("AI_BENCH_TRACE"))
                std::fprintf(stderr, "turn %d: production %.3f operations %.3f turn %.3f\n", turn,
                             production_ms, operations_ms, MillisecondsSince(turn_start));
            if (turn == 1) {
                production_1 = production_ms;
                operations_1 = operations_ms;
            }
            turn = ScriptVars[1001];
            turn_start = TBenchClock::now();
        }
    }
    auto* slg = dynamic_cast<TSLGMode*>(form.SLGMode);
    if (slg == nullptr || turn < 41) {
        std::fprintf(stderr, "the game did not reach turn 41 (turn %d)\n", turn);
        return 1;
    }
    std::printf("production_planning_ms_turn1 = %.3f\n", production_1);
    std::printf("operations_planning_ms_turn1 = %.3f\n", operations_1);
    std::printf("production_planning_ms_turn40 = %.3f\n", production_ms);
    std::printf("operations_planning_ms_turn40 = %.3f\n", operations_ms);
    std::printf("longest_computer_turn_ms = %.3f\n", longest_turn);
    std::printf("longest_planning_step_ms = %.3f\n", longest_planning);
    std::printf("longest_loop_step_ms = %.3f\n", longest_step);
    std::printf("plan_map_heap_vs_scan_ratio = %.3f\n", HeapVsScan(*slg));
    return 0;
}

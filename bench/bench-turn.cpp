// Turn figures: one seeded game of the demo played by the computer for 40 turns with
// tarvex-sim's runner, frames not drawn. turn_ms is the wall time of a whole turn of
// every camp (phase steps, scenes, dialogs and battles); the opening of the new game
// (world and strategy screen set up before the first turn starts), which the runner
// counts into the first turn, is given on its own as game_start_ms. The longest
// posted step is the longest single step of the phase machine or of a battle.
// cpu_ms_per_turn is the processor time of the whole run (opening included) over its
// turns, and longest_posted_step_cpu_ms that of the step that took the most: unlike
// the wall times, they do not grow with the load of a shared machine.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "media/log.h"
#include "sim/game_runner.h"
#include "sim/sim_options.h"
#include "sim/sim_sandbox.h"

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main() {
    if (!std::filesystem::exists(std::filesystem::path(TARVEX_GAME_DIR) / "Text.nsr")) {
        std::fprintf(stderr, "bench-turn: no demo content in %s\n", TARVEX_GAME_DIR);
        return 1;
    }
    SetErrorLogFile("");
    std::string error;
    TSimSandbox sandbox(TARVEX_GAME_DIR, error);
    if (!error.empty() || !sandbox.Enter()) {
        std::fprintf(stderr, "bench-turn: %s\n", error.c_str());
        return 1;
    }
    TSimOptions options;
    options.Turns = 40;
    options.Timing = true;
    TGameRunner runner(options, 1, 1, [](const std::string&) {});
    const double cpu_start = ProcessCpuMs();
    const TGameResult result = runner.Play();
    const double cpu_ms = ProcessCpuMs() - cpu_start;
    std::vector<double> turns;
    double total = 0, start = 0;
    for (const TTurnTiming& t : result.Timings) {
        double turn = t.TurnMs;
        for (const auto& [phase, ms] : t.PhaseMs) {
            if (phase != "start") continue;
            start += ms;
            turn -= ms;
        }
        turns.push_back(turn);
        total += turn;
    }
    if (turns.empty()) {
        std::fprintf(stderr, "bench-turn: no turn was played (%s)\n", result.End.How.c_str());
        return 1;
    }
    std::sort(turns.begin(), turns.end());
    std::printf("turns = %zu\n", turns.size());
    std::printf("turn_ms_median = %.2f\n", turns[turns.size() / 2]);
    std::printf("turn_ms_max = %.2f\n", turns.back());
    std::printf("game_start_ms = %.2f\n", start);
    std::printf("longest_posted_step_ms = %.2f\n", result.LongestStepMs);
    std::printf("longest_posted_step_cpu_ms = %.2f\n", result.LongestStepCpuMs);
    std::printf("turns_per_second = %.1f\n", 1000.0 * static_cast<double>(turns.size()) / total);
    std::printf("cpu_ms_per_turn = %.2f\n", cpu_ms / static_cast<double>(turns.size()));
    return 0;
}

// Save figures on the demo world of build/game: writing a save (image, file, sync,
// rename), loading it (read, staging, every check, the world replaced), and that
// load against setting up a new game's world from the data files.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "frontend/load_game.h"
#include "frontend/save_game.h"
#include "script/script_vars.h"
#include "world/world_loader.h"

int main() {
    TGameWorldSource source;
    TWorld world;
    if (!LoadDemoWorld(world, source)) return 1;
    // A game in its first Prepare phase, played by camp 3.
    ScriptVars[1000] = 3;
    ScriptVars[1001] = 1;
    ScriptVars[1002] = 1;
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("tarvex-bench-save-" + std::to_string(::getpid())))
                                .string();
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/Tarvex000.sav";
    TSavedGameParts parts;
    parts.World = &world;
    parts.Files = &source;
    // The machine is shared: every figure is the fastest of its runs, and the load and
    // the new world take turns so that both meet the same conditions.
    constexpr int kRuns = 30;
    double save_ms = 1e9, load_ms = 1e9, new_world_ms = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        auto start = TBenchClock::now();
        if (auto error = SaveGame(parts, path, nullptr)) {
            std::fprintf(stderr, "save failed: %s\n", error->c_str());
            return 1;
        }
        save_ms = std::min(save_ms, MillisecondsSince(start));
        start = TBenchClock::now();
        const TLoadResult result = LoadGame(path, world, nullptr, source, false);
        if (result.Status != TLoadStatus::Loaded) {
            std::fprintf(stderr, "load failed: %s\n", result.Message.c_str());
            return 1;
        }
        load_ms = std::min(load_ms, MillisecondsSince(start));
        start = TBenchClock::now();
        StartNewWorld(world, source);
        new_world_ms = std::min(new_world_ms, MillisecondsSince(start));
    }

    std::filesystem::remove_all(dir);
    std::printf("save_ms = %.3f\n", save_ms);
    std::printf("load_ms = %.3f\n", load_ms);
    std::printf("new_world_ms = %.3f\n", new_world_ms);
    std::printf("load_vs_new_world_ratio = %.3f\n", load_ms / new_world_ms);
    return 0;
}

/*
 * Times work on a steady clock and sets up the demo content to be measured, either as a bare world
 * or as a whole game played by the computer. That game works through global state: the constructor
 * installs the platform, the game parts and AutoPlay, Start opens the form on them, and the
 * destructor takes them down again, so two such objects must not overlap.
 */
#include "bench/bench_support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/game_parts.h"
#include "media/game_storages.h"
#include "media/log.h"
#include "media/loose_files.h"
#include "script/script_vars.h"
#include "turn/slg_phase_work.h"

double MillisecondsSince(TBenchClock::time_point since) {
    return std::chrono::duration<double, std::milli>(TBenchClock::now() - since).count();
}

double BestMs(int rounds, int reps, const std::function<void()>& work) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto start = TBenchClock::now();
        for (int i = 0; i < reps; ++i) work();
        best = std::min(best, MillisecondsSince(start) / reps);
    }
    return best;
}

void PrintFigure(const char* name, double value) {
    std::printf("%s = %.4f\n", name, value);
}

bool LoadDemoWorld(TWorld& world, TGameWorldSource& source) {
    SetErrorLogFile("");
    SetResourceRoot(TARVEX_GAME_DIR);
    OpenGameArchives(TARVEX_GAME_DIR);
    // A result that tests true means failure here, the reverse of this function's own.
    if (StartNewWorld(world, source)) {
        std::fprintf(stderr, "no world data in %s\n", TARVEX_GAME_DIR);
        return false;
    }
    return true;
}

bool TDemoAutoGame::Available() {
    if (std::filesystem::exists(std::filesystem::path(TARVEX_GAME_DIR) / "Text.nsr")) return true;
    std::fprintf(stderr, "no demo content in %s\n", TARVEX_GAME_DIR);
    return false;
}

TDemoAutoGame::TDemoAutoGame() {
    SetErrorLogFile("");
    SetPlatform(&Platform);
    Platform.SetCapsLock(true);
    options_.GameDir = TARVEX_GAME_DIR;
    InstallGameParts(options_);
    // Has to follow InstallGameParts, or a scene factory set there would stay.
    SlgPhaseWork().CreateScene = nullptr;
    AutoPlay = true;
    ScriptVars.fill(0);
}

TDemoAutoGame::~TDemoAutoGame() {
    // Members are destroyed after this body, so the form is dropped here while its platform is
    // still set.
    form_.reset();
    AutoPlay = false;
    SlgPhaseWork() = TSlgPhaseWork{};
    SetPlatform(nullptr);
}

TMainForm& TDemoAutoGame::Start(uint32_t seed) {
    form_ = std::make_unique<TMainForm>(options_);
    form_->NewGameSeed = seed;
    form_->SelectedHead = 0;
    form_->RootMode->State = 5;
    return *form_;
}

// Sixty turns of the demo played by the computer: the Axis and the Allies both gain
// and lose areas, and every computer camp at war places orders. The game is put
// together as it plays (InstallGameParts), scenes left out, Caps Lock on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/game_parts.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "sim/sim_sandbox.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "world/tables.h"

namespace {

constexpr int kTurns = 60;

TEST(ComputerWar, BothBlocsGainAndLoseAreasAndEveryCampAtWarPlacesOrders) {
    if (std::getenv("TARVEX_LONG_TESTS") == nullptr) GTEST_SKIP() << "set TARVEX_LONG_TESTS";
    if (!std::filesystem::exists(std::filesystem::path(TARVEX_GAME_DIR) / "Text.nsr"))
        GTEST_SKIP() << "no demo content built";
    SetErrorLogFile("");
    // AI_DEBUG=1 writes the developer log to standard error.
    SetDebugLogEnabled(std::getenv("AI_DEBUG") != nullptr);
    std::string error;
    TSimSandbox sandbox(TARVEX_GAME_DIR, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(sandbox.Enter());
    THeadlessPlatform platform;
    SetPlatform(&platform);
    platform.SetCapsLock(true);
    TStartOptions options;
    options.Args = {"-auto"};
    InstallGameParts(options);
    TSlgPhaseWork& work = SlgPhaseWork();
    work.CreateScene = nullptr;

    // Per camp: turns it was at war, turns it gave some unit an order; the areas of
    // the Axis (alliance bit 1) and the Allies (bit 2) after every turn.
    std::map<int, int> at_war, ordering;
    std::vector<std::array<int, 2>> bloc_areas;
    auto planning = work.ComputerOperations;
    ASSERT_TRUE(planning);
    work.ComputerOperations = [&](TSLGMode& mode) {
        planning(mode);
        std::map<int, bool> ordered;
        for (const TButai* u : mode.World.AllButai) {
            if (u->DestArea != -1 && u->Camp != nullptr) ordered[u->Camp->Index] = true;
        }
        for (const TCamp* c : mode.World.CampObjects) {
            if (c == nullptr || c->Index < 3 || c == PlayerCamp || c->FrontCount == 0) continue;
            ++at_war[c->Index];
            ordering[c->Index] += ordered[c->Index];
        }
    };
    {
        TMainForm form(options);
        form.NewGameSeed = 3;
        form.SelectedHead = 0;
        form.RootMode->State = 5;
        int turn = 0;
        for (long i = 0; i < 5000000 && ScriptVars[1001] <= kTurns; ++i) {
            if (!form.Iterate()) break;
            if (ScriptVars[1001] == turn) continue;
            turn = ScriptVars[1001];
            std::array<int, 2> areas{};
            for (int a = kTheatreFirstArea; a < AreaCount; ++a) {
                const int32_t mask = CampTable[AreaTable[a].OwnerIndex].AllianceMask;
                areas[0] += (mask & 1) != 0;
                areas[1] += (mask & 2) != 0;
            }
            bloc_areas.push_back(areas);
        }
        ASSERT_GT(turn, kTurns) << "the game ended early";
    }
    SetPlatform(nullptr);
    for (int bloc : {0, 1}) {
        bool gained = false, lost = false;
        for (size_t t = 1; t < bloc_areas.size(); ++t) {
            gained = gained || bloc_areas[t][bloc] > bloc_areas[t - 1][bloc];
            lost = lost || bloc_areas[t][bloc] < bloc_areas[t - 1][bloc];
        }
        EXPECT_TRUE(gained) << (bloc == 0 ? "the Axis" : "the Allies");
        EXPECT_TRUE(lost) << (bloc == 0 ? "the Axis" : "the Allies");
    }
    for (const auto& [camp, turns] : at_war) EXPECT_GT(ordering[camp], 0) << "camp " << camp;
}

}  // namespace

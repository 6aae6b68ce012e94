// Sixty turns of the demo played by the computer: the Axis and the Allies both gain
// and lose areas, and every computer camp at war places orders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "media/log.h"
#include "sim/game_runner.h"
#include "sim/sim_options.h"
#include "sim/sim_sandbox.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "world/tables.h"

namespace {

TEST(ComputerWar, BothBlocsGainAndLoseAreasAndEveryCampAtWarPlacesOrders) {
    if (std::getenv("TARVEX_LONG_TESTS") == nullptr) GTEST_SKIP() << "set TARVEX_LONG_TESTS";
    if (!std::filesystem::exists(std::filesystem::path(TARVEX_GAME_DIR) / "Text.nsr"))
        GTEST_SKIP() << "no demo content built";
    SetErrorLogFile("");
    std::string error;
    TSimSandbox sandbox(TARVEX_GAME_DIR, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(sandbox.Enter());

    // Per camp: turns it was at war, turns it gave some unit an order.
    std::map<int, int> at_war, ordering;
    auto planning = SlgPhaseWork().ComputerOperations;
    ASSERT_TRUE(planning) << "operations planning is installed by the game";
    SlgPhaseWork().ComputerOperations = [&](TSLGMode& mode) {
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
    TSimOptions options;
    options.Turns = 60;
    TGameRunner runner(options, 1, 3, [](const std::string&) {});
    const TGameResult result = runner.Play();
    SlgPhaseWork().ComputerOperations = planning;
    ASSERT_FALSE(result.WatchdogFired) << result.End.Watchdog;
    ASSERT_GE(result.MajorAreasByTurn.size(), 20u);

    // The blocs by alliance bit: 1 the Axis, 2 the Allies.
    auto bloc_areas = [&](size_t turn, int bit) {
        int sum = 0;
        for (size_t m = 0; m < result.MajorCamps.size(); ++m) {
            if ((CampTable[result.MajorCamps[m]].AllianceMask & bit) != 0)
                sum += result.MajorAreasByTurn[turn][m];
        }
        return sum;
    };
    for (int bit : {1, 2}) {
        bool gained = false, lost = false;
        for (size_t t = 1; t < result.MajorAreasByTurn.size(); ++t) {
            gained = gained || bloc_areas(t, bit) > bloc_areas(t - 1, bit);
            lost = lost || bloc_areas(t, bit) < bloc_areas(t - 1, bit);
        }
        EXPECT_TRUE(gained) << "bloc " << bit;
        EXPECT_TRUE(lost) << "bloc " << bit;
    }
    for (const auto& [camp, turns] : at_war) EXPECT_GT(ordering[camp], 0) << "camp " << camp;
}

}  // namespace

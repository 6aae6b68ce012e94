// The demo campaign of the game folder, played by the computer for a few turns
// without scenes: its world loads through the game's own files and the cycle runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numeric>

#include "app/game_parts.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "tests/support/game_folder.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"
#include "world/tables.h"

namespace {

TEST(DemoCampaign, ComputerPlaysThreeTurns) {
    if (!TDemoGameFolder::Available()) GTEST_SKIP() << "no demo content built";
    const TDemoGameFolder folder("demo-campaign");
    SetErrorLogFile("");
    THeadlessPlatform platform;
    SetPlatform(&platform);
    TStartOptions options;
    options.GameDir = folder.String();
    InstallGameParts(options);
    SlgPhaseWork() = TSlgPhaseWork{};
    AutoPlay = true;
    ScriptVars.fill(0);
    {
        TMainForm form(options);
        form.SelectedHead = 0;
        form.NewGameSeed = 1234;
        form.RootMode->State = 5;
        for (int i = 0; i < 5000 && ScriptVars[kVarTurn] < 4; ++i) form.Iterate();
        auto* slg = dynamic_cast<TSLGMode*>(form.SLGMode);
        ASSERT_NE(slg, nullptr);
        EXPECT_EQ(form.CurMode, slg);  // no message came up
        EXPECT_EQ(ScriptVars[kVarTurn], 4);
        EXPECT_GT(AreaCount, 0);
        // The victory test of every turn counted each area once.
        const int counted = std::accumulate(ScriptVars.begin() + kVarCampAreaCount,
                                            ScriptVars.begin() + kVarCampAreaCount + kMaxCamps, 0);
        EXPECT_EQ(counted, AreaCount);
        EXPECT_EQ(ScriptVars[kVarGameOverCode], 0);
        EXPECT_EQ(form.GameSeed(), 1234u) << "the new game started from its seed";
    }
    AutoPlay = false;
    SetPlatform(nullptr);
}

}  // namespace

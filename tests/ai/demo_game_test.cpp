// The computer factions in the demo campaign of the game folder, with the
// planning installed as the game installs it: the camps arm themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "turn/computer_factions.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"
#include "world/tables.h"

namespace {

TEST(DemoComputerFactions, ComputerCampsArmThemselves) {
    const std::filesystem::path game = TARVEX_GAME_DIR;
    if (!std::filesystem::exists(game / "Text.nsr")) GTEST_SKIP() << "no demo content built";
    SetErrorLogFile("");
    THeadlessPlatform platform;
    SetPlatform(&platform);
    SlgPhaseWork() = TSlgPhaseWork{};
    SlgPhaseWork().ComputerProduction = ComputerProductionStep;
    AutoPlay = true;
    ScriptVars.fill(0);
    {
        TStartOptions options;
        options.GameDir = game.string();
        TMainForm form(options);
        form.SelectedHead = 0;
        form.RootMode->State = 5;
        std::map<int, int> at_start;
        for (int i = 0; i < 5000 && ScriptVars[kVarTurn] < 1; ++i) form.Iterate();
        auto* slg = dynamic_cast<TSLGMode*>(form.SLGMode);
        ASSERT_NE(slg, nullptr);
        for (const TButai* u : slg->World.AllButai) ++at_start[u->Camp->Index];
        for (int i = 0; i < 5000 && ScriptVars[kVarTurn] < 3; ++i) form.Iterate();
        std::map<int, int> producing;
        for (const TButai* u : slg->World.AllButai)
            producing[u->Camp->Index] += u->State == kStateProducing;
        // Germany, Britain, the USSR and the USA all start with factories and money.
        for (int camp : {3, 4, 5, 7}) EXPECT_GT(producing[camp], 0) << CampTable[camp].Name.Str();
    }
    SlgPhaseWork() = TSlgPhaseWork{};
    AutoPlay = false;
    SetPlatform(nullptr);
}

}  // namespace

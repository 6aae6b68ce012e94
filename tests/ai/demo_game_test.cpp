// The computer factions in the demo campaign of the game folder, with the
// planning installed as the game installs it: the camps arm themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/game_parts.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "tests/support/game_folder.h"
#include "turn/computer_factions.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"
#include "world/tables.h"

namespace {

TEST(DemoComputerFactions, ComputerCampsArmThemselvesAndPlaceOrders) {
    if (!TDemoGameFolder::Available()) GTEST_SKIP() << "no demo content built";
    const TDemoGameFolder folder("demo-factions");
    SetErrorLogFile("");
    if (getenv("AI_DEBUG")) SetDebugLogEnabled(true);
    THeadlessPlatform platform;
    SetPlatform(&platform);
    TStartOptions options;
    options.GameDir = folder.String();
    InstallGameParts(options);
    SlgPhaseWork() = TSlgPhaseWork{};
    SlgPhaseWork().ComputerProduction = ComputerProductionStep;
    std::map<int, int> ordered;  // units with an order after the operations planning
    std::map<int, int> fronts;   // (area, hostile neighbour) pairs of the camps
    SlgPhaseWork().ComputerOperations = [&](TSLGMode& mode) {
        ComputerOperationsStep(mode);
        for (const TButai* u : mode.World.AllButai) ordered[u->Camp->Index] += u->DestArea != -1;
        for (const TCamp* c : mode.World.CampObjects) {
            if (c != nullptr) fronts[c->Index] += c->FrontCount;
        }
    };
    SlgPhaseWork().PrepareFactionPhase = FactionPreparationStep;
    AutoPlay = true;
    ScriptVars.fill(0);
    {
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
        // The great powers at war gave some of their units orders (a camp without a
        // hostile neighbour rightly keeps its units at home, and a small one facing a
        // stronger neighbour may stay).
        for (const auto& [camp, units] : at_start) {
            if (camp < 3 || camp > 7 || fronts[camp] == 0) continue;
            EXPECT_GT(ordered[camp], 0) << "camp " << camp << " units " << units;
        }
    }
    SlgPhaseWork() = TSlgPhaseWork{};
    AutoPlay = false;
    SetPlatform(nullptr);
}

}  // namespace

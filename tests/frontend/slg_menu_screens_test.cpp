// The settings entry of the game menu opens the configuration screen over the
// strategy mode, and its close hands the strategy mode back its idle state.

#include <gtest/gtest.h>

#include "frontend/game_menu_mode.h"
#include "frontend_fixture.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"

namespace {

TEST_F(FrontendTest, MenuSettingsOpenTheConfigurationOverTheStrategyMode) {
    RegisterScreen(TScreen::Config, factories[4]);  // the program's own
    Iterate();
    auto* slg = new TSLGMode(Root());
    slg->SlgState = kSlgIdle;
    // The strategy mode's hook, as the game installs it.
    ASSERT_TRUE(SlgPhaseWork().GameMenuAction != nullptr);
    SlgPhaseWork().GameMenuAction(*slg, 3);
    EXPECT_EQ(slg->SlgState, kSlgChild);
    ASSERT_EQ(form->CurMode->ModeName, "ConfigMode");
    EXPECT_TRUE(form->CurMode->DrawParent);
    Click(5, 5, MouseButton::Right);
    Iterate(2);
    EXPECT_EQ(form->CurMode, slg);
    EXPECT_EQ(slg->SlgState, kSlgIdle);
}

TEST_F(FrontendTest, MenuEntriesWithoutTheirScreenOpenNothing) {
    Iterate();
    auto* slg = new TSLGMode(Root());
    slg->SlgState = kSlgIdle;
    for (int entry : {1, 2, 3, 20}) {
        EXPECT_EQ(OpenMenuScreen(slg, entry), nullptr);
        SlgPhaseWork().GameMenuAction(*slg, entry);
        EXPECT_EQ(form->CurMode, slg);
        EXPECT_EQ(slg->SlgState, kSlgIdle);
    }
}

}  // namespace

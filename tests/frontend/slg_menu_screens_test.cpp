// The settings entry of the game menu opens the configuration screen over the
// strategy mode, and its close hands the strategy mode back its idle state.

#include <gtest/gtest.h>

#include <cerrno>

#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "frontend/game_menu_mode.h"
#include "frontend_fixture.h"
#include "platform/common/safe_file.h"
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

// The settings screen saves as it closes; when that fails, the strategy screen tells
// the player once it waits for the player's orders, and goes on waiting afterwards.
TEST_F(FrontendTest, ASettingsSaveThatFailsIsToldWhileTheStrategyScreenWaitsForThePlayer) {
    RegisterScreen(TScreen::Config, factories[4]);  // the program's own
    const std::string settings = ConfigFilePath();
    TScopedFileFaults read_only([&](TFileOp op, const std::string& path) {
        return op == TFileOp::Open && path == settings ? TFileFault{EROFS} : TFileFault{};
    });
    Iterate();
    auto* slg = new TSLGMode(Root());
    slg->SlgState = kSlgIdle;
    slg->SlgPhase = kPhaseCommand;
    SlgPhaseWork().GameMenuAction(*slg, 3);
    ASSERT_EQ(form->CurMode->ModeName, "ConfigMode");
    Click(5, 5, MouseButton::Right);  // closes it, and the save fails
    Iterate(3);
    auto* dialog = Current<TConfirmDlgMode>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->DlgKind, kConfirmOkDlgKind);
    EXPECT_EQ(slg->SlgState, kSlgChild);
    for (int page = 0; page < 3 && Current<TConfirmDlgMode>(); ++page) {
        Key(vk::Space);
        Iterate(2);
    }
    EXPECT_EQ(form->CurMode, slg);
    EXPECT_EQ(slg->SlgState, kSlgIdle);
    EXPECT_EQ(slg->SlgPhase, kPhaseCommand);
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

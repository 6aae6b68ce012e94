// The game as InstallGameParts puts it together: every screen and every piece of phase
// work the game must have is installed, and the assembled game plays turns through
// its own wiring.
//
// Every part is built now: a new one goes into the lists when it lands.

#include "app/game_parts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adv/adv_mode.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "script/game_state.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "shell/screen_registry.h"
#include "tests/support/game_folder.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"

namespace {

struct TPhaseWorkEntry {
    const char* name;
    bool (*installed)(const TSlgPhaseWork&);
};
// clang-format off
#define PHASE_WORK(field) {#field, [](const TSlgPhaseWork& w) { return static_cast<bool>(w.field); }}

// Installed by the assembled game.
const TPhaseWorkEntry kInstalled[] = {
    PHASE_WORK(CreateScene),
    PHASE_WORK(TakeScriptMessages),
    PHASE_WORK(InfoPhase),
    PHASE_WORK(ComputerProduction),
    PHASE_WORK(ComputerOperations),
    PHASE_WORK(PrepareFactionPhase),
    PHASE_WORK(LoadScreen),
    PHASE_WORK(Refresh),
    PHASE_WORK(ShowPhasePictures),
    PHASE_WORK(ShowAreaAgain),
    PHASE_WORK(ShowUnitAgain),
    PHASE_WORK(ShowPlanningArea),
    PHASE_WORK(GameMenuAction),
    PHASE_WORK(RestoreGame),
};
// clang-format on
#undef PHASE_WORK

struct TScreenEntry {
    const char* name;
    TScreen screen;
};
const TScreenEntry kScreensInstalled[] = {
    {"Title", TScreen::Title},
    {"PlayerSelection", TScreen::PlayerSelection},
    {"Strategy", TScreen::Strategy},
    {"RootGallery", TScreen::RootGallery},
    {"OpeningScene", TScreen::OpeningScene},
    {"Gallery", TScreen::Gallery},
    {"Config", TScreen::Config},
    {"SaveScreen", TScreen::SaveScreen},
    {"LoadScreen", TScreen::LoadScreen},
};

class GameParts : public ::testing::Test {
  protected:
    GameParts() {
        SlgPhaseWork() = TSlgPhaseWork{};
        for (int i = 0; i < kScreenCount; ++i) RegisterScreen(static_cast<TScreen>(i), nullptr);
        InstallGameParts(options);
    }
    ~GameParts() override {
        SlgPhaseWork() = TSlgPhaseWork{};
        for (int i = 0; i < kScreenCount; ++i) RegisterScreen(static_cast<TScreen>(i), nullptr);
    }
    TStartOptions options;
};

TEST_F(GameParts, EveryPhaseWorkTheGameMustHaveIsInstalled) {
    for (const TPhaseWorkEntry& entry : kInstalled)
        EXPECT_TRUE(entry.installed(SlgPhaseWork())) << entry.name << " is not installed";
    // Where a new game's data files come from is a test's hook; the game reads its own.
    EXPECT_FALSE(SlgPhaseWork().WorldSource);
}

TEST_F(GameParts, EveryScreenTheGameOpensIsRegistered) {
    for (const TScreenEntry& entry : kScreensInstalled)
        EXPECT_TRUE(ScreenAvailable(entry.screen)) << entry.name << " is not registered";
}

TEST_F(GameParts, TheMainWindowIsHandedTheSettingsStartUp) {
    EXPECT_TRUE(options.Settings.Load);
    EXPECT_TRUE(options.Settings.SilenceForThisRun);
    EXPECT_TRUE(options.Settings.Read);
    EXPECT_TRUE(options.Settings.Shutdown);
}

// A new game of the demo with every installed part in its place: the strategy mode
// gets its scene from the game's own factory, acting on the strategy world, and the
// main script clicked through hands the first turn back to the strategy game.
TEST_F(GameParts, TheAssembledDemoStartsItsFirstTurnThroughTheScene) {
    const std::filesystem::path game = TARVEX_GAME_DIR;
    if (!std::filesystem::exists(game / "Text.nsr")) GTEST_SKIP() << "no demo content built";
    SetErrorLogFile("");
    THeadlessPlatform platform;
    SetPlatform(&platform);
    ScriptVars.fill(0);
    // A game folder of the test's own with the demo archives: the settings file is
    // written there.
    const TDemoGameFolder folder("game-parts", false);
    const std::filesystem::path& dir = folder.Path();
    options.GameDir = dir.string();
    // The scenes' screenshots go to the game folder's Save/ as in the game.
    SetScreenshotFolder((dir / "Save").string());
    {
        TMainForm form(options);
        form.SelectedHead = 0;
        form.RootMode->State = 5;
        bool scene_shown = false;
        for (int i = 0; i < 3000; ++i) {
            platform.Advance(16);
            const bool in_scene = form.CurMode && form.CurMode->ModeName == "AdvMode";
            if (scene_shown && !in_scene && ScriptVars[kVarTurn] >= 1) break;
            scene_shown = scene_shown || in_scene;
            if (in_scene && i % 10 == 0) {
                platform.PushMouse(TInputEvent::Kind::MouseDown, 500, 300);
                platform.PushMouse(TInputEvent::Kind::MouseUp, 500, 300);
            }
            form.Iterate();
        }
        auto* slg = dynamic_cast<TSLGMode*>(form.SLGMode);
        ASSERT_NE(slg, nullptr);
        auto* scene = dynamic_cast<TAdvMode*>(slg->Scene);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->ScriptName, "mainscr.txt");
        EXPECT_EQ(scene->WorldContext, &slg->WorldContext);
        EXPECT_TRUE(scene->OpenConfig);  // linked to the settings and the gallery
        EXPECT_TRUE(scene_shown);
        EXPECT_NE(form.CurMode, scene);
        EXPECT_EQ(ScriptVars[kVarTurn], 1);
    }
    SetPlatform(nullptr);
    SetScreenshotFolder("Save");
}

}  // namespace

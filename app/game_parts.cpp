#include "app/game_parts.h"

#include "dialogs/player_notice.h"
#include "frontend/config_mode.h"
#include "frontend/gallery_mode.h"
#include "frontend/game_menu_mode.h"
#include "frontend/opening_scene.h"
#include "frontend/sel_head_mode.h"
#include "frontend/settings_startup.h"
#include "frontend/title_mode.h"
#include "media/sjis.h"
#include "shell/main_form.h"
#include "shell/screen_registry.h"
#include "turn/computer_factions.h"
#include "turn/info_phase_entry.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/slg_saved_game.h"
#include "turn/slg_scene.h"
#include "turn/strategy_screen_entry.h"

namespace {

void InstallScreens() {
    // The root's screens: the title first, the player selection when the title asks
    // for a new game, the strategy screen for a new game (root states 5 and 9) and a
    // load, and the gallery when the title hands back for it.
    RegisterScreen(TScreen::Title, [](TMode* owner) { return new TTitleMode(owner); });
    RegisterScreen(TScreen::PlayerSelection,
                   [](TMode* owner) { return new TSelHeadTutorMode(owner); });
    RegisterScreen(TScreen::Strategy, [](TMode* owner) { return new TSLGMode(owner); });
    RegisterScreen(TScreen::RootGallery, [](TMode* owner) { return OpenGalleryScreen(owner); });
    // What the title, the game menu and the strategy keys open over themselves.
    RegisterScreen(TScreen::OpeningScene, CreateOpeningScene);
    RegisterScreen(TScreen::Gallery, [](TMode* owner) { return new TGalleryMode(owner); });
    RegisterScreen(TScreen::Config, [](TMode* owner) { return new TConfigMode(owner); });
    RegisterScreen(TScreen::SaveScreen, OpenSaveScreen);
    RegisterScreen(TScreen::LoadScreen, OpenLoadScreen);
}

void InstallPhaseWork() {
    TSlgPhaseWork& work = SlgPhaseWork();
    work.CreateScene = CreateStrategyScene;
    work.RestoreGame = RestoreSavedGame;
    work.TakeScriptMessages = TakeSceneMessages;
    work.InfoPhase = InfoPhaseStep;
    work.ComputerProduction = ComputerProductionStep;
    work.ComputerOperations = ComputerOperationsStep;
    work.PrepareFactionPhase = FactionPreparationStep;
    // The strategy mode waits for what the menu entry (or its key) opened.
    InstallStrategyScreen(work);
    work.GameMenuAction = [](TSLGMode& slg, int entry) {
        if (OpenMenuScreen(&slg, entry)) slg.SlgState = kSlgChild;
    };
}

}  // namespace

void InstallGameParts(TStartOptions& options) {
    InstallScreens();
    InstallPhaseWork();
    options.Settings = GameSettingsStartup();
    options.ReportScreenshotFailure = [](const std::string& error) {
        PostNotice(
            FileFailureNotice(Utf8ToSjis("スクリーンショットを保存できませんでした"), error));
    };
}

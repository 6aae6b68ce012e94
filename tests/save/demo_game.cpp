/*
 * Builds a private game folder from links to the demo archives, assembles the game on the headless
 * platform and drives it with scripted input. A frame advances the clock by 20 ms and then
 * iterates the form once, so keys and clicks are queued before the frame that is to see them. The
 * platform pointer and the load request (LoadSlot, LoadFileName) are shared by the whole process:
 * the constructor sets them and the destructor clears them, so one TDemoGame should live at a
 * time.
 */
#include "tests/save/demo_game.h"

#include <unistd.h>

#include <filesystem>

#include "adv/adv_mode.h"
#include "app/game_parts.h"
#include "media/log.h"
#include "script/load_slot.h"
#include "script/script_vars.h"

std::string MakeDemoGameFolder(const std::string& name) {
    const std::filesystem::path demo = TARVEX_GAME_DIR;
    if (!std::filesystem::exists(demo / "Text.nsr")) return "";
    // The process id keeps test runs in parallel apart, and clearing the folder first stops saves
    // left under a reused id from counting as this test's.
    const std::string dir = testing::TempDir() + "tarvex-" + name + "-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/Save");
    for (const char* archive : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"})
        std::filesystem::create_symlink(demo / archive, dir + "/" + archive);
    return dir;
}

TDemoGame::TDemoGame(const std::string& game_dir, const std::string& load_file) {
    SetErrorLogFile("");
    SetPlatform(&platform);
    TStartOptions options;
    options.GameDir = game_dir;
    InstallGameParts(options);
    form = std::make_unique<TMainForm>(options);
    form->SelectedHead = 0;
    // The request has to be in place before the first Iterate; a new game leaves both globals
    // alone.
    if (!load_file.empty()) {
        LoadSlot = 1;
        LoadFileName = load_file;
    }
    form->RootMode->State = 5;
}

TDemoGame::~TDemoGame() {
    // The form goes while the platform is still installed. Left to member destruction, it would go
    // after SetPlatform(nullptr).
    form.reset();
    LoadSlot = 0;
    LoadFileName.clear();
    SetPlatform(nullptr);
}

TSLGMode* TDemoGame::Slg() const {
    return dynamic_cast<TSLGMode*>(form->SLGMode);
}

TSavedGameParts TDemoGame::Parts() {
    TSavedGameParts parts;
    TSLGMode* slg = Slg();
    parts.World = slg != nullptr ? &slg->World : nullptr;
    // Script stays null unless the strategy mode is showing an adventure scene.
    if (auto* scene = slg != nullptr ? dynamic_cast<TAdvMode*>(slg->Scene) : nullptr)
        parts.Script = scene->Script.get();
    parts.Files = &files;
    parts.History = slg != nullptr ? &slg->History : nullptr;
    return parts;
}

// Ends the player's phases until the wanted one is idle. From turn 2, phase 2, a call for (2, 4)
// ends phase 2 and stops at phase 4.
bool TDemoGame::PlayUntilIdle(int turn, int phase, int max_frames) {
    for (int frame = 0; frame < max_frames; ++frame) {
        TMode* current = form->CurMode;
        const std::string name = current != nullptr ? current->ModeName : "";
        if (name == "AdvMode") {
            // Ctrl runs the text through; Space answers what waits for the reader.
            platform.PushKey(TInputEvent::Kind::KeyDown, vk::Control);
            if (frame % 6 == 0) {
                platform.PushKey(TInputEvent::Kind::KeyDown, vk::Space);
                platform.PushKey(TInputEvent::Kind::KeyUp, vk::Space);
            }
        } else if (name == "InfoDlg" || name == "ConfirmDlg") {
            platform.PushKey(TInputEvent::Kind::KeyDown, vk::Space);
            platform.PushKey(TInputEvent::Kind::KeyUp, vk::Space);
        }
        TSLGMode* slg = Slg();
        if (slg != nullptr && current == slg && slg->SlgState == kSlgIdle &&
            (slg->SlgPhase == kPhasePrepare || slg->SlgPhase == kPhaseCommand) &&
            slg->PhaseButtonEnabled) {
            if (ScriptVars[1001] == turn && slg->SlgPhase == phase) return true;
            // A turn that has passed cannot come back, so this gives up at once without recording
            // a test failure, unlike running out of frames.
            if (ScriptVars[1001] > turn) return false;
            slg->EndPlayerPhase();
        }
        platform.Advance(20);
        form->Iterate();
    }
    TSLGMode* slg = Slg();
    ADD_FAILURE() << "stuck in " << (form->CurMode ? form->CurMode->ModeName : "no mode")
                  << ", turn " << ScriptVars[1001] << ", phase " << (slg ? slg->SlgPhase : -999)
                  << ", state " << (slg ? slg->SlgState : -999);
    return false;
}

void TDemoGame::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        platform.Advance(20);
        form->Iterate();
    }
}

void TDemoGame::Click(int x, int y, MouseButton button) {
    platform.PushMouse(TInputEvent::Kind::MouseMove, x, y);
    // The pointer move gets a frame of its own, so the press arrives with the pointer already in
    // place.
    Frames(1);
    platform.PushMouse(TInputEvent::Kind::MouseDown, x, y, button);
    platform.PushMouse(TInputEvent::Kind::MouseUp, x, y, button);
    Frames(1);
}

void TDemoGame::Key(int key) {
    platform.PushKey(TInputEvent::Kind::KeyDown, key);
    platform.PushKey(TInputEvent::Kind::KeyUp, key);
    Frames(1);
}

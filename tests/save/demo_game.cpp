#include "tests/save/demo_game.h"

#include <unistd.h>

#include <filesystem>

#include "adv/adv_mode.h"
#include "media/log.h"
#include "script/load_slot.h"
#include "script/script_vars.h"

std::string MakeDemoGameFolder(const std::string& name) {
    const std::filesystem::path demo = TARVEX_GAME_DIR;
    if (!std::filesystem::exists(demo / "Text.nsr")) return "";
    const std::string dir =
        testing::TempDir() + "tarvex-" + name + "-" + std::to_string(getpid());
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
    form = std::make_unique<TMainForm>(options);
    form->SelectedHead = 0;
    if (!load_file.empty()) {
        LoadSlot = 1;
        LoadFileName = load_file;
    }
    form->RootMode->State = 5;
}

TDemoGame::~TDemoGame() {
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
    if (auto* scene = slg != nullptr ? dynamic_cast<TAdvMode*>(slg->Scene) : nullptr)
        parts.Script = scene->Script.get();
    parts.Files = &files;
    return parts;
}

bool TDemoGame::PlayUntilIdle(int turn, int phase, int max_frames) {
    for (int frame = 0; frame < max_frames; ++frame) {
        TMode* current = form->CurMode;
        const std::string name = current != nullptr ? current->ModeName : "";
        platform.SetShiftState(name == "AdvMode" ? uint32_t{ssCtrl} : 0u);
        if (name == "InfoDlg" || name == "ConfirmDlg") {
            platform.PushKey(TInputEvent::Kind::KeyDown, vk::Space);
            platform.PushKey(TInputEvent::Kind::KeyUp, vk::Space);
        } else if (name == "AdvMode" && frame % 8 == 0) {
            platform.PushMouse(TInputEvent::Kind::MouseDown, 512, 300);
            platform.PushMouse(TInputEvent::Kind::MouseUp, 512, 300);
        }
        TSLGMode* slg = Slg();
        if (slg != nullptr && current == slg && slg->SlgState == kSlgIdle &&
            (slg->SlgPhase == kPhasePrepare || slg->SlgPhase == kPhaseCommand) &&
            slg->PhaseButtonEnabled) {
            if (ScriptVars[1001] == turn && slg->SlgPhase == phase) return true;
            if (ScriptVars[1001] > turn) return false;
            slg->EndPlayerPhase();
        }
        platform.Advance(20);
        form->Iterate();
    }
    return false;
}

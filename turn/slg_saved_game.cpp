/*
 * Gathers what a save takes from the running strategy mode, decides when saving is allowed, and
 * restores a chosen save. OpenSaveScreen checks SavingAllowed before handing SavedGameParts to the
 * save screen, while RestoreSavedGame loads straight into the mode's world and history. Both paths
 * take their data files from GameFiles.
 */
#include "turn/slg_saved_game.h"

#include <memory>

#include "adv/adv_mode.h"
#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "frontend/load_game.h"
#include "frontend/save_load_mode.h"
#include "frontend/save_slots.h"
#include "media/sjis.h"
#include "script/load_slot.h"
#include "script/scene_state.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"

namespace {

// The data files of the game (a test's own when it installed a source).
std::unique_ptr<TWorldFileSource> GameFiles() {
    std::unique_ptr<TWorldFileSource> source;
    if (SlgPhaseWork().WorldSource) source = SlgPhaseWork().WorldSource();
    if (!source) source = std::make_unique<TGameWorldSource>();
    return source;
}

// The parts carry a bare pointer, so the static keeps the source alive after return. Each call
// replaces it, which ends the life of the source given out before.
TWorldFileSource& SharedGameFiles() {
    static std::unique_ptr<TWorldFileSource> files;
    files = GameFiles();
    return *files;
}

}  // namespace

TSavedGameParts SavedGameParts(TSLGMode& slg) {
    TSavedGameParts parts;
    parts.World = &slg.World;
    // Without a scene, or with one of another type, the cast gives null and Script keeps its
    // default.
    if (auto* scene = dynamic_cast<TAdvMode*>(slg.Scene)) parts.Script = scene->Script.get();
    parts.Files = &SharedGameFiles();
    parts.History = &slg.History;
    return parts;
}

// The phase alone is not enough: in phase 4 with a dialog open, SlgState is -1 and the answer is
// false.
bool SavingAllowed(const TSLGMode& slg) {
    return slg.SlgState == kSlgIdle && slg.PhaseButtonEnabled &&
           (slg.SlgPhase == kPhasePrepare || slg.SlgPhase == kPhaseCommand);
}

std::optional<std::string> RestoreSavedGame(TSLGMode& slg) {
    std::unique_ptr<TWorldFileSource> files = GameFiles();
    const TLoadResult result =
        LoadGame(LoadFileName, slg.World, &slg.History, *files, LoadChangedScenario);
    // Cleared whether or not the load succeeded, so the flag counts for one attempt only.
    LoadChangedScenario = false;
    if (result.Status != TLoadStatus::Loaded) return result.Message;
    // The music of the saved game plays on.
    if (MainForm != nullptr && SceneState.Music != 0) MainForm->PlayBGM(SceneState.Music);
    return std::nullopt;
}

TMode* OpenSaveScreen(TMode* owner) {
    auto* slg = dynamic_cast<TSLGMode*>(owner);
    if (slg == nullptr) return nullptr;
    if (!SavingAllowed(*slg)) {
        // A game is saved only where it can be resumed.
        DialogLines.Clear();
        DialogLines.Add(SJ("今はセーブできません"));
        DialogLines.Add("Games are saved in the Prepare and Command phases.");
        return OpenConfirmDialog(owner, kConfirmOkDlgKind, 0);
    }
    // Taken before the save screen is created, while the back buffer still belongs to the strategy
    // screen.
    if (ThumbBitmap != nullptr && owner->Screen != nullptr)
        MakeSaveThumbnail(owner->Screen->BackBuffer, *ThumbBitmap);
    return new TSaveLoadMode(owner, true, SavedGameParts(*slg));
}

TMode* OpenLoadScreen(TMode* owner) {
    return new TSaveLoadMode(owner, false);
}

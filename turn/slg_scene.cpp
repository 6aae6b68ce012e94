/*
 * Builds the scene child that runs the main script for the strategy mode, and hands over the
 * messages scripts have queued. The scene's callbacks hold a reference to the mode, so the mode
 * must outlive the scene.
 */
#include "turn/slg_scene.h"

#include <utility>

#include "adv/adv_mode.h"
#include "adv/scene_request.h"
#include "combat/license_dlg_mode.h"
#include "frontend/scene_links.h"
#include "script/script_vars.h"
#include "turn/slg_mode.h"
#include "turn/turn_rules.h"

TMode* CreateStrategyScene(TSLGMode& slg) {
    SetSceneRequest("mainscr.txt", "mainsrf.txt");
    auto* scene = new TAdvMode(&slg);
    scene->SetWorldContext(&slg.WorldContext);
    LinkSceneToSettingsAndGallery(*scene);
    scene->OpenLicenceDialog = [&slg](TAdvMode& over, std::vector<int> offers) {
        if (PlayerCamp == nullptr) return;
        over.ShowOverParent(new TLicenseDlgMode(&over, slg.World, *PlayerCamp, std::move(offers),
                                                ScriptVars[kVarTurn]));
    };
    scene->OnEnding = [&slg] { slg.SetEndingShown(); };
    return scene;
}

std::vector<std::string> TakeSceneMessages() {
    // Returns the queue and empties it in one go, so no message is delivered twice.
    return std::exchange(SystemMessages, {});
}

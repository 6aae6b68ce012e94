#include "turn/slg_scene.h"

#include <utility>

#include "adv/adv_mode.h"
#include "adv/scene_request.h"
#include "frontend/scene_links.h"
#include "turn/slg_mode.h"

TMode* CreateStrategyScene(TSLGMode& slg) {
    SetSceneRequest("mainscr.txt", "mainsrf.txt");
    auto* scene = new TAdvMode(&slg);
    scene->SetWorldContext(&slg.WorldContext);
    LinkSceneToSettingsAndGallery(*scene);
    scene->OnEnding = [&slg] { slg.SetEndingShown(); };
    return scene;
}

std::vector<std::string> TakeSceneMessages() {
    return std::exchange(SystemMessages, {});
}

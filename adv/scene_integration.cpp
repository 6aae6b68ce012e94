// Where the scene mode meets the strategy mode: the scene child it keeps for the
// whole game, and the messages the scripts queue for it.

#include <utility>

#include "adv/adv_mode.h"
#include "adv/scene_request.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"

namespace {

bool InstallScene() {
    TSlgPhaseWork& work = SlgPhaseWork();
    work.CreateScene = [](TSLGMode& slg) -> TMode* {
        SetSceneRequest("mainscr.txt", "mainsrf.txt");
        auto* scene = new TAdvMode(&slg);
        scene->OnEnding = [&slg] { slg.SetEndingShown(); };
        return scene;
    };
    work.TakeScriptMessages = [] { return std::exchange(SystemMessages, {}); };
    return true;
}

const bool scene_installed = InstallScene();

}  // namespace

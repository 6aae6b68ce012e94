// The strategy mode's scene child: one scene mode with the main script, created when
// a game starts and re-attached at every event point.
#include <string>
#include <utility>
#include <vector>

#include "adv/adv_mode.h"
#include "adv/scene_request.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"

namespace {

const bool kSceneInstalled = [] {
    TSlgPhaseWork& work = SlgPhaseWork();
    work.CreateScene = [](TSLGMode& slg) -> TMode* {
        SetSceneRequest("mainscr.txt", "mainsrf.txt");
        auto* scene = new TAdvMode(&slg);
        scene->SetWorldContext(&slg.WorldContext);
        scene->OnEnding = [&slg] { slg.SetEndingShown(); };
        return scene;
    };
    work.TakeScriptMessages = [] { return std::exchange(SystemMessages, {}); };
    return true;
}();

}  // namespace

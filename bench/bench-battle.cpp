// Battle figures on the demo campaign of build/game, played by the computer with a
// fixed seed through the game's own parts, without the scenes: the time of one battle fought in the
// automatic form (the battle set up and all its rounds), the whole Faction phase of turn 10, and
// the longest single combat step or battle-dialog frame of the first ten turns, which must stay
// below one frame at 60 Hz (16.7 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/bench_support.h"
#include "combat/combat_dlg_mode.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "turn/slg_mode.h"
#include "turn/turn_rules.h"

int main() {
    if (!TDemoAutoGame::Available()) return 1;
    TDemoAutoGame game;
    TMainForm& form = game.Start(10);

    double max_step_ms = 0, max_frame_ms = 0, faction_ms = 0, battle_ms_sum = 0;
    int battles = 0;
    TBenchClock::time_point faction_start{};
    bool in_faction = false, hooked = false;
    const TMode* last_dialog = nullptr;
    for (int i = 0; i < 200000 && ScriptVars[kVarTurn] <= 10; ++i) {
        auto* slg = dynamic_cast<TSLGMode*>(form.SLGMode);
        if (slg != nullptr && !hooked && form.OnCombatStep) {
            // Every combat step timed as the loop runs it.
            form.OnCombatStep = [slg, &max_step_ms] {
                const auto start = TBenchClock::now();
                slg->RunCombatStep();
                max_step_ms = std::max(max_step_ms, MillisecondsSince(start));
            };
            hooked = true;
        }
        const TMode* dialog = dynamic_cast<TCombatDlgMode*>(form.CurMode);
        const bool battle_frame = slg != nullptr && dialog != nullptr;
        const auto start = TBenchClock::now();
        form.Iterate();
        const double ms = MillisecondsSince(start);
        if (battle_frame) {
            // The automatic form fights its round in one frame.
            max_frame_ms = std::max(max_frame_ms, ms);
            battle_ms_sum += ms;
            if (dialog != last_dialog) ++battles;
        }
        last_dialog = dialog;
        if (slg == nullptr) continue;
        if (ScriptVars[kVarTurn] == 10) {
            if (!in_faction && slg->SlgPhase == kPhaseFaction) {
                in_faction = true;
                faction_start = start;
            } else if (in_faction && slg->SlgPhase != kPhaseFaction && faction_ms == 0) {
                faction_ms = MillisecondsSince(faction_start);
            }
        }
    }
    std::printf("battles_fought = %d\n", battles);
    if (battles > 0) std::printf("battle_auto_ms = %.3f\n", battle_ms_sum / battles);
    std::printf("faction_phase_ms = %.3f\n", faction_ms);
    std::printf("max_combat_step_ms = %.3f\n", max_step_ms);
    std::printf("max_battle_frame_ms = %.3f\n", max_frame_ms);
    return 0;
}

// Battle figures on the demo campaign of build/game, played by the computer with a
// fixed seed through the game's own parts, without the scenes: the time of one battle fought in the
// automatic form (the battle set up and all its rounds), the whole Faction phase of turn 10, and
// the longest single combat step or battle-dialog frame of the first ten turns, which must stay
// below one frame at 60 Hz (16.7 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/game_parts.h"
#include "combat/combat_dlg_mode.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"

namespace {

using TClock = std::chrono::steady_clock;

double Millis(TClock::time_point since) {
    return std::chrono::duration<double, std::milli>(TClock::now() - since).count();
}

}  // namespace

int main() {
    const std::filesystem::path game = TARVEX_GAME_DIR;
    if (!std::filesystem::exists(game / "Text.nsr")) {
        std::fprintf(stderr, "no demo content in %s\n", TARVEX_GAME_DIR);
        return 1;
    }
    SetErrorLogFile("");
    THeadlessPlatform platform;
    SetPlatform(&platform);
    TStartOptions options;
    options.GameDir = game.string();
    // The game as assembled, without its scenes (the event points pass at once).
    InstallGameParts(options);
    TSlgPhaseWork& work = SlgPhaseWork();
    work.CreateScene = nullptr;
    AutoPlay = true;
    ScriptVars.fill(0);

    auto owned = std::make_unique<TMainForm>(options);
    TMainForm& form = *owned;
    form.NewGameSeed = 10;
    form.SelectedHead = 0;
    form.RootMode->State = 5;
    platform.SetCapsLock(true);  // the report dialog pages on

    double max_step_ms = 0, max_frame_ms = 0, faction_ms = 0, battle_ms_sum = 0;
    int battles = 0;
    TClock::time_point faction_start{};
    bool in_faction = false, hooked = false;
    const TMode* last_dialog = nullptr;
    for (int i = 0; i < 200000 && ScriptVars[kVarTurn] <= 10; ++i) {
        auto* slg = dynamic_cast<TSLGMode*>(form.SLGMode);
        if (slg != nullptr && !hooked && form.OnCombatStep) {
            // Every combat step timed as the loop runs it.
            form.OnCombatStep = [slg, &max_step_ms] {
                const auto start = TClock::now();
                slg->RunCombatStep();
                max_step_ms = std::max(max_step_ms, Millis(start));
            };
            hooked = true;
        }
        const TMode* dialog = dynamic_cast<TCombatDlgMode*>(form.CurMode);
        const bool battle_frame = slg != nullptr && dialog != nullptr;
        const auto start = TClock::now();
        form.Iterate();
        const double ms = Millis(start);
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
                faction_ms = Millis(faction_start);
            }
        }
    }
    std::printf("battles_fought = %d\n", battles);
    if (battles > 0) std::printf("battle_auto_ms = %.3f\n", battle_ms_sum / battles);
    std::printf("faction_phase_ms = %.3f\n", faction_ms);
    std::printf("max_combat_step_ms = %.3f\n", max_step_ms);
    std::printf("max_battle_frame_ms = %.3f\n", max_frame_ms);
    owned.reset();
    AutoPlay = false;
    work = TSlgPhaseWork{};
    SetPlatform(nullptr);
    return 0;
}

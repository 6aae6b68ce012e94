#pragma once
// The start of the tests of the player's own battles: the demo, in a game folder of
// the test's own, played as Germany from seed 5 with its scenes left out, up to the
// first Command phase, where one German land unit standing by is ordered into a
// hostile land area next to it.

#include <cstdint>
#include <memory>
#include <string>

#include "app/game_parts.h"
#include "combat/move_orders.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "tests/support/game_folder.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

class TGermanAttack {
  public:
    explicit TGermanAttack(const std::string& name) : folder(name) {
        SetErrorLogFile("");
        SetPlatform(&platform);
        options.GameDir = folder.String();
        InstallGameParts(options);
        SlgPhaseWork().CreateScene = nullptr;  // the event points pass at once
        AutoPlay = false;
        ScriptVars.fill(0);
        form = std::make_unique<TMainForm>(options);
        form->NewGameSeed = 5;
        form->SelectedHead = 1;  // Germany
        form->RootMode->State = 5;
    }
    ~TGermanAttack() {
        form.reset();
        SlgPhaseWork() = TSlgPhaseWork{};
        SetPlatform(nullptr);
    }
    TGermanAttack(const TGermanAttack&) = delete;
    TGermanAttack& operator=(const TGermanAttack&) = delete;

    TSLGMode* Slg() const { return dynamic_cast<TSLGMode*>(form->SLGMode); }
    // The player's phase `phase` waits for the player.
    bool WaitsIn(int32_t phase) const {
        return Slg() != nullptr && Slg()->SlgPhase == phase && Slg()->SlgState == kSlgIdle &&
               form->CurMode == Slg() && Slg()->PhaseButtonEnabled;
    }
    // Plays on, ending the Prepare phase, until the first Command phase waits; the
    // report dialogs page on meanwhile.
    bool PlayToCommandPhase() {
        platform.SetCapsLock(true);
        for (int i = 0; i < 20000 && !WaitsIn(kPhaseCommand); ++i) {
            if (WaitsIn(kPhasePrepare)) Slg()->EndPlayerPhase();
            form->Iterate();
            platform.Advance(20);
        }
        platform.SetCapsLock(false);
        return WaitsIn(kPhaseCommand);
    }
    // Orders the first German land unit standing by next to a hostile land area into
    // it; that unit, or nullptr when there is none.
    TButai* OrderAttack() {
        TWorld& world = Slg()->World;
        for (TButai* unit : world.AllButai) {
            if (unit->Camp != PlayerCamp || unit->Area == nullptr || unit->Arms == nullptr ||
                unit->Arms->Category != kCategoryLand || unit->State != kStateStandby)
                continue;
            const TAreaRec& here = *unit->Area->Rec;
            for (int k = 0; k < UsedNeighbourCount(here); ++k) {
                TArea* next = world.AreaAt(here.NeighbourIndex[k]);
                if (next == nullptr || next->Owner == nullptr || IsSeaArea(*next) ||
                    CampRelation(*PlayerCamp, *next->Owner) != 0)
                    continue;
                ReserveMove(*unit, next->Index, 0, kMoveGo);
                if (unit->DestArea == next->Index) return unit;
            }
        }
        return nullptr;
    }

    const TDemoGameFolder folder;
    THeadlessPlatform platform;
    TStartOptions options;
    std::unique_ptr<TMainForm> form;
};

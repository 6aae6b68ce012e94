// Playing as Germany: in the Command phase the player orders a unit into an enemy
// area; the Faction phase asks for the confirmation, opens the battle line, and the
// battle is fought in the shown form of the combat dialog, which waits for its OK.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/game_parts.h"
#include "combat/combat_dlg_mode.h"
#include "combat/move_orders.h"
#include "combat/select_butai_dlg_mode.h"
#include "dialogs/confirm_dlg_mode.h"
#include "media/log.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "tests/support/game_folder.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayerBattle, GermanyAttacksAndTheBattleIsShown) {
    if (!TDemoGameFolder::Available()) GTEST_SKIP() << "no demo content built";
    const TDemoGameFolder folder("germany");
    SetErrorLogFile("");
    THeadlessPlatform platform;
    SetPlatform(&platform);
    TStartOptions options;
    options.GameDir = folder.String();
    InstallGameParts(options);
    SlgPhaseWork().CreateScene = nullptr;  // the event points pass at once
    AutoPlay = false;
    ScriptVars.fill(0);
    bool confirmed = false, lined_up = false, shown = false, waited_for_ok = false;
    TButai* attacker = nullptr;
    {
        TMainForm form(options);
        form.NewGameSeed = 5;
        form.SelectedHead = 1;  // Germany
        form.RootMode->State = 5;
        auto slg = [&] { return dynamic_cast<TSLGMode*>(form.SLGMode); };
        auto waits_in = [&](int32_t phase) {
            return slg() != nullptr && slg()->SlgPhase == phase && slg()->SlgState == kSlgIdle &&
                   form.CurMode == slg() && slg()->PhaseButtonEnabled;
        };
        platform.SetCapsLock(true);  // the report dialog pages on
        for (int i = 0; i < 20000 && !waits_in(kPhaseCommand); ++i) {
            if (waits_in(kPhasePrepare)) slg()->EndPlayerPhase();
            form.Iterate();
            platform.Advance(20);
        }
        platform.SetCapsLock(false);
        ASSERT_TRUE(waits_in(kPhaseCommand));
        ASSERT_EQ(PlayerCamp->Rec->Name.View(), SJ("ドイツ"));
        // A German land unit next to a British area is ordered in.
        TWorld& world = slg()->World;
        TArea* target = nullptr;
        for (TButai* unit : world.AllButai) {
            if (attacker != nullptr) break;
            if (unit->Camp != PlayerCamp || unit->Area == nullptr || unit->Arms == nullptr ||
                unit->Arms->Category != kCategoryLand || unit->State != kStateStandby)
                continue;
            const TAreaRec& here = *unit->Area->Rec;
            for (int k = 0; k < UsedNeighbourCount(here) && attacker == nullptr; ++k) {
                TArea* next = world.AreaAt(here.NeighbourIndex[k]);
                if (next == nullptr || next->Owner == nullptr || IsSeaArea(*next) ||
                    CampRelation(*PlayerCamp, *next->Owner) != 0)
                    continue;
                ReserveMove(*unit, next->Index, 0, kMoveGo);
                if (unit->DestArea == next->Index) {
                    attacker = unit;
                    target = next;
                }
            }
        }
        ASSERT_NE(attacker, nullptr) << "no German unit can reach an enemy area";
        slg()->EndPlayerPhase();
        for (int i = 0; i < 20000 && ScriptVars[kVarTurn] < 2; ++i) {
            if (auto* dialog = dynamic_cast<TConfirmDlgMode*>(form.CurMode);
                dialog != nullptr && dialog->State == 2) {
                confirmed = confirmed || slg()->Battles->MessageCode == kConfirmPlayerAttacks;
                dialog->PressOk();
            } else if (auto* line = dynamic_cast<TSelectButaiDlgMode*>(form.CurMode);
                       line != nullptr && line->State == 2) {
                lined_up = true;
                for (int tile = 0; !line->Line.OkEnabled() && line->Line.ClickTile(0); ++tile) {
                }
                if (!line->Line.OkEnabled()) line->Line.ChooseTarget(0);
                line->PressOk();
            } else if (auto* battle = dynamic_cast<TCombatDlgMode*>(form.CurMode);
                       battle != nullptr && battle->State != 1) {
                if (!battle->AutoMode && battle->Info.AtkCamp == PlayerCamp) {
                    shown = true;
                    if (battle->State == 2) {
                        waited_for_ok = true;
                        SavePng(platform.WindowImage(), "germany-attack.png");
                        int space = vk::Space;
                        battle->KeyDown(nullptr, space, 0);
                    }
                } else if (battle->State == 2) {
                    int space = vk::Space;
                    battle->KeyDown(nullptr, space, 0);
                }
            }
            form.Iterate();
            platform.Advance(100);
        }
        EXPECT_EQ(ScriptVars[kVarTurn], 2);
        (void)target;
    }
    EXPECT_TRUE(confirmed) << "the player is told of the attack";
    EXPECT_TRUE(lined_up) << "the player forms the battle line";
    EXPECT_TRUE(shown) << "the player's battle is shown";
    EXPECT_TRUE(waited_for_ok) << "and waits for the player's OK";
    SlgPhaseWork() = TSlgPhaseWork{};
    SetPlatform(nullptr);
}

}  // namespace
